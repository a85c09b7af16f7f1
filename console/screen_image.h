// The memory-image file: byte FDh, then a segment, an offset and a length (16-bit words, low
// byte first), then the bytes to put at that address. Those that land in the text screen's cell
// memory at segment B000h show there.
#pragma once

#include <filesystem>
#include <string_view>

namespace orvanel {

class TextScreen;

// Loads the image named (".BAS" added to a name without a period) from the folder.
void loadScreenImage(const std::filesystem::path& folder, std::string_view name,
                     TextScreen& screen);

}  // namespace orvanel
