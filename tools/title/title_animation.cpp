/*
 * Turns the readable title source into a table of 16-bit entries, and that table into bytes.
 * readSource gathers the picture and the three lists, and strokeCells groups the picture's cells
 * by the character that names their stroke. orderStrokes then takes strokes out of that shared
 * map, first for the draw list and then for the sweep list, so whatever is left was never listed.
 * buildTitleEntries checks the counts before it stores screen offsets and, after them, note
 * frequencies.
 */
#include "tools/title/title_animation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

namespace orvanel::tools {

namespace {

constexpr int rows = 25;
constexpr int columns = 80;
// Each cell takes two entries, so (360 + 86) * 2 = 892 entries come before the melody, which
// starts at entry 901 counted from 1. Raising either count can run into the melody.
constexpr std::size_t drawCells = 360;
constexpr std::size_t sweepCells = 86;
constexpr std::size_t melodyNotes = 40;
constexpr int firstMelodyEntry = 901;
constexpr int lowestFrequency = 37;
constexpr char leftAlone = '.';

struct Cell {
    int row;
    int column;
};

// An order key: the axis it sorts (row or column) and its direction.
struct OrderKey {
    bool byRow;
    bool ascending;
};

// Rows count from the top and columns from the left, so down and right are the ascending
// directions.
OrderKey parseKey(const std::string& word) {
    if (word == "down")
        return {true, true};
    if (word == "up")
        return {true, false};
    if (word == "right")
        return {false, true};
    if (word == "left")
        return {false, false};
    throw std::invalid_argument("unknown order key \"" + word + "\"");
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> found;
    std::stringstream stream(text);
    std::string word;
    while (stream >> word) {
        found.push_back(word);
    }
    return found;
}

struct Source {
    std::vector<std::string> picture;
    std::string draw;
    std::string sweep;
    std::string melody;
};

Source readSource(const std::vector<std::string>& lines) {
    Source source;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        // The added space keeps the notes of two melody lines apart; the draw and sweep lists also
        // add a comma, so that a stroke never runs on into the next line's.
        auto value = [&](const std::string& key) { return line.substr(key.size()) + " "; };
        if (line.empty() || line[0] == '#') {
            continue;
        } else if (line == "picture:") {
            // at + rows is the index of the last picture row. With the heading at index 2 the rows
            // are 3 to 27, so 28 lines are enough.
            if (at + rows >= lines.size()) {
                throw std::invalid_argument("the picture has fewer than 25 rows");
            }
            // The rows are taken as they stand, so one that is empty or starts with # still counts
            // as a picture row.
            source.picture.assign(lines.begin() + at + 1, lines.begin() + at + 1 + rows);
            // Stops on the last picture row; the loop's own step moves past it.
            at += rows;
        } else if (line.starts_with("draw:")) {
            source.draw += value("draw:") + ",";
        } else if (line.starts_with("sweep:")) {
            source.sweep += value("sweep:") + ",";
        } else if (line.starts_with("melody:")) {
            source.melody += value("melody:");
        } else {
            throw std::invalid_argument("unknown line \"" + line + "\"");
        }
    }
    if (source.picture.empty()) {
        throw std::invalid_argument("no picture");
    }
    return source;
}

std::map<char, std::vector<Cell>> strokeCells(const std::vector<std::string>& picture) {
    std::map<char, std::vector<Cell>> strokes;
    for (int row = 1; row <= rows; ++row) {
        const std::string& line = picture[row - 1];
        // A shorter row is allowed and leaves its right end alone. A space is not: it is neither
        // the dot nor a letter or digit, so it throws below.
        if (line.size() > columns) {
            throw std::invalid_argument("picture row " + std::to_string(row) + " is too long");
        }
        for (int column = 1; column <= int(line.size()); ++column) {
            char id = line[column - 1];
            if (id == leftAlone) {
                continue;
            }
            if (!std::isalnum(static_cast<unsigned char>(id))) {
                throw std::invalid_argument("picture row " + std::to_string(row) +
                                            " names a stroke by neither letter nor digit");
            }
            strokes[id].push_back({row, column});
        }
    }
    return strokes;
}

// The cells of the listed strokes in drawing order; each stroke is used up once listed.
std::vector<Cell> orderStrokes(const std::string& list,
                               std::map<char, std::vector<Cell>>& strokes) {
    std::vector<Cell> order;
    for (const auto& item : split(list, ',')) {
        auto parts = words(item);
        // A list line that ends in a comma of its own leaves a blank item here.
        if (parts.empty()) {
            continue;
        }
        if (parts[0].size() != 1 || parts.size() < 2 || parts.size() > 3) {
            throw std::invalid_argument("a stroke is its name and one or two order keys: \"" +
                                        item + "\"");
        }
        auto found = strokes.find(parts[0][0]);
        if (found == strokes.end()) {
            throw std::invalid_argument("stroke " + parts[0] +
                                        " is not in the picture or listed twice");
        }
        OrderKey first = parseKey(parts[1]);
        // With one key the other axis ascends: "left" alone takes the columns from the right, each
        // from top to bottom.
        OrderKey second = parts.size() == 3 ? parseKey(parts[2]) : OrderKey{!first.byRow, true};
        if (second.byRow == first.byRow) {
            throw std::invalid_argument("stroke " + parts[0] + " orders one axis twice");
        }
        // Negating the value turns a descending order into an ascending one. For "up right" the
        // cells (2,5), (3,6), (3,4) come out as (3,4), (3,6), (2,5).
        auto key = [](const OrderKey& by, const Cell& cell) {
            int value = by.byRow ? cell.row : cell.column;
            return by.ascending ? value : -value;
        };
        std::vector<Cell> cells = found->second;
        std::stable_sort(cells.begin(), cells.end(), [&](const Cell& a, const Cell& b) {
            if (key(first, a) != key(first, b))
                return key(first, a) < key(first, b);
            return key(second, a) < key(second, b);
        });
        order.insert(order.end(), cells.begin(), cells.end());
        // Once erased, a stroke listed again fails the search above, even when the second listing
        // is in the other list.
        strokes.erase(found);
    }
    return order;
}

}  // namespace

// Counts semitones from A4 at 440 Hz, each a factor of 2^(1/12). C4 is 9 below and gives 262; Bb3
// is 2 - 1 - 12 = -11 and gives 233.
int noteFrequency(const std::string& name) {
    static const std::map<char, int> semitones = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                                  {'G', -2}, {'A', 0},  {'B', 2}};
    auto step = name.empty() ? semitones.end() : semitones.find(name[0]);
    std::size_t at = 1;
    if (step == semitones.end()) {
        throw std::invalid_argument("not a note: \"" + name + "\"");
    }
    int fromA = step->second;
    if (at < name.size() && (name[at] == '#' || name[at] == 'b')) {
        fromA += name[at] == '#' ? 1 : -1;
        ++at;
    }
    // Exactly one octave digit must end the name. The length is tested first, so name[at] is read
    // only when it is there.
    if (at + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[at]))) {
        throw std::invalid_argument("not a note: \"" + name + "\"");
    }
    int octave = name[at] - '0';
    fromA += 12 * (octave - 4);
    return static_cast<int>(std::lround(440.0 * std::pow(2.0, fromA / 12.0)));
}

TitleEntries buildTitleEntries(const std::vector<std::string>& lines) {
    Source source = readSource(lines);
    auto strokes = strokeCells(source.picture);
    std::vector<Cell> drawn = orderStrokes(source.draw, strokes);
    std::vector<Cell> swept = orderStrokes(source.sweep, strokes);
    // This comes before the cell counts, so a forgotten stroke is reported by name and not just as
    // a wrong total.
    if (!strokes.empty()) {
        throw std::invalid_argument(std::string("stroke ") + strokes.begin()->first +
                                    " is in the picture but in no list");
    }
    if (drawn.size() != drawCells || swept.size() != sweepCells) {
        throw std::invalid_argument("the draw strokes have " + std::to_string(drawn.size()) +
                                    " cells and the sweep strokes " + std::to_string(swept.size()) +
                                    "; they must have 360 and 86");
    }
    auto notes = words(source.melody);
    if (notes.size() != melodyNotes) {
        throw std::invalid_argument("the melody has " + std::to_string(notes.size()) +
                                    " notes; it must have 40");
    }
    // Entries 893 to 900, between the cells and the melody, are written by neither loop and keep
    // their zero.
    TitleEntries entries{};
    std::size_t at = 0;
    drawn.insert(drawn.end(), swept.begin(), swept.end());
    for (const Cell& cell : drawn) {
        // A screen row is 80 cells of two bytes, so 160 bytes. Row 2, column 3 gives 160 + 4 =
        // 164, and its second byte 165; the last cell ends at 3999.
        auto character = static_cast<std::int16_t>(160 * (cell.row - 1) + 2 * (cell.column - 1));
        entries[at++] = character;
        entries[at++] = static_cast<std::int16_t>(character + 1);
    }
    for (std::size_t note = 0; note < melodyNotes; ++note) {
        int frequency = noteFrequency(notes[note]);
        // The rounded value is tested: D1 is 36.7 Hz, rounds to 37 and passes, while C#1 gives 35
        // and is refused.
        if (frequency < lowestFrequency) {
            throw std::invalid_argument("note " + notes[note] + " is below 37 Hz");
        }
        // The highest name the parser takes, B#9, gives 16744, which fits a signed 16-bit entry.
        entries[firstMelodyEntry - 1 + note] = static_cast<std::int16_t>(frequency);
    }
    return entries;
}

std::vector<unsigned char> titleFileBytes(const TitleEntries& entries) {
    std::vector<unsigned char> bytes;
    for (std::int16_t entry : entries) {
        // Low byte first: 262 is written as 6, 1. Going through the unsigned type keeps the shift
        // free of sign bits.
        auto word = static_cast<std::uint16_t>(entry);
        bytes.push_back(static_cast<unsigned char>(word & 0xFF));
        bytes.push_back(static_cast<unsigned char>(word >> 8));
    }
    return bytes;
}

}  // namespace orvanel::tools
