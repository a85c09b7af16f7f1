#include "console/run_error.h"

namespace orvanel {

RunError::RunError(int code) : std::runtime_error("run-time error " + std::to_string(code)), code_(code) {}

}  // namespace orvanel
