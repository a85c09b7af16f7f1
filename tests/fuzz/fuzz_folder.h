// One folder for the files of a fuzz target's inputs, made at the first input and removed at the
// end of the run.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "tests/support/scratch_folder.h"

namespace orvanel::fuzz {

// The folder of this run: one for the whole process, so each input costs one file write.
inline ScratchFolder& fuzzFolder() {
    static ScratchFolder folder;
    return folder;
}

// Replaces the file of that name in the folder with the bytes.
inline void writeInput(std::string_view name, std::span<const std::uint8_t> bytes) {
    fuzzFolder().write(name, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

}  // namespace orvanel::fuzz
