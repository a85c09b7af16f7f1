/*
 * Keeps a program's open files in an array indexed by file number, where an empty slot means the
 * number is free. Opening checks the number, turns the name into a path through diskFile and fills
 * the slot last, so a failed open leaves the number free. Later calls look the number up afresh
 * and pass the work to the RecordFile or TextFile found there. Where the system reports an errno
 * value on opening, diskErrorCode turns it into the RunError the program sees.
 */
#include "console/file_table.h"

#include <cerrno>
#include <optional>

#include "console/disk_error_code.h"
#include "console/file_names.h"
#include "console/file_replacement.h"
#include "console/machine.h"
#include "console/run_error.h"
#include "console/screen_image.h"

namespace orvanel {

namespace {

void requireFileNumber(int number) {
    if (number < 1 || number > FileTable::highestFileNumber) {
        throw RunError(errorCode::badFileNumber);
    }
}

}  // namespace

FileTable::FileTable(Machine& machine, std::filesystem::path folder)
    : machine_(machine), folder_(std::move(folder)) {}

// Gives the slot itself by reference, for the caller to fill once the file is open.
std::unique_ptr<FileTable::OpenFile>& FileTable::freeSlot(int number) {
    requireFileNumber(number);
    if (files_[number]) {
        throw RunError(errorCode::fileAlreadyOpen);
    }
    return files_[number];
}

std::filesystem::path FileTable::diskFile(std::string_view name) {
    machine_.presentDisplay();  // a diskette may take its time: the screen shows what it holds
    std::filesystem::path path = findFile(folder_, name);
    // A folder or a device is no data file, and a pipe would never answer.
    if (isDevice(path)) {
        throw RunError(errorCode::badFileName);
    }
    return path;
}

FileHandle FileTable::openToRead(const std::filesystem::path& path) {
    OpenedFile opened = machine_.openToRead(path);
    if (opened.noDiskFile) {
        throw RunError(errorCode::badFileName);
    }
    if (!opened.file) {
        throw RunError(diskErrorCode(opened.error, DiskAccess::opening));
    }
    return std::move(opened.file);
}

// The programs only read records, so a record file is opened for reading; a missing one is
// created empty first.
FileHandle FileTable::openOrCreate(const std::filesystem::path& path) {
    OpenedFile opened = machine_.openToRead(path);
    // Only a missing file is created, because opening with "wb" would empty one that exists.
    if (!opened.file && !opened.noDiskFile && opened.error == ENOENT) {
        errno = 0;
        // Closed at the end of this block, before the file is opened again for reading.
        FileHandle created(std::fopen(path.c_str(), "wb"));
        if (!created) {
            throw RunError(diskErrorCode(errno, DiskAccess::opening));
        }
    }
    // A failure other than a missing file also lands in openToRead, which tries once more and
    // raises whatever error that attempt meets.
    return opened.file ? std::move(opened.file) : openToRead(path);
}

RecordFile& FileTable::recordFile(int number) {
    requireFileNumber(number);
    if (!files_[number]) {
        throw RunError(errorCode::badFileNumber);
    }
    // An open number may hold the other kind of file, which is a wrong mode, not a wrong number.
    if (auto* file = std::get_if<RecordFile>(files_[number].get())) {
        return *file;
    }
    throw RunError(errorCode::badFileMode);
}

TextFile& FileTable::textFile(int number) {
    requireFileNumber(number);
    if (!files_[number]) {
        throw RunError(errorCode::badFileNumber);
    }
    if (auto* file = std::get_if<TextFile>(files_[number].get())) {
        return *file;
    }
    throw RunError(errorCode::badFileMode);
}

void FileTable::openRecordFile(int number, std::string_view name, int recordLength) {
    auto& slot = freeSlot(number);
    // Checked before the disk is touched, so a bad length does not leave a newly created empty
    // file behind.
    RecordFile::requireRecordLength(recordLength);
    auto path = diskFile(name);
    slot = std::make_unique<OpenFile>(std::in_place_type<RecordFile>, openOrCreate(path),
                                      recordLength);
}

void FileTable::mapFields(int number, std::initializer_list<int> widths) {
    recordFile(number).mapFields(widths);
}

void FileTable::getRecord(int number, long recordNumber) {
    recordFile(number).get(recordNumber);
}

std::int16_t FileTable::fieldInteger(int number, int field) {
    return recordFile(number).fieldInteger(field);
}

std::uint8_t FileTable::fieldByte(int number, int field, int position) {
    return recordFile(number).fieldByte(field, position);
}

void FileTable::openForReading(int number, std::string_view name) {
    auto& slot = freeSlot(number);
    auto path = diskFile(name);
    slot = std::make_unique<OpenFile>(std::in_place_type<TextFile>, openToRead(path));
}

void FileTable::openForWriting(int number, std::string_view name, Replacement replacement) {
    auto& slot = freeSlot(number);
    auto path = diskFile(name);
    slot = std::make_unique<OpenFile>(std::in_place_type<TextFile>, path, replacement, machine_);
}

void FileTable::writeRecordLine(int number, std::initializer_list<FileItem> items) {
    textFile(number).writeRecordLine(items);
}

std::int16_t FileTable::readInteger(int number) {
    return textFile(number).readInteger();
}

double FileTable::readNumber(int number) {
    return textFile(number).readNumber();
}

std::string FileTable::readText(int number) {
    return textFile(number).readText();
}

ItemEnd FileTable::lastItemEnd(int number) {
    return textFile(number).lastItemEnd();
}

long FileTable::lineEndsTaken(int number) {
    return textFile(number).lineEndsTaken();
}

void FileTable::skipLine(int number) {
    textFile(number).skipLine();
}

std::vector<LineShape> FileTable::lineShapesAhead(int number, std::size_t most) {
    return textFile(number).lineShapesAhead(most);
}

void FileTable::removeLeftReplacements(std::string_view name) {
    // Built on folder_, as the iterator's paths are, so that what replacedBy returns can compare
    // equal to it.
    const std::filesystem::path target = findFile(folder_, name);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::filesystem::path& path = entry.path();
        // A name that is no replacement's gives nullopt, which equals no path. The order matters
        // at the end: a failed last_write_time returns the earliest time, which would pass for
        // old, so error is tested after it.
        if (replacedBy(path) != target || !entry.is_regular_file(error) ||
            entry.is_symlink(error) || entry.last_write_time(error) >= openedAt_ || error) {
            error.clear();
            continue;
        }
        std::filesystem::remove(path, error);
        error.clear();
    }
}

void FileTable::close(int number) {
    requireFileNumber(number);
    if (!files_[number]) {
        return;
    }
    // The number is free again whatever the closing brings.
    std::unique_ptr<OpenFile> file = std::move(files_[number]);
    // A text file gets a close call of its own, whose failure can reach the caller; a record file
    // simply goes with its pointer.
    if (auto* text = std::get_if<TextFile>(file.get())) {
        text->close();
    }
}

void FileTable::closeAll() {
    std::optional<RunError> firstFailure;
    // Slot 0 exists only so that file numbers index the array directly.
    for (int number = 1; number <= highestFileNumber; ++number) {
        try {
            close(number);
        } catch (const RunError& failure) {
            if (!firstFailure) {
                // Kept rather than thrown here, so that the files after it are closed too.
                firstFailure = failure;
            }
        }
    }
    if (firstFailure) {
        throw *firstFailure;
    }
}

void FileTable::loadScreenImage(std::string_view name, TextScreen& screen) {
    machine_.presentDisplay();
    // The qualified name reaches the free function, which this member hides. The image takes no
    // file number, as its handle passes straight to the loader.
    orvanel::loadScreenImage(openToRead(diskFile(screenImageFileName(name))), screen);
}

}  // namespace orvanel
