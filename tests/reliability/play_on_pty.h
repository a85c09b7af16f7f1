// The real programs of a play folder run on a pseudo-terminal, from a scratch folder of their own
// holding copies of both programs and the data files (and a small maze book where the play
// folder has none yet), with the shipped dossier.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "common/dossier.h"
#include "tests/support/fixture_book.h"
#include "tests/terminal/pty_child.h"

namespace orvanel::test {

class PlayOnPty {
  public:
    PlayOnPty();

    ScenarioFolder folder;
    std::string term = "xterm";  // the terminal type the programs are started with

    // Starts "Orvanel" or "game" in the scratch folder. The run carries a
    // mark in its environment, so that any process left of it can be found.
    std::unique_ptr<terminal::PtyChild> start(const std::string& program) const;
    // Runs a shell command line in the scratch folder instead, in the same environment.
    std::unique_ptr<terminal::PtyChild> startInShell(const std::string& commandLine) const;
    // Whether a process of any run started here is still alive.
    bool processLeft() const;

  private:
    terminal::PtyChild::Environment environment() const;
    std::string mark_;
};

// The process state letter from /proc ('T' when stopped), or 0 when it is gone.
char processState(int pid);
// Whether the process reaches the state within a couple of seconds.
bool waitForProcessState(int pid, char state);

}  // namespace orvanel::test
