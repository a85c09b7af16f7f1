// The run-time error code for a failure the system reports with an errno value.
#pragma once

namespace orvanel {

// Whether the failure came while opening or naming a file, or while moving its data.
enum class DiskAccess { opening, transfer };

int diskErrorCode(int errnoValue, DiskAccess access);

}  // namespace orvanel
