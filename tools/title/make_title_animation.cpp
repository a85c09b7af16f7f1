// make_title_animation SOURCE OUTPUT: builds the "titles" file of the title animation.
#include <exception>
#include <iostream>

#include "tools/title/text_source.h"
#include "tools/title/title_animation.h"

// Builds all the bytes from the source before writeBytes opens the output, so a faulty source
// leaves an existing output untouched. Wrong usage exits with 2, a thrown error with 1.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_title_animation SOURCE OUTPUT\n";
        return 2;
    }
    try {
        using namespace orvanel::tools;
        writeBytes(argv[2], titleFileBytes(buildTitleEntries(readLines(argv[1]))));
    } catch (const std::exception& fault) {
        std::cerr << "make_title_animation: " << fault.what() << '\n';
        return 1;
    }
    return 0;
}
