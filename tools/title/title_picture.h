// The title picture: a readable text picture and its attribute layer, made into the memory image
// that the launcher loads straight into the cell memory.
#pragma once

#include <string>
#include <vector>

namespace orvanel::tools {

// The image file: byte FDh, segment B000h, offset 0, length 4000, then the 4000 cell bytes.
// The picture holds up to 25 lines of up to 80 code page 437 glyphs (UTF-8); the layer holds one
// class letter per cell, lines starting with '#' being comments. Short lines are blank and normal.
// Throws std::invalid_argument naming the row and column of a fault.
std::vector<unsigned char> buildTitlePicture(const std::vector<std::string>& picture,
                                             const std::vector<std::string>& attributes);

}  // namespace orvanel::tools
