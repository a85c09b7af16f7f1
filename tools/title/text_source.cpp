/*
 * Reads text files as lines and writes byte files, both in binary mode so that the platform
 * translates no line ends. Failures are thrown.
 */
#include "tools/title/text_source.h"

#include <fstream>
#include <stdexcept>

namespace orvanel::tools {

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        // getline drops only the line feed, so the carriage return of a CR LF line is still there.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream failed, so this one test catches both.
    if (!file.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace orvanel::tools
