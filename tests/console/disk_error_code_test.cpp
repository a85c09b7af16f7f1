/*
 * Checks how errno values turn into run-time error codes, trying every table row with both kinds
 * of disk access.
 */
#include "console/disk_error_code.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "console/run_error.h"

namespace orvanel {
namespace {

TEST(DiskErrorCode, SystemFailuresMeanWhatTheRecoveryScreenSays) {
    struct Case {
        int errnoValue;
        int opening, transfer;
    };
    for (const Case& c : {
             Case{ENOENT, 53, 53},
             Case{EROFS, 70, 70},
             Case{EACCES, 70, 70},
             Case{EPERM, 70, 70},
             Case{ENXIO, 71, 71},
             Case{ENODEV, 71, 71},
             Case{ENOSPC, 61, 61},
             Case{EFBIG, 61, 61},
             Case{EMFILE, 67, 67},
             Case{ENFILE, 67, 67},
             Case{EIO, 72, 57},
             Case{EBUSY, 72, 72},
             Case{0, 72, 72},
             Case{ENAMETOOLONG, 64, 64},
         }) {
        // EIO is the one row where the two differ: 72 while opening, 57 during a transfer.
        EXPECT_EQ(diskErrorCode(c.errnoValue, DiskAccess::opening), c.opening) << c.errnoValue;
        EXPECT_EQ(diskErrorCode(c.errnoValue, DiskAccess::transfer), c.transfer) << c.errnoValue;
    }
#ifdef ENOMEDIUM
    // ENOMEDIUM and EDQUOT are not defined on every platform, so each check is compiled only where
    // its macro exists.
    EXPECT_EQ(diskErrorCode(ENOMEDIUM, DiskAccess::opening), errorCode::diskNotReady);
#endif
#ifdef EDQUOT
    EXPECT_EQ(diskErrorCode(EDQUOT, DiskAccess::transfer), errorCode::diskFull);
#endif
}

}  // namespace
}  // namespace orvanel
