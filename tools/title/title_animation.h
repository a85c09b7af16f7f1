// The title animation's table: a picture drawn stroke by stroke in shaded blocks and a melody,
// made into the 940 entries of the "titles" file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvanel::tools {

inline constexpr int titleEntries = 940;
using TitleEntries = std::array<std::int16_t, titleEntries>;

// Entries 1 to 892: 446 pairs (character offset, attribute offset of the same cell) in drawing
// order, the first 360 pairs the draw strokes and the last 86 the sweep strokes; 893 to 900 zero;
// 901 to 940 the melody in hertz. Throws std::invalid_argument describing a fault of the source.
TitleEntries buildTitleEntries(const std::vector<std::string>& source);

// The file: the entries as 16-bit little-endian integers, ten to a 20-byte record.
std::vector<unsigned char> titleFileBytes(const TitleEntries& entries);

// The frequency of a note name such as "A4", "C#5" or "Bb3", equal temperament with A4 at 440 Hz.
int noteFrequency(const std::string& name);

}  // namespace orvanel::tools
