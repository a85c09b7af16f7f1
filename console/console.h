// The console services of one program, all built on its one machine. A file that uses a service
// includes that service's header; this one only names them.
#pragma once

#include <filesystem>
#include <memory>

namespace orvanel {

class FileTable;
class KeyInput;
class Machine;
class PassClock;
class RandomGenerator;
class TextScreen;
class ToneOutput;
struct ErrorState;

struct Console {
    // Data files are looked up in the folder: the current directory unless a test names another.
    explicit Console(Machine& machine, std::filesystem::path folder = ".");
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

  private:
    // Built first: the references below name its members.
    struct Services;
    std::unique_ptr<Services> services_;

  public:
    Machine& machine;
    ErrorState& errors;
    ToneOutput& tones;
    TextScreen& screen;
    KeyInput& keys;
    PassClock& clock;
    FileTable& files;
    RandomGenerator& random;
};

}  // namespace orvanel
