// make_dossier SOURCE OUTPUT: the dossier that comes with the game, from its readable lines: each
// line ended by carriage return and line feed, and the end-of-file byte 26 after the last.
#include <exception>
#include <iostream>

#include "tools/title/text_source.h"

namespace {
constexpr std::size_t dossierLines = 67;
constexpr unsigned char endOfFile = 26;
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_dossier SOURCE OUTPUT\n";
        return 2;
    }
    try {
        using namespace orvanel::tools;
        auto lines = readLines(argv[1]);
        if (lines.size() != dossierLines) {
            std::cerr << "make_dossier: the dossier has " << lines.size() << " lines, not 67\n";
            return 1;
        }
        std::vector<unsigned char> bytes;
        for (const auto& line : lines) {
            bytes.insert(bytes.end(), line.begin(), line.end());
            bytes.push_back('\r');
            bytes.push_back('\n');
        }
        bytes.push_back(endOfFile);
        writeBytes(argv[2], bytes);
    } catch (const std::exception& fault) {
        std::cerr << "make_dossier: " << fault.what() << '\n';
        return 1;
    }
    return 0;
}
