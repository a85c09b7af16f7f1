// The soak: a bot plays both programs in turn on the simulated machine, handing over through
// sim::ProgramExit as the real programs do, with random keys and random answers: every scoring
// method, 1 to 8 players, all 101 mazes, menu visits, high scores, and new sessions after
// "Good-Bye". After every hand-over the dossier must read back whole and in range. Prints its
// figures; fails on a stuck program, a bad dossier, or (under the sanitizers) any report or leak.
//   soak [--runs N] [--seed S]      (default 1000 runs, seed 1)
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/file_table.h"
#include "console/key_codes.h"
#include "console/run_error.h"
#include "console/sim/sim_machine.h"
#include "game/maze_grid.h"
#include "launcher/launcher.h"
#include "tests/reliability/dossier_in_range.h"
#include "tests/reliability/soak_book.h"
#include "tests/support/dossier_builder.h"
#include "tests/support/fixture_book.h"
#include "tests/support/programs_in_turn.h"

namespace orvanel::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A program that starts no run and hands over to nobody for this long is stuck.
constexpr Instant progressLimit = 4h;
constexpr std::uint8_t blinkingEntrance = 240;

struct StopSoak {};
// The players give up on a run that cannot end and start the launcher again.
struct WalkAway {};

// A run that has gone on this long is looked at: has the marker a way out?
constexpr Instant longRun = 30min;
// A run the random keys have not ended in this long is given up as players would give it up: in
// a long maze without a pit near the marker, random keys may wander for hours.
constexpr Instant longestRun = 2h;

// Whether the marker can no longer reach the goal: closing passages can wall it in, and then
// only a fall ends the run, which a player makes on purpose and the bot's random keys may not.
bool markerSealedIn(const sim::SimMachine& m) {
    std::vector<int> open;
    std::vector<bool> seen(mazeCellCount + 1, false);
    for (int entry = 1; entry <= mazeCellCount; ++entry) {
        if (m.attribute(rowOfEntry(entry), columnOfEntry(entry)) == cell::Marker) {
            open.push_back(entry);
            seen[entry] = true;
        }
    }
    if (open.empty()) {
        return false;  // not in a run
    }
    while (!open.empty()) {
        int entry = open.back();
        open.pop_back();
        int row = rowOfEntry(entry);
        int column = columnOfEntry(entry);
        for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            int r = row + dr;
            int c = column + dc;
            if (r < 1 || r > mazeRows || c < 1 || c > mazeColumns) {
                continue;
            }
            std::uint8_t value = m.attribute(r, c);
            if (value == cell::Goal) {
                return false;
            }
            int next = cellEntry(r, c);
            if (isOpen(value) && !seen[next]) {
                seen[next] = true;
                open.push_back(next);
            }
        }
    }
    return true;
}

// Kilobytes of one line of /proc/self/status ("VmRSS", "VmHWM").
long memoryKilobytes(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field)) {
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
        }
    }
    return -1;
}

// The characters of all 25 rows, one row after the other.
std::string screenText(const sim::SimMachine& m) {
    const auto& cells = m.display().cells;
    std::string text(mazeCellCount, ' ');
    for (std::size_t cell = 0; cell < text.size(); ++cell) {
        text[cell] = static_cast<char>(cells[2 * cell]);
    }
    return text;
}

struct Figures {
    long runs = 0;
    long handOvers = 0;
    long sessions = 0;
    long menuVisits = 0;
    long highScores = 0;
    long dossierChecks = 0;
    long sealedIn = 0;
    long tooLong = 0;
    std::set<int> mazes;
    std::set<int> playerCounts;
    std::set<int> scoringMethods;
};

class SoakBot {
  public:
    SoakBot(unsigned seed, long runTarget, Figures& figures)
        : random_(seed), runTarget_(runTarget), figures_(figures) {}

    void onWait(sim::SimMachine& m) {
        if (inGame_ && m.now() - runStart_ > longRun && markerSealedIn(m)) {
            ++figures_.sealedIn;
            throw WalkAway{};
        }
        if (inGame_ && m.now() - runStart_ > longestRun) {
            ++figures_.tooLong;
            runStart_ = m.now();  // until the next run starts
            throw WalkAway{};
        }
        if (m.keysPending()) {
            return;
        }
        // The next keys come a moment after the last ones, on the screen as it is now.
        at_ = std::max(m.now(), nextAction_);
        act(m);
        nextAction_ = at_ + std::chrono::milliseconds(between(20, 600));
    }

    void inGame(bool inGame) { inGame_ = inGame; }

  private:
    int between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    bool chance(int percent) { return between(1, 100) <= percent; }

    // Every maze once in a random order, then again.
    int nextMaze() {
        if (mazeOrder_.empty()) {
            for (int maze = 1; maze <= 101; ++maze) {
                mazeOrder_.push_back(maze);
            }
            std::shuffle(mazeOrder_.begin(), mazeOrder_.end(), random_);
        }
        int maze = mazeOrder_.back();
        mazeOrder_.pop_back();
        figures_.mazes.insert(maze);
        return maze;
    }

    void type(sim::SimMachine& m, const std::string& keys) { m.pressAt(at_, keys); }
    void press(sim::SimMachine& m, KeyPress key) { m.pressAt(at_, key); }

    // An answer to the screen the program shows, or a random key.
    void act(sim::SimMachine& m) {
        const std::string screen = screenText(m);
        auto holds = [&screen](std::string_view text) {
            return screen.find(text) != std::string::npos;
        };
        if (inGame_ && m.attribute(1, 2) == blinkingEntrance) {
            if (chance(8)) {
                press(m, KeyPress{keyCode::escape, 0});
            } else {
                if (++figures_.runs >= runTarget_) {
                    throw StopSoak{};
                }
                m.setTimeLimit(at_ + progressLimit);
                m.clearSpeakerLog();  // the machine's record, not the program's memory
                runStart_ = at_;
                press(m, KeyPress{0, scanCode::down});
            }
        } else if (holds("An error has been detected") || holds("Serial Number ") ||
                   holds("Press Spacebar") || holds("(Press Spacebar")) {
            type(m, " ");
        } else if (holds("How many players this session?")) {
            type(m, std::to_string(between(1, 8)));
        } else if (holds("Type a marker speed from 1 to 9")) {
            type(m, std::to_string(between(1, 9)));
        } else if (holds("(3) Keep no score?")) {
            type(m, std::to_string(between(1, 3)));
        } else if (holds("What maze do you want to run?")) {
            type(m, std::to_string(nextMaze()) + "\r");
        } else if (holds("(3) Stop playing?")) {
            figures_.menuVisits += inGame_;
            int roll = between(1, 100);
            type(m, roll <= 50 ? "1" : roll <= 80 ? "2" : "3");
        } else if (holds("Please enter your initials")) {
            ++figures_.highScores;
            std::string initials;
            for (int letter = between(0, 3); letter > 0; --letter) {
                initials.push_back(static_cast<char>('a' + between(0, 25)));
            }
            type(m, initials + "\r");
        } else if (holds("(Type y or n.)")) {
            type(m, chance(50) ? "y" : "n");
        } else {
            randomKey(m);
        }
    }

    void randomKey(sim::SimMachine& m) {
        static constexpr std::uint8_t arrows[] = {scanCode::up, scanCode::left, scanCode::right,
                                                  scanCode::down};
        static constexpr std::string_view characters = "0123456789ynYN \r\bqz";
        int roll = between(1, 100);
        if (roll <= 60) {
            press(m, KeyPress{0, arrows[between(0, 3)]});
        } else if (roll <= 62) {
            press(m, KeyPress{keyCode::escape, 0});
        } else {
            auto c = characters[static_cast<std::size_t>(between(0, characters.size() - 1))];
            press(m, KeyPress{static_cast<std::uint8_t>(c), 0});
        }
    }

    std::mt19937 random_;
    long runTarget_;
    Figures& figures_;
    bool inGame_ = false;
    Instant nextAction_{0};
    Instant at_{0};
    Instant runStart_{0};
    std::vector<int> mazeOrder_;
};

// The dossier the program left: whole, in range, and with the request the hand-over needs.
bool dossierValid(const fs::path& folder, const sim::ProgramExit& exit, Figures& figures) {
    sim::SimMachine machine;
    Console console(machine, folder);
    Dossier dossier;
    try {
        transferDossier(console.files, dossier, dossierRead);
    } catch (const RunError& error) {
        std::cerr << "the dossier did not read back: error " << error.code() << "\n";
        return false;
    }
    ++figures.dossierChecks;
    bool toLauncher =
        exit.kind == sim::ProgramExit::Kind::started && exit.program == launcherProgram;
    bool requestRight = toLauncher ? dossier.returnRequest == request::changeOptions ||
                                         dossier.returnRequest == request::stopPlaying
                                   : dossier.returnRequest == request::none;
    if (!dossierInRange(dossier) || !requestRight) {
        std::cerr << "a bad dossier after a hand-over\n";
        return false;
    }
    figures.playerCounts.insert(dossier.playerCount);
    figures.scoringMethods.insert(dossier.scoringMethod);
    return true;
}

int soak(long runTarget, unsigned seed) {
    const fs::path play = ORVANEL_PLAY_DIR;
    ScenarioFolder folder;
    fs::copy_file(play / "logo.BAS", folder.path() / "logo.BAS");
    fs::copy_file(play / "titles", folder.path() / "titles");
    fs::copy_file(shippedDossierPath(), folder.path() / "dossier");
    std::mt19937 bookRandom(seed);
    const bool realBook = fs::exists(play / "tome");
    if (realBook) {
        fs::copy_file(play / "tome", folder.path() / "tome");
    } else {
        folder.writeBook(soakMazes(bookRandom));
    }

    Figures figures;
    SoakBot bot(seed, runTarget, figures);
    sim::SimMachine machine;
    machine.onWait([&bot](sim::SimMachine& m) { bot.onWait(m); });
    machine.setTimeLimit(progressLimit);

    const auto realStart = std::chrono::steady_clock::now();
    const long startRss = memoryKilobytes("VmRSS");
    long warmRss = -1;
    std::string next{launcherProgram};
    figures.sessions = 1;
    bool ok = true;
    while (ok) {
        try {
            bot.inGame(next == gameProgram);
            const sim::ProgramExit exit = runProgram(machine, folder.path(), next);
            if (exit.kind == sim::ProgramExit::Kind::ended && !exit.report.empty()) {
                std::cerr << "a program ended with a report: " << exit.report << "\n";
                ok = false;
            }
            ok = dossierValid(folder.path(), exit, figures) && ok;
            if (exit.kind == sim::ProgramExit::Kind::started) {
                ++figures.handOvers;
                next = exit.program;
            } else {  // "Good-Bye": the players start the launcher again
                ++figures.sessions;
                next = launcherProgram;
            }
            machine.setTimeLimit(machine.now() + progressLimit);
        } catch (const StopSoak&) {
            break;
        } catch (const WalkAway&) {
            ++figures.sessions;
            next = launcherProgram;
            machine.setTimeLimit(machine.now() + progressLimit);
        } catch (const sim::OutOfScript& out) {
            std::cerr << "stuck at " << std::chrono::duration<double>(out.at).count()
                      << " s of virtual time, " << (machine.keysPending() ? "" : "no key pending, ")
                      << "in " << next << ", the screen:\n";
            for (int row = 1; row <= mazeRows; ++row) {
                std::cerr << "|" << machine.rowText(row) << "|";
                for (int column = 1; column <= mazeColumns; ++column) {
                    std::cerr << " " << int(machine.attribute(row, column));
                }
                std::cerr << "\n";
            }
            ok = false;
        }
        if (warmRss < 0 && figures.runs >= runTarget / 10) {
            warmRss = memoryKilobytes("VmRSS");
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    std::cout << "soak, seed " << seed << (realBook ? ", the play folder's book" : ", a soak book")
              << "\n"
              << "  runs:              " << figures.runs << "\n"
              << "  hand-overs:        " << figures.handOvers << "\n"
              << "  sessions:          " << figures.sessions << "\n"
              << "  menu visits:       " << figures.menuVisits << "\n"
              << "  high scores:       " << figures.highScores << "\n"
              << "  dossiers checked:  " << figures.dossierChecks << "\n"
              << "  runs given up:     " << figures.sealedIn
              << " (the marker walled off from the goal)\n"
              << "  runs too long:     " << figures.tooLong << " (given up after two hours)\n"
              << "  mazes chosen:      " << figures.mazes.size() << " of 101\n"
              << "  player counts:     " << figures.playerCounts.size() << " of 8\n"
              << "  scoring methods:   " << figures.scoringMethods.size() << " of 3\n"
              << "  virtual hours:     "
              << std::chrono::duration<double>(machine.now()).count() / 3600 << "\n"
              << "  real seconds:      " << seconds << "\n"
              << "  RSS at start (kB): " << startRss << "\n"
              << "  RSS warm (kB):     " << warmRss << "\n"
              << "  RSS at end (kB):   " << memoryKilobytes("VmRSS") << "\n"
              << "  peak RSS (kB):     " << memoryKilobytes("VmHWM") << "\n"
              << (ok ? "  result: ok" : "  result: FAILED") << std::endl;
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace orvanel::test

int main(int argc, char** argv) {
    long runs = 1000;
    unsigned seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view option = argv[i];
        if (option == "--runs") {
            runs = std::strtol(argv[i + 1], nullptr, 10);
        } else if (option == "--seed") {
            seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        }
    }
    return orvanel::test::soak(runs, seed);
}
