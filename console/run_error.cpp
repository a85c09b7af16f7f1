/*
 * Builds the numbered errors that are thrown and the text that reports them. The exception's own
 * message carries just the number; errorReport looks up the meaning separately and adds it when
 * there is one.
 */
#include "console/run_error.h"

namespace orvanel {

namespace {

// Returns a string literal, which nobody has to free, or null for a number not listed. A new code
// without a case here is still reported, but by its number alone.
const char* errorMeaning(int code) {
    switch (code) {
        case errorCode::illegalFunctionCall:
            return "illegal function call";
        case errorCode::overflow:
            return "overflow";
        case errorCode::outOfMemory:
            return "out of memory";
        case errorCode::divisionByZero:
            return "division by zero";
        case errorCode::resumeWithoutError:
            return "resume without error";
        case errorCode::fieldOverflow:
            return "field overflow";
        case errorCode::badFileNumber:
            return "bad file number";
        case errorCode::fileNotFound:
            return "file not found";
        case errorCode::badFileMode:
            return "bad file mode";
        case errorCode::fileAlreadyOpen:
            return "file already open";
        case errorCode::deviceIoError:
            return "device I/O error";
        case errorCode::diskFull:
            return "disk full";
        case errorCode::inputPastEnd:
            return "input past end";
        case errorCode::badRecordNumber:
            return "bad record number";
        case errorCode::badFileName:
            return "bad file name";
        case errorCode::tooManyFiles:
            return "too many files";
        case errorCode::diskWriteProtected:
            return "disk write protected";
        case errorCode::diskNotReady:
            return "disk not ready";
        case errorCode::diskMediaError:
            return "disk media error";
        default:
            return nullptr;
    }
}

}  // namespace

RunError::RunError(int code)
    : std::runtime_error("run-time error " + std::to_string(code)), code_(code) {}

RunError RunError::inSave() const {
    // Marks a copy, so the error it is called on stays unmarked; the caller has to throw or keep
    // the result for the mark to count.
    RunError marked = *this;
    marked.brokeOffSave_ = true;
    return marked;
}

std::string errorReport(int code) {
    std::string report = "Run-time error " + std::to_string(code);
    // Code 53 gives "Run-time error 53: file not found", while an unlisted 99 stays "Run-time
    // error 99".
    if (const char* meaning = errorMeaning(code)) {
        report += std::string(": ") + meaning;
    }
    return report;
}

}  // namespace orvanel
