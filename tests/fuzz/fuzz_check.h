// A property a fuzz target holds for every input: when it fails, the input is a finding.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace orvanel::fuzz {

inline void check(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

}  // namespace orvanel::fuzz
