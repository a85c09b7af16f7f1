/*
 * Maps an errno value to the run-time error code a program sees, many causes sharing one code and
 * only EIO looking at the kind of access.
 */
#include "console/disk_error_code.h"

#include <cerrno>

#include "console/run_error.h"

namespace orvanel {

int diskErrorCode(int errnoValue, DiskAccess access) {
    switch (errnoValue) {
        case ENOENT:
            return errorCode::fileNotFound;
        case EROFS:
        case EACCES:
        case EPERM:
            return errorCode::diskWriteProtected;
#ifdef ENOMEDIUM
        case ENOMEDIUM:
#endif
        case ENXIO:
        case ENODEV:
            return errorCode::diskNotReady;
        case ENOSPC:
        case EFBIG:  // no room for the file to grow: a file-size limit, or the file system's own
#if defined(EDQUOT) && EDQUOT != ENOSPC
        // Where both names have one value, a second case label for it would not compile, hence the
        // condition.
        case EDQUOT:
#endif
            return errorCode::diskFull;
        case EMFILE:
        case ENFILE:
            return errorCode::tooManyFiles;
        case ENAMETOOLONG:
        case ENOTDIR:
        case ELOOP:
            return errorCode::badFileName;
        case EIO:
            return access == DiskAccess::transfer ? errorCode::deviceIoError
                                                  : errorCode::diskMediaError;
        // Takes 0 as well, so a failure that left errno unset still gets a code.
        default:
            return errorCode::diskMediaError;
    }
}

}  // namespace orvanel
