// A program run on a fresh pseudo-terminal: its output collected, keys written to it, its
// terminal modes readable from this side.
#pragma once

#include <termios.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace orvanel::terminal {

struct PtySize {
    int rows = 30;
    int columns = 100;
};

class PtyChild {
  public:
    using Environment = std::vector<std::pair<std::string, std::string>>;
    // The program is started with the arguments given after its name, on a terminal of that size.
    PtyChild(const std::string& program, const Environment& environment,
             const std::vector<std::string>& arguments = {}, PtySize size = {});
    ~PtyChild();

    const termios& modesAtStart() const { return modesAtStart_; }
    termios modesNow() const;
    // Sets the terminal's modes from outside, as a shell does when it takes the terminal.
    void setModes(const termios& modes);
    // Reads output until it holds `text` after `from`, or the time is up.
    bool waitForOutput(const std::string& text, std::chrono::milliseconds limit,
                       std::size_t from = 0);
    const std::string& output() const { return output_; }
    int pid() const { return pid_; }
    void send(const std::string& bytes);
    void signal(int number);
    void closeTerminal();
    void resize(int rows, int columns);
    // The child's wait status once it ended (reading its output meanwhile); -1 if it did not.
    int waitForEnd(std::chrono::milliseconds limit);
    // The same, reading nothing meanwhile, as a terminal that stopped reading.
    int waitForEndUnread(std::chrono::milliseconds limit);
    // Waits up to `wait` for output and reads what has come; whether anything came.
    bool readAvailable(std::chrono::milliseconds wait);

  private:
    int waitForEnd(std::chrono::milliseconds limit, bool reading);

    int master_ = -1;
    int slave_ = -1;
    int pid_ = -1;
    termios modesAtStart_{};
    std::string output_;
};

bool sameModes(const termios& a, const termios& b);

}  // namespace orvanel::terminal
