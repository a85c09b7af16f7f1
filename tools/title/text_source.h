// Reading the readable title sources: whole lines, with the line ends taken off.
#pragma once

#include <string>
#include <vector>

namespace orvanel::tools {

// The lines of the file; throws std::runtime_error naming the file when it cannot be read.
std::vector<std::string> readLines(const std::string& path);

// Writes the bytes to the file; throws std::runtime_error naming the file when it cannot.
void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace orvanel::tools
