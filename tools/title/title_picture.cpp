/*
 * Lays a text picture and a layer of attribute letters into one array of character and attribute
 * pairs, then puts a short header before it. The array starts as normal blanks, so cells that
 * neither input reaches need no further work. The picture fills the even bytes and the layer the
 * odd ones, so neither pass disturbs the other. Any fault throws before an image is returned.
 */
#include "tools/title/title_picture.h"

#include <map>
#include <stdexcept>

#include "console/cp437_glyphs.h"
#include "tools/title/utf8.h"

namespace orvanel::tools {

namespace {

constexpr int rows = 25;
constexpr int columns = 80;
constexpr int cellBytes = 2 * rows * columns;
constexpr unsigned char imageMark = 0xFD;
constexpr unsigned textSegment = 0xB000;
constexpr unsigned char blank = 32;
constexpr unsigned char normal = 7;

// A space is not a class, so an unstyled cell inside a layer line needs '.' or 'n'. The values of
// 'k' and 'K' are those of 'n' and 'b' plus 128: 7 gives 135 and 15 gives 143.
const std::map<char, unsigned char> attributeClasses = {{'.', normal}, {'n', normal}, {'b', 15},
                                                        {'u', 1},      {'r', 112},    {'k', 135},
                                                        {'K', 143},    {'d', 0}};

std::string place(int row, int column) {
    return "row " + std::to_string(row) + ", column " + std::to_string(column);
}

// The low byte goes first: the length 4000 is 0FA0h and is stored as A0h, 0Fh. The word must fit
// in 16 bits.
void putWord(std::vector<unsigned char>& bytes, unsigned word) {
    bytes.push_back(static_cast<unsigned char>(word & 0xFF));
    bytes.push_back(static_cast<unsigned char>(word >> 8));
}

}  // namespace

std::vector<unsigned char> buildTitlePicture(const std::vector<std::string>& picture,
                                             const std::vector<std::string>& attributes) {
    std::vector<unsigned char> cells(cellBytes);
    for (int at = 0; at < cellBytes; at += 2) {
        cells[at] = blank;
        cells[at + 1] = normal;
    }
    if (picture.size() > rows) {
        throw std::invalid_argument("the picture has more than 25 rows");
    }
    for (std::size_t row = 0; row < picture.size(); ++row) {
        auto glyphs = decodeUtf8(picture[row]);
        if (!glyphs) {
            throw std::invalid_argument(place(int(row) + 1, 1) + ": not UTF-8");
        }
        // The width is counted in decoded glyphs, not bytes, so a glyph of three bytes takes one
        // column. The check also keeps the writes below inside their row.
        if (glyphs->size() > columns) {
            throw std::invalid_argument(place(int(row) + 1, columns + 1) +
                                        ": past the last column");
        }
        for (std::size_t column = 0; column < glyphs->size(); ++column) {
            auto byte = codeShowingGlyph((*glyphs)[column]);
            if (!byte) {
                throw std::invalid_argument(place(int(row) + 1, int(column) + 1) +
                                            ": not a code page 437 glyph");
            }
            cells[2 * (row * columns + column)] = *byte;
        }
    }
    // Counts layer lines without the comments, so a comment does not shift the rows below it. An
    // empty line does count and leaves its row normal.
    int row = 0;
    for (const auto& line : attributes) {
        if (!line.empty() && line[0] == '#') {
            continue;
        }
        // Tested before any cell is written, so a 26th layer line cannot reach past the array,
        // while comments after the 25th are still accepted.
        if (row == rows || line.size() > columns) {
            throw std::invalid_argument("the attribute layer is larger than 25 rows of 80 columns");
        }
        for (std::size_t column = 0; column < line.size(); ++column) {
            auto known = attributeClasses.find(line[column]);
            if (known == attributeClasses.end()) {
                throw std::invalid_argument(place(row + 1, int(column) + 1) +
                                            ": unknown attribute class");
            }
            cells[2 * (row * columns + column) + 1] = known->second;
        }
        ++row;
    }
    // The header takes 1 + 2 + 2 + 2 = 7 bytes, so the image is 4007 bytes long.
    std::vector<unsigned char> image{imageMark};
    putWord(image, textSegment);
    putWord(image, 0);
    putWord(image, cellBytes);
    image.insert(image.end(), cells.begin(), cells.end());
    return image;
}

}  // namespace orvanel::tools
