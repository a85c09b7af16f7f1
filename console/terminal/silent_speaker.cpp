// The speaker of a build without a sound library: silent, and the program's timing the same.
#include "console/terminal/speaker.h"

namespace orvanel::terminal {

struct Speaker::Shared {};

Speaker::Speaker(Clock::time_point, std::string) {}

Speaker::~Speaker() = default;

void Speaker::change(std::optional<std::uint16_t>, Instant) {}

void Speaker::close() {}

bool Speaker::deviceOpen() const {
    return false;
}

}  // namespace orvanel::terminal
