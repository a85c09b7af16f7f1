/*
 * Waits are summed and written as one line before the next key, so wait, wait, up gives "wait 2",
 * then "up".
 */
#include "tools/maze/route_text.h"

namespace orvanel::maze {

std::string routeText(const Route& route) {
    std::string text;
    int waits = 0;
    auto endWaits = [&] {
        if (waits > 0) {
            text += "wait " + std::to_string(waits) + "\n";
            waits = 0;
        }
    };
    for (const RouteStep& step : route.steps) {
        if (step.action == Action::wait) {
            ++waits;
            continue;
        }
        endWaits();
        text += std::string(actionName(step.action)) + "\n";
    }
    // Without this, waits after the last key would be lost.
    endWaits();
    return text;
}

}  // namespace orvanel::maze
