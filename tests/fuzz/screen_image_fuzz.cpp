// The memory-image loader on any "logo.BAS": a file without the FDh mark is error 54 and a short
// one error 62, both leaving the cell memory as it was; a good one lands only where it says.
#include <cstddef>
#include <cstdint>
#include <span>

#include "console/file_table.h"
#include "console/run_error.h"
#include "console/sim/sim_machine.h"
#include "console/text_screen.h"
#include "console/tone_output.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_folder.h"

namespace orvanel::fuzz {
namespace {

constexpr std::uint8_t imageMark = 0xFD;
constexpr std::uint8_t untouched = 0xA5;
constexpr long cellMemoryAddress = 0xB000L * 16;
constexpr std::size_t headerBytes = 7;

long word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8;
}

void loadAnyImage(std::span<const std::uint8_t> bytes) {
    const ScratchFolder& folder = fuzzFolder();
    writeInput("logo.BAS", bytes);
    sim::SimMachine machine;
    ToneOutput tones(machine);
    TextScreen screen(machine, tones);
    for (int offset = 0; offset < DisplayState::cellBytes; ++offset) {
        screen.pokeByte(offset, untouched);
    }
    const DisplayState before = machine.display();
    FileTable files(machine, folder.path());
    try {
        files.loadScreenImage("logo", screen);
    } catch (const RunError& error) {
        bool marked = !bytes.empty() && bytes[0] == imageMark;
        check(error.code() ==
                  (marked || bytes.empty() ? errorCode::inputPastEnd : errorCode::badFileMode),
              "an image without its mark is error 54, a short one error 62");
        check(machine.display().cells == before.cells, "a failed load copies nothing");
        return;
    }
    check(bytes.size() >= headerBytes && bytes[0] == imageMark,
          "only a marked image with a header loads");
    // Segment times 16 plus offset is where the image's first byte belongs.
    const long address = word(bytes, 1) * 16 + word(bytes, 3);
    const long length = word(bytes, 5);
    for (int offset = 0; offset < DisplayState::cellBytes; ++offset) {
        long index = cellMemoryAddress + offset - address;
        std::uint8_t expected =
            index >= 0 && index < length ? bytes[headerBytes + index] : untouched;
        check(machine.display().cells[offset] == expected, "the image lands where it says");
    }
}

}  // namespace
}  // namespace orvanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvanel::fuzz::loadAnyImage({data, size});
    return 0;
}
