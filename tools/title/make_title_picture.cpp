// make_title_picture PICTURE ATTRIBUTES OUTPUT: builds the title picture's memory image.
#include <exception>
#include <iostream>

#include "tools/title/text_source.h"
#include "tools/title/title_picture.h"

// Builds the image from the picture's and the attributes' lines before the output is opened, so
// faulty input leaves an existing output untouched. Wrong usage exits with 2, a thrown error with
// 1.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make_title_picture PICTURE ATTRIBUTES OUTPUT\n";
        return 2;
    }
    try {
        using namespace orvanel::tools;
        writeBytes(argv[3], buildTitlePicture(readLines(argv[1]), readLines(argv[2])));
    } catch (const std::exception& fault) {
        std::cerr << "make_title_picture: " << fault.what() << '\n';
        return 1;
    }
    return 0;
}
