/*
 * Reads a memory image and puts the part that falls on the cell memory on the text screen. Header
 * and contents are read in full before the first byte is poked, so a file that is cut short raises
 * its error with the screen unchanged.
 */
#include "console/screen_image.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "console/disk_error_code.h"
#include "console/display_state.h"
#include "console/file_handle.h"
#include "console/run_error.h"
#include "console/text_screen.h"

namespace orvanel {

namespace {

constexpr std::uint8_t imageMark = 0xFD;
constexpr int headerBytes = 7;
constexpr long cellMemorySegment = 0xB000;
constexpr long cellMemoryAddress = cellMemorySegment * 16;
constexpr std::string_view defaultExtension = ".BAS";

int word(const std::uint8_t* bytes) {
    return bytes[0] | bytes[1] << 8;
}

[[noreturn]] void raiseFromErrno(DiskAccess access) {
    throw RunError(diskErrorCode(errno, access));
}

}  // namespace

std::string screenImageFileName(std::string_view name) {
    std::string fileName(name);
    // A period anywhere counts: "TITLE" becomes "TITLE.BAS", but "TITLE." stays as it is.
    if (fileName.find('.') == std::string::npos) {
        fileName += defaultExtension;
    }
    return fileName;
}

void loadScreenImage(FileHandle file, TextScreen& screen) {
    std::uint8_t header[headerBytes];
    std::size_t got = std::fread(header, 1, headerBytes, file.get());
    if (std::ferror(file.get())) {
        raiseFromErrno(DiskAccess::transfer);
    }
    // The mark is tested before the length, so a single wrong byte is error 54, while an empty
    // file or a header cut short after the right mark is error 62.
    if (got >= 1 && header[0] != imageMark) {
        throw RunError(errorCode::badFileMode);
    }
    if (got < headerBytes) {
        throw RunError(errorCode::inputPastEnd);
    }
    // Segment B000h with offset 00A0h gives B00A0h, which is byte 160 of the cell memory.
    const long address = static_cast<long>(word(header + 1)) * 16 + word(header + 3);
    std::vector<std::uint8_t> bytes(word(header + 5));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        if (std::ferror(file.get())) {
            raiseFromErrno(DiskAccess::transfer);
        }
        throw RunError(errorCode::inputPastEnd);
    }
    // Bytes meant for memory other than the cells have nowhere to go.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Signed, so an address below the cells comes out negative and is skipped.
        long offset = address + static_cast<long>(i) - cellMemoryAddress;
        if (offset >= 0 && offset < DisplayState::cellBytes) {
            screen.pokeByte(static_cast<int>(offset), bytes[i]);
        }
    }
}

}  // namespace orvanel
