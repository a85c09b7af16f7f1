// How a run ended: at the goal, or in a pit.
#pragma once

namespace orvanel {

enum class RunOutcome { finished, didNotFinish };

}  // namespace orvanel
