// The open files of one program, by file number 1 to 127: record files, text files being read
// or written, and the loading of memory images into the text screen.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "console/record_file.h"
#include "console/text_file.h"

namespace orvanel {

class Machine;
class TextScreen;

class FileTable {
  public:
    static constexpr int highestFileNumber = 127;

    // Files are looked up in the folder, the current directory unless a test names another.
    explicit FileTable(Machine& machine, std::filesystem::path folder = ".");

    // Random mode: opens the file or creates it empty; record length 0 means 128.
    void openRecordFile(int number, std::string_view name, int recordLength);
    void mapFields(int number, std::initializer_list<int> widths);
    void getRecord(int number, long recordNumber);
    std::int16_t fieldInteger(int number, int field);
    std::uint8_t fieldByte(int number, int field, int position);

    // Sequential text: reading needs the file to exist; writing creates it or replaces it.
    void openForReading(int number, std::string_view name);
    void openForWriting(int number, std::string_view name,
                        Replacement replacement = Replacement::direct);
    void writeRecordLine(int number, std::initializer_list<FileItem> items);
    std::int16_t readInteger(int number);
    double readNumber(int number);
    std::string readText(int number);
    ItemEnd lastItemEnd(int number);
    long lineEndsTaken(int number);
    void skipLine(int number);
    std::vector<LineShape> lineShapesAhead(int number, std::size_t most);

    // Closing a file that is not open does nothing. Closing all closes every one even when one
    // of them fails, and then raises the first failure.
    void close(int number);
    void closeAll();

    void loadScreenImage(std::string_view name, TextScreen& screen);

    // Removes the replacements of the named file that a save killed outright left behind, those
    // older than this table, without opening any; a replacement under way stays.
    void removeLeftReplacements(std::string_view name);

  private:
    using OpenFile = std::variant<RecordFile, TextFile>;

    std::unique_ptr<OpenFile>& freeSlot(int number);
    std::filesystem::path diskFile(std::string_view name);
    FileHandle openToRead(const std::filesystem::path& path);
    FileHandle openOrCreate(const std::filesystem::path& path);
    RecordFile& recordFile(int number);
    TextFile& textFile(int number);

    Machine& machine_;
    std::filesystem::path folder_;
    std::filesystem::file_time_type openedAt_ = std::filesystem::file_time_type::clock::now();
    std::array<std::unique_ptr<OpenFile>, highestFileNumber + 1> files_;
};

}  // namespace orvanel
