// The length of one pass of the programs' counting loops, a build setting.
#pragma once

#include <chrono>

#ifndef ORVANEL_PASS_NANOSECONDS
#define ORVANEL_PASS_NANOSECONDS 200000
#endif

namespace orvanel {

inline constexpr std::chrono::nanoseconds passLength{ORVANEL_PASS_NANOSECONDS};

}  // namespace orvanel
