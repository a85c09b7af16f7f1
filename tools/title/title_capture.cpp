// title_capture PLAYFOLDER SHIPPEDDOSSIER OUTPUT [--check]: runs the launcher on the simulated
// machine through its title screen and title animation and writes a text capture of the title
// screen and of the animation's last frame; with --check, fails when OUTPUT differs from it.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#include "console/cp437_glyphs.h"
#include "console/sim/sim_machine.h"
#include "launcher/launcher.h"
#include "tools/title/utf8.h"

namespace {

namespace fs = std::filesystem;
using orvanel::DisplayState;

constexpr int rows = 25;
constexpr int columns = 80;
constexpr std::uint8_t shadedBlock = 178;
constexpr std::uint8_t animationAttribute = 42;

// A cell is two bytes with the character code first, so row 1, column 2 is read from byte 2 * (80
// + 2) = 164; the attribute byte is skipped.
std::string screenText(const DisplayState& display) {
    std::string text;
    for (int row = 0; row < rows; ++row) {
        std::string line;
        for (int column = 0; column < columns; ++column) {
            std::uint8_t code = display.cells[2 * (row * columns + column)];
            line += orvanel::tools::encodeUtf8(orvanel::glyphOf(code));
        }
        // Trimming waits until the row is complete, so spaces between glyphs survive. A row of
        // spaces becomes an empty line, which keeps the text at 25 lines.
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        text += line + "\n";
    }
    return text;
}

int brightBlocks(const DisplayState& display) {
    int blocks = 0;
    for (int at = 0; at < DisplayState::cellBytes; at += 2) {
        // Both bytes of the cell must match; the comparison adds 1 or 0.
        blocks += display.cells[at] == shadedBlock && display.cells[at + 1] == animationAttribute;
    }
    return blocks;
}

struct Captures {
    DisplayState titleScreen;
    DisplayState lastFrame;
};

// Runs the launcher on a temporary copy of the three files and picks the two screens out of the
// displays seen at the machine's waits. A failed copy throws, and main reports it.
Captures capture(const fs::path& playFolder, const fs::path& shippedDossier) {
    std::random_device entropy;
    fs::path folder = fs::temp_directory_path() / ("orvanel-title-" + std::to_string(entropy()));
    fs::create_directory(folder);
    for (const char* name : {"logo.BAS", "titles"}) {
        fs::copy_file(playFolder / name, folder / name);
    }
    fs::copy_file(shippedDossier, folder / "dossier");

    orvanel::sim::SimMachine machine;
    machine.pressAt(std::chrono::hours(1), " ");
    Captures captures;
    bool titleTaken = false;
    int mostBlocks = 0;
    // The hook keeps references to the locals above, so they must outlive the launcher's run. Its
    // first call stores the title screen whatever that display shows.
    machine.onWait([&](orvanel::sim::SimMachine& m) {
        if (!titleTaken) {
            captures.titleScreen = m.display();
            titleTaken = true;
        }
        int blocks = brightBlocks(m.display());
        // Equal counts replace the stored frame, so the latest frame at the peak is kept: with
        // counts 0, 5, 9, 9, 4 it is the second 9. The test for more than zero keeps out displays
        // without blocks while mostBlocks is still 0.
        if (blocks > 0 && blocks >= mostBlocks) {
            mostBlocks = blocks;
            captures.lastFrame = m.display();
        }
    });
    {
        // The inner scope destroys the launcher before its folder is removed and while the machine
        // still exists.
        orvanel::Launcher launcher(machine, folder);
        try {
            launcher.run();
        } catch (const orvanel::sim::OutOfScript&) {
            // The first question waits for a key: the introduction is over.
        }
    }
    fs::remove_all(folder);
    return captures;
}

// The text holds no date or folder name, so equal screens give equal bytes, which the comparison
// in main relies on.
std::string document(const Captures& captures) {
    std::ostringstream text;
    text << "# The title screen and the title animation\n\n"
         << "A text capture made by `title_capture` (build target `title_doc`), from the launcher\n"
         << "running on the simulated machine. Attributes are not shown: the name and the arrow "
            "are\n"
         << "bright, the Spacebar line is reverse video and the marker blinks; every block of the\n"
         << "animation is a bright shaded block.\n\n"
         << "## Title screen\n\n```\n"
         << screenText(captures.titleScreen) << "```\n\n"
         << "## Last frame of the title animation\n\n```\n"
         << screenText(captures.lastFrame) << "```\n";
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    bool check = argc == 5 && std::string(argv[4]) == "--check";
    if (argc != 4 && !check) {
        std::cerr << "usage: title_capture PLAYFOLDER SHIPPEDDOSSIER OUTPUT [--check]\n";
        return 2;
    }
    try {
        std::string made = document(capture(argv[1], argv[2]));
        if (check) {
            // Binary mode here and in the write below keeps line ends unchanged. A file that
            // cannot be opened reads as empty and so counts as out of date.
            std::ifstream file(argv[3], std::ios::binary);
            std::string kept{std::istreambuf_iterator<char>(file), {}};
            if (kept != made) {
                std::cerr << argv[3] << " is out of date: build the target title_doc\n";
                return 1;
            }
            return 0;
        }
        std::ofstream(argv[3], std::ios::binary) << made;
    } catch (const std::exception& fault) {
        std::cerr << "title_capture: " << fault.what() << '\n';
        return 1;
    }
    return 0;
}
