/*
 * Reads fixed-length records into one buffer and picks integers and bytes out of it by field
 * number. The constructor sizes the buffer, and that size serves as the record length from then
 * on. Fields must be mapped before one can be read, and they stay laid as they are while further
 * records replace the bytes under them.
 */
#include "console/record_file.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include "console/disk_error_code.h"
#include "console/run_error.h"

namespace orvanel {

namespace {

constexpr int integerFieldBytes = 2;

[[noreturn]] void raiseFromErrno(DiskAccess access) {
    throw RunError(diskErrorCode(errno, access));
}

}  // namespace

void RecordFile::requireRecordLength(int recordLength) {
    if (recordLength < 0 || recordLength > longestRecord) {
        throw RunError(errorCode::illegalFunctionCall);
    }
}

RecordFile::RecordFile(FileHandle file, int recordLength) : file_(std::move(file)) {
    requireRecordLength(recordLength);
    buffer_.assign(recordLength == 0 ? defaultRecordLength : recordLength, 0);
}

void RecordFile::mapFields(std::initializer_list<int> widths) {
    // Collected apart from fields_, so a width that raises an error leaves the former layout in
    // force.
    std::vector<Field> fields;
    long start = 0;
    for (int width : widths) {
        if (width < 0) {
            throw RunError(errorCode::illegalFunctionCall);
        }
        // In a 128-byte record, widths 100 and 28 just fit, while 100 and 29 raise error 50.
        if (start + width > static_cast<long>(buffer_.size())) {
            throw RunError(errorCode::fieldOverflow);
        }
        fields.push_back({static_cast<int>(start), width});
        start += width;
    }
    fields_ = std::move(fields);
}

void RecordFile::get(long recordNumber) {
    if (recordNumber == 0) {
        throw RunError(errorCode::badRecordNumber);
    }
    if (recordNumber < 0) {
        throw RunError(errorCode::illegalFunctionCall);
    }
    // Cleared first, so that a short read or an early return leaves zeros and not bytes of the
    // record before.
    std::fill(buffer_.begin(), buffer_.end(), 0);
    const auto recordLength = static_cast<long>(buffer_.size());
    // Compares by division because the product itself could overflow; the length is never 0, since
    // the constructor turns 0 into 128.
    if (recordNumber - 1 > std::numeric_limits<long>::max() / recordLength) {
        return;  // far beyond any file's end
    }
    const long offset = (recordNumber - 1) * recordLength;
    errno = 0;
    // After record 1 of 128 bytes place_ is 128, just the offset of record 2, so no seek is made.
    // The unknown place, -1, equals no offset and forces one.
    if (offset != place_ && std::fseek(file_.get(), offset, SEEK_SET) != 0) {
        place_ = unknownPlace;
        if (errno == EINVAL || errno == EOVERFLOW) {
            return;  // beyond any place a file can reach
        }
        raiseFromErrno(DiskAccess::transfer);
    }
    // A record the file ends in the middle of reads as zeros from there; only a short read can
    // be a fault of the disk.
    const std::size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
    if (got < buffer_.size() && std::ferror(file_.get())) {
        std::clearerr(file_.get());
        place_ = unknownPlace;
        raiseFromErrno(DiskAccess::transfer);
    }
    // Drops the end-of-file mark of a short read, which could stop a later read that needs no
    // seek.
    std::clearerr(file_.get());
    place_ = offset + static_cast<long>(got);
}

const RecordFile::Field& RecordFile::field(int number) const {
    if (number < 1 || number > static_cast<int>(fields_.size())) {
        throw RunError(errorCode::illegalFunctionCall);
    }
    return fields_[number - 1];
}

std::int16_t RecordFile::fieldInteger(int number) const {
    const Field& slice = field(number);
    if (slice.width < integerFieldBytes) {
        throw RunError(errorCode::illegalFunctionCall);
    }
    // Low byte first: bytes FEh FFh make FFFEh, which the signed conversion turns into -2. Bytes
    // of the field after the second are ignored.
    auto value = static_cast<std::uint16_t>(buffer_[slice.start] | buffer_[slice.start + 1] << 8);
    return static_cast<std::int16_t>(value);
}

std::uint8_t RecordFile::fieldByte(int number, int position) const {
    const Field& slice = field(number);
    if (position < 1 || position > slice.width) {
        throw RunError(errorCode::illegalFunctionCall);
    }
    return buffer_[slice.start + position - 1];
}

}  // namespace orvanel
