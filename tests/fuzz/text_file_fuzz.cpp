// The reading rules of the text files on any file, asked for any run of items: every item is
// read or the read is error 62 at the end (error 6 for a number too large for an integer), no
// text item is longer than 255 characters, and a file at its end stays there.
#include <cstddef>
#include <cstdint>
#include <span>

#include "console/file_table.h"
#include "console/run_error.h"
#include "console/sim/sim_machine.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_folder.h"

namespace orvanel::fuzz {
namespace {

constexpr int fileNumber = 2;
constexpr std::size_t mostItems = 16;
enum class ItemKind { integer, number, text };
constexpr int itemKindCount = 3;

// The first byte gives the number of items, the next ones their kinds; the rest is the file.
void readItems(std::span<const std::uint8_t> input) {
    if (input.empty()) {
        return;
    }
    std::size_t itemCount = input[0] % mostItems + 1;
    std::span<const std::uint8_t> kinds = input.subspan(1, std::min(itemCount, input.size() - 1));
    std::span<const std::uint8_t> content = input.subspan(1 + kinds.size());

    const ScratchFolder& folder = fuzzFolder();
    writeInput("items", content);
    sim::SimMachine machine;
    FileTable files(machine, folder.path());
    files.openForReading(fileNumber, "items");
    bool atEnd = false;
    for (std::uint8_t kindByte : kinds) {
        auto kind = static_cast<ItemKind>(kindByte % itemKindCount);
        try {
            switch (kind) {
                case ItemKind::integer:
                    files.readInteger(fileNumber);
                    break;
                case ItemKind::number:
                    files.readNumber(fileNumber);
                    break;
                case ItemKind::text:
                    check(files.readText(fileNumber).size() <= TextFile::longestItem,
                          "a text item holds at most 255 characters");
                    break;
            }
            check(!atEnd, "nothing is read once the file is at its end");
        } catch (const RunError& error) {
            bool overflow = error.code() == errorCode::overflow && kind == ItemKind::integer;
            check(overflow || error.code() == errorCode::inputPastEnd,
                  "a read fails only past the end or on an integer too large");
            atEnd = atEnd || error.code() == errorCode::inputPastEnd;
        }
    }
    files.close(fileNumber);
}

}  // namespace
}  // namespace orvanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvanel::fuzz::readItems({data, size});
    return 0;
}
