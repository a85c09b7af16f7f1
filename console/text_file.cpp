#include "console/text_file.h"

#include <cerrno>
#include <system_error>
#include <type_traits>

#include "console/disk_error_code.h"
#include "console/file_replacement.h"
#include "console/machine.h"
#include "console/number_text.h"
#include "console/numbers.h"
#include "console/run_error.h"

namespace orvanel {

namespace {

constexpr int endOfFile = EOF;
constexpr char fileEnd = 26;  // closes a written file; reading stops there
constexpr char quote = '"';
constexpr char comma = ',';
constexpr char blank = ' ';
constexpr char carriageReturn = '\r';
constexpr char lineFeed = '\n';
constexpr std::string_view lineEnd = "\r\n";

[[noreturn]] void raiseFromErrno(int errnoValue, DiskAccess access) {
    throw RunError(diskErrorCode(errnoValue, access));
}

// A number as a record line holds it: the text form without the blank of the sign position.
std::string recordNumber(const std::string& text) {
    return text[0] == blank ? text.substr(1) : text;
}

}  // namespace

TextFile::TextFile(FileHandle file) : file_(std::move(file)), mode_(TextMode::reading) {}

TextFile::TextFile(const std::filesystem::path& path, Replacement replacement, Machine& machine)
    : mode_(TextMode::writing), replacement_(replacement), machine_(&machine), target_(path) {
    if (replacement_ == Replacement::atomic) {
        FileReplacement prepared = prepareReplacement(path);
        file_ = std::move(prepared.file);
        temporary_ = std::move(prepared.temporary);
        target_ = std::move(prepared.target);
        return;
    }
    errno = 0;
    file_.reset(std::fopen(path.c_str(), "wb"));
    if (!file_) {
        raiseFromErrno(errno, DiskAccess::opening);
    }
}

TextFile::~TextFile() {
    if (file_ && replacement_ == Replacement::atomic) {
        abandonReplacement();
    }
}

void TextFile::abandonReplacement() {
    file_.reset();
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
}

// Writing.

void TextFile::write(std::string_view bytes) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) {
        failed_ = true;
        raiseFromErrno(errno, DiskAccess::transfer);
    }
}

void TextFile::writeRecordLine(std::initializer_list<FileItem> items) {
    if (mode_ != TextMode::writing) {
        throw RunError(errorCode::badFileMode);
    }
    std::string line;
    for (const FileItem& item : items) {
        if (&item != items.begin()) {
            line.push_back(comma);
        }
        std::visit(
            [&line](auto value) {
                if constexpr (std::is_same_v<decltype(value), std::string_view>) {
                    line += quote;
                    line += value;
                    line += quote;
                } else {
                    line += recordNumber(numberText(value));
                }
            },
            item);
    }
    line += lineEnd;
    write(line);
}

void TextFile::close() {
    if (!file_) {
        return;
    }
    if (mode_ == TextMode::reading) {
        file_.reset();
        return;
    }
    if (replacement_ == Replacement::atomic && failed_) {
        abandonReplacement();  // its error has been raised already; the old file stays
        return;
    }
    errno = 0;
    bool written = std::fputc(fileEnd, file_.get()) != endOfFile && std::fflush(file_.get()) == 0;
    int error = errno;
    errno = 0;
    bool closed = std::fclose(file_.release()) == 0;
    error = error ? error : errno;
    if (replacement_ == Replacement::direct) {
        if (!written || !closed) {
            raiseFromErrno(error, DiskAccess::transfer);
        }
        return;
    }
    if (written && closed) {
        errno = 0;
        if (!machine_->flushToDisk(temporary_.string())) {
            written = false;
            error = errno;
        }
    }
    if (written && closed) {
        std::error_code renameError;
        std::filesystem::rename(temporary_, target_, renameError);
        if (!renameError) {
            // The new name reaches the disk with its folder; a folder that cannot be flushed
            // leaves the file in place all the same.
            const std::filesystem::path folder = target_.parent_path();
            machine_->flushToDisk(folder.empty() ? "." : folder.string());
            return;
        }
        error = renameError.value();
    }
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
    raiseFromErrno(error, DiskAccess::transfer);
}

// Reading.

int TextFile::peekByte() {
    int c = std::fgetc(file_.get());
    if (c == endOfFile) {
        if (std::ferror(file_.get())) {
            int error = errno;
            std::clearerr(file_.get());
            raiseFromErrno(error, DiskAccess::transfer);
        }
        return endOfFile;
    }
    std::ungetc(c, file_.get());
    return c;
}

int TextFile::peek() {
    int c = peekByte();
    return c == fileEnd ? endOfFile : c;
}

int TextFile::take() {
    int c = peek();
    if (c != endOfFile) {
        std::fgetc(file_.get());
    }
    return c;
}

void TextFile::skipBlanks() {
    while (peek() == blank) {
        take();
    }
}

// A line feed alone ends a line too, so a file edited elsewhere still reads line by line.
bool TextFile::atLineEnd() {
    int c = peek();
    return c == carriageReturn || c == lineFeed;
}

void TextFile::takeLineEnd() {
    ++lineEnds_;
    if (take() == carriageReturn && peek() == lineFeed) {
        take();
    }
}

void TextFile::startItem() {
    if (mode_ != TextMode::reading) {
        throw RunError(errorCode::badFileMode);
    }
    if (peek() == endOfFile) {
        throw RunError(errorCode::inputPastEnd);
    }
    skipBlanks();
}

// Takes the comma or the line end after an item, and notes where the item ended.
void TextFile::endItem(bool whole) {
    if (!whole) {
        lastItemEnd_ = ItemEnd::elsewhere;
    } else if (peek() == comma) {
        take();
        lastItemEnd_ = ItemEnd::comma;
    } else if (atLineEnd()) {
        takeLineEnd();
        lastItemEnd_ = ItemEnd::lineEnd;
    } else {
        lastItemEnd_ = peek() == endOfFile ? ItemEnd::fileEnd : ItemEnd::elsewhere;
    }
}

std::string TextFile::readText() {
    startItem();
    std::string text;
    bool whole = true;
    if (peek() == quote) {
        take();
        // Inside the quotes every byte is the item's, byte 26 too, up to the closing quote.
        while (text.size() < longestItem && peekByte() != quote && peekByte() != endOfFile) {
            text.push_back(static_cast<char>(std::fgetc(file_.get())));
            if (text.back() == lineFeed ||
                (text.back() == carriageReturn && peekByte() != lineFeed)) {
                ++lineEnds_;
            }
        }
        whole = peekByte() == quote;
        if (whole) {
            take();
            skipBlanks();
        }
    } else {
        while (text.size() < longestItem && peek() != comma && !atLineEnd() &&
               peek() != endOfFile) {
            text.push_back(static_cast<char>(take()));
        }
        whole = peek() == comma || atLineEnd() || peek() == endOfFile;
        text.erase(text.find_last_not_of(blank) + 1);
    }
    endItem(whole);
    return text;
}

std::string TextFile::numberCharacters() {
    startItem();
    std::string characters;
    while (characters.size() < longestItem && peek() != blank && peek() != comma && !atLineEnd() &&
           peek() != endOfFile) {
        characters.push_back(static_cast<char>(take()));
    }
    bool whole = peek() == blank || peek() == comma || atLineEnd() || peek() == endOfFile;
    skipBlanks();
    endItem(whole);
    return characters;
}

void TextFile::skipLine() {
    if (mode_ != TextMode::reading) {
        throw RunError(errorCode::badFileMode);
    }
    while (!atLineEnd() && peek() != endOfFile) {
        take();
    }
    if (atLineEnd()) {
        takeLineEnd();
    }
}

std::vector<LineShape> TextFile::lineShapesAhead(std::size_t most) {
    if (mode_ != TextMode::reading) {
        throw RunError(errorCode::badFileMode);
    }
    constexpr long longestLook = 1L << 20;  // far past any dossier; a longer file is cut there
    std::vector<LineShape> shapes;
    const long start = std::ftell(file_.get());
    if (start < 0) {
        return shapes;
    }
    // Lines as they stand in the file: every line end counts, quotes count within a line, and
    // byte 26 is a byte like any other (inside quotes it is part of an item), but for the
    // closing one at the very end, which is no line.
    LineShape line;
    bool lineBegun = false;     // past the blanks before the line's first item
    bool onlyFileEnds = false;  // the line so far holds nothing but byte 26
    bool inQuotes = false;
    for (long looked = 0; looked < longestLook && shapes.size() < most; ++looked) {
        int c = peekByte();
        if (c == endOfFile) {
            break;
        }
        std::fgetc(file_.get());
        if (c == carriageReturn || c == lineFeed) {
            if (c == carriageReturn && peekByte() == lineFeed) {
                std::fgetc(file_.get());
            }
            shapes.push_back(line);
            line = LineShape{};
            lineBegun = false;
            inQuotes = false;
            continue;
        }
        if (!lineBegun && c == blank) {
            continue;
        }
        if (!lineBegun) {
            line.quoted = c == quote;
            lineBegun = true;
            onlyFileEnds = true;
        }
        onlyFileEnds = onlyFileEnds && c == fileEnd;
        if (c == quote) {
            inQuotes = !inQuotes;
        } else if (c == comma && !inQuotes) {
            line.severalItems = true;
        }
    }
    if (lineBegun && !onlyFileEnds && shapes.size() < most) {
        shapes.push_back(line);  // a last line without its line end
    }
    std::clearerr(file_.get());
    std::fseek(file_.get(), start, SEEK_SET);
    return shapes;
}

double TextFile::readNumber() {
    return numberFromText(numberCharacters());
}

std::int16_t TextFile::readInteger() {
    return roundToInteger(readNumber());
}

}  // namespace orvanel
