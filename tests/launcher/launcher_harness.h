// Runs the launcher on the simulated machine with a scratch play folder holding the built title
// files, with keys typed one at a time, each after the program has long settled.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/sim/sim_machine.h"
#include "tests/support/dossier_builder.h"
#include "tests/support/launcher_answers.h"
#include "tests/support/scratch_folder.h"

namespace orvanel {
class Launcher;
}

namespace orvanel::test {

// How a run of the launcher ended.
enum class Ending { gameStarted, programEnded, waitingForKeys };

class LauncherHarness {
  public:
    LauncherHarness();
    ~LauncherHarness();
    LauncherHarness(const LauncherHarness&) = delete;
    LauncherHarness& operator=(const LauncherHarness&) = delete;

    // Keys typed one by one, an hour of virtual time apart, after those typed before.
    void type(std::string_view keys);
    void type(const LauncherAnswers& answers) { type(answers.keys()); }
    void typeExtended(std::uint8_t scanCode);

    Ending run();

    const std::filesystem::path& folder() const { return folder_.path(); }
    void writeFile(std::string_view name, std::string_view bytes) const;
    void writeDossier(const DossierBuilder& dossier) const {
        writeFile("dossier", dossier.bytes());
    }
    void removeFile(std::string_view name) const;
    void makeFolder(std::string_view name) const;
    std::string readFile(std::string_view name) const;
    std::string dossierFirstLine() const;
    std::vector<std::string> dossierLines() const;

    // The text on screen from row, column on.
    std::string textAt(int row, int column, int length) const;
    // Whether the error tune sounded: C, A and F of octave 3 in a row.
    bool errorTuneSounded() const;

    sim::SimMachine machine;
    sim::ProgramExit exit{};

  private:
    ScratchFolder folder_;
    std::chrono::hours nextKey_{1};
    std::unique_ptr<Launcher> launcher_;
};

}  // namespace orvanel::test
