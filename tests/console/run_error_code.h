// The code of the RunError an action raises, or 0 when it raises none.
#pragma once

#include "console/run_error.h"

namespace orvanel {

template <typename Action>
int runErrorCode(Action&& action) {
    try {
        action();
    } catch (const RunError& error) {
        return error.code();
    }
    return 0;
}

}  // namespace orvanel
