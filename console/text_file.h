// A sequential text file, written as record lines (items separated by commas, texts quoted,
// lines ended by CR LF, the file by byte 26) or read item by item.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/file_handle.h"

namespace orvanel {

class Machine;

// One item of a record line: a text, a 16-bit integer or a double-precision value.
using FileItem = std::variant<std::string_view, int, double>;

enum class TextMode { reading, writing };

// Where the last item read ended: at a comma, at a line end or at the end of the file, each of
// them taken; or anywhere else (after its 255th character, without its closing quote, or before
// some other character), with nothing taken after it.
enum class ItemEnd { comma, lineEnd, fileEnd, elsewhere };

// What a line holds, looked at without taking any of it: whether its first item is quoted, and
// whether more items follow that one (a comma outside quotes before the line's end).
struct LineShape {
    bool quoted = false;
    bool severalItems = false;
};

// How a written file reaches its name: at once (emptied when opened), or whole when it is
// closed (written beside it and renamed over it, so a failure leaves the old file as it was).
enum class Replacement { direct, atomic };

class TextFile {
  public:
    static constexpr std::size_t longestItem = 255;

    // Reading, from the file opened.
    explicit TextFile(FileHandle file);
    // Writing: creates the file or empties it (directly), or prepares its replacement.
    TextFile(const std::filesystem::path& path, Replacement replacement, Machine& machine);
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    // Closing without an error: a replacement not closed is abandoned, the old file kept.
    ~TextFile();

    TextMode mode() const { return mode_; }

    void writeRecordLine(std::initializer_list<FileItem> items);

    // One item each, by the reading rules; nothing at all left is error 62.
    std::int16_t readInteger();
    double readNumber();
    std::string readText();
    ItemEnd lastItemEnd() const { return lastItemEnd_; }
    // The line ends read so far, those inside quoted items too.
    long lineEndsTaken() const { return lineEnds_; }
    // Passes over what is left of the line and its line end.
    void skipLine();
    // The shapes of the lines from here to the file's end, at most `most` of them, nothing
    // taken. Every line end counts here, those inside quotes too.
    std::vector<LineShape> lineShapesAhead(std::size_t most);

    // Writes out what is buffered and the closing byte 26, and for a replacement puts the file
    // in place. A failure raises its error code; the file is closed either way.
    void close();

  private:
    int peek();
    int peekByte();  // byte 26 too, as inside quotes
    int take();
    void skipBlanks();
    bool atLineEnd();
    void takeLineEnd();
    void startItem();
    void endItem(bool whole);
    std::string numberCharacters();
    void write(std::string_view bytes);
    void abandonReplacement();

    FileHandle file_;
    TextMode mode_;
    Replacement replacement_ = Replacement::direct;
    Machine* machine_ = nullptr;
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    bool failed_ = false;
    ItemEnd lastItemEnd_ = ItemEnd::fileEnd;
    long lineEnds_ = 0;
};

}  // namespace orvanel
