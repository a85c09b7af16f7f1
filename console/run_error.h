// Run-time errors: every failing console or file operation raises a numbered RunError.
#pragma once

#include <stdexcept>
#include <string>

namespace orvanel {

namespace errorCode {
inline constexpr int illegalFunctionCall = 5;
inline constexpr int overflow = 6;
inline constexpr int outOfMemory = 7;
inline constexpr int divisionByZero = 11;
inline constexpr int resumeWithoutError = 20;
inline constexpr int fieldOverflow = 50;
inline constexpr int badFileNumber = 52;
inline constexpr int fileNotFound = 53;
inline constexpr int badFileMode = 54;
inline constexpr int fileAlreadyOpen = 55;
inline constexpr int deviceIoError = 57;
inline constexpr int diskFull = 61;
inline constexpr int inputPastEnd = 62;
inline constexpr int badRecordNumber = 63;
inline constexpr int badFileName = 64;
inline constexpr int tooManyFiles = 67;
inline constexpr int diskWriteProtected = 70;
inline constexpr int diskNotReady = 71;
inline constexpr int diskMediaError = 72;
}  // namespace errorCode

class RunError : public std::runtime_error {
  public:
    explicit RunError(int code);
    int code() const { return code_; }
    // Whether the error broke off a save: what the save was to keep is then only in memory.
    bool brokeOffSave() const { return brokeOffSave_; }
    // The same error, marked as one that broke off a save.
    RunError inSave() const;

  private:
    int code_;
    bool brokeOffSave_ = false;
};

// The report a program ends with when an error has no handler to go to: the code and its meaning.
std::string errorReport(int code);

// Whether the program's error handler is installed, and whether it is running (from an error
// until it resumes). Trapped key events are held back while it runs.
struct ErrorState {
    bool installed = false;
    bool running = false;
    int code = 0;
};

}  // namespace orvanel
