// The memory-image file: byte FDh, then a segment, an offset and a length (16-bit words, low
// byte first), then the bytes to put at that address. Those that land in the text screen's cell
// memory at segment B000h show there.
#pragma once

#include <string>
#include <string_view>

#include "console/file_handle.h"

namespace orvanel {

class TextScreen;

// The file name of the image named: ".BAS" added to a name without a period.
std::string screenImageFileName(std::string_view name);

// Loads the image from the file opened, and closes it.
void loadScreenImage(FileHandle file, TextScreen& screen);

}  // namespace orvanel
