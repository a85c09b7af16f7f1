// The numbers of the trappable keys.
#pragma once

namespace orvanel {

// The trappable keys: 1 to 10 are F1 to F10, then the four cursor keys.
namespace trapKey {
inline constexpr int all = 0;
inline constexpr int up = 11;
inline constexpr int left = 12;
inline constexpr int right = 13;
inline constexpr int down = 14;
inline constexpr int count = 14;
}  // namespace trapKey

}  // namespace orvanel
