#include "console/file_table.h"

#include <optional>

#include "console/file_names.h"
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

RecordFile& FileTable::recordFile(int number) {
    requireFileNumber(number);
    if (!files_[number]) {
        throw RunError(errorCode::badFileNumber);
    }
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
    auto path = diskFile(name);
    slot = std::make_unique<OpenFile>(std::in_place_type<RecordFile>, path, recordLength);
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
    slot = std::make_unique<OpenFile>(std::in_place_type<TextFile>, path);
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

void FileTable::close(int number) {
    requireFileNumber(number);
    if (!files_[number]) {
        return;
    }
    // The number is free again whatever the closing brings.
    std::unique_ptr<OpenFile> file = std::move(files_[number]);
    if (auto* text = std::get_if<TextFile>(file.get())) {
        text->close();
    }
}

void FileTable::closeAll() {
    std::optional<RunError> firstFailure;
    for (int number = 1; number <= highestFileNumber; ++number) {
        try {
            close(number);
        } catch (const RunError& failure) {
            if (!firstFailure) {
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
    orvanel::loadScreenImage(folder_, name, screen);
}

}  // namespace orvanel
