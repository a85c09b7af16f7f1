// What the speaker actually does, read from the simulated machine's log: a change replaces every
// change given before for its instant or later, and a change to the state already in force is no
// change.
#pragma once

#include <algorithm>
#include <ostream>
#include <vector>

#include "console/play_units.h"
#include "console/sim/sim_machine.h"

namespace orvanel::sim {

inline std::vector<SpeakerChange> speakerTimeline(const SimMachine& machine) {
    std::vector<SpeakerChange> timeline;
    for (const SpeakerChange& change : machine.speakerLog()) {
        std::erase_if(timeline, [&](const SpeakerChange& c) { return c.at >= change.at; });
        bool noChange =
            timeline.empty() ? !change.divisor : timeline.back().divisor == change.divisor;
        if (!noChange) {
            timeline.push_back(change);
        }
    }
    return timeline;
}

inline SpeakerChange soundAt(Instant at, int frequencyHz) {
    return {at, speakerDivisor(frequencyHz)};
}
inline SpeakerChange offAt(Instant at) {
    return {at, std::nullopt};
}

inline void PrintTo(const SpeakerChange& c, std::ostream* os) {
    *os << (c.divisor ? "divisor " + std::to_string(*c.divisor) : std::string("off")) << " at "
        << c.at.count() << " ns";
}

}  // namespace orvanel::sim
