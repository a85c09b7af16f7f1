// Prints how fast the programs show their first screen, beside the lightest terminal games of the
// machine measured the same way in the same run: each program is started on a pseudo-terminal of
// its own (fork and exec), and the time from the fork to the first bytes of its screen is taken,
// the median of the runs, with the processor time its threads had used by then (which a busy
// machine stretches less than the wall-clock time); its peak resident memory comes from wait4
// once it is ended. Ours run
// twice: on a terminal that answers the questions about its colours as xterm does, and on one
// that answers nothing; so are those of another build's play folder given with --also (a build
// from before a change). The sound device is the machine's own: ALSA_CONFIG_PATH=/dev/null
// measures them without one. Built, not run as a test:
//   build/tests/bench/startup_figures [--runs N] [--bytes N] [--play FOLDER] [--also FOLDER]
//                                     [PEER ...]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/terminal/write_all.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int defaultRuns = 20;
// The first screen: this many bytes of output, more than the question about the colours and
// less than any of the programs' first screens.
constexpr std::size_t defaultScreenBytes = 256;
// After the first screen the program runs on this long (its sound set up, its first changes
// drawn) before it is ended, so that its peak memory is that of a program at play.
constexpr auto runOn = std::chrono::milliseconds(300);
constexpr auto screenLimit = std::chrono::seconds(5);
constexpr double startUpGoalKilobytes = 5 * 1024;
constexpr const char* terminalType = "xterm-256color";
// What xterm answers to the palette, background and device attributes questions.
constexpr std::string_view question = "\x1b[c";
constexpr std::string_view xtermAnswer =
    "\x1b]4;255;rgb:eeee/eeee/eeee\x1b\\\x1b]11;rgb:0000/0000/0000\x1b\\\x1b[?64;1;2;6;22c";

const std::vector<std::string> defaultPeers = {"/usr/games/nsnake", "/usr/games/moon-buggy",
                                               "/usr/games/greed", "/usr/games/worm"};

struct Program {
    Program(std::string label, std::string path, bool answers)
        : label(std::move(label)), path(std::move(path)), answers(answers) {}
    std::string label;
    std::string path;
    bool answers = false;  // the terminal answers the program's questions
    std::vector<double> milliseconds;
    std::vector<double> processorMilliseconds;
    std::vector<long> kilobytes;
    int failed = 0;
};

struct Run {
    double milliseconds = -1;  // -1: no first screen in time
    double processorMilliseconds = 0;
    long kilobytes = 0;
};

// The processor time all the threads of a process have had so far. A thread that is running
// has not been charged for its current turn yet, so the process is stopped for the reading: it
// goes on as after any stop and continue, which a terminal program takes in its stride.
double processorMillisecondsOf(pid_t pid) {
    int status = 0;
    if (kill(pid, SIGSTOP) != 0 || waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) {
        return 0;
    }
    clockid_t clock{};
    timespec used{};
    bool read = clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &used) == 0;
    kill(pid, SIGCONT);
    if (!read) {
        return 0;
    }
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

// Reads what the program sends until it has sent `enough` bytes or the time is up, answering its
// question once where the terminal does.
void readUntil(int master, Clock::time_point until, std::size_t enough, std::string& output,
               bool answers, bool& answered) {
    while (output.size() < enough) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0) {
            return;
        }
        pollfd watched{master, POLLIN, 0};
        if (poll(&watched, 1, static_cast<int>(left.count())) <= 0) {
            return;
        }
        char buffer[8192];
        ssize_t count = read(master, buffer, sizeof buffer);
        if (count <= 0) {
            return;
        }
        output.append(buffer, static_cast<std::size_t>(count));
        if (answers && !answered && output.find(question) != std::string::npos) {
            orvanel::terminal::writeAll(master, xtermAnswer);
            answered = true;
        }
    }
}

Run runOnce(const Program& program, const fs::path& folder, std::size_t screenBytes) {
    Run run;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        return run;
    }
    auto started = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        close(master);
        login_tty(slave);
        if (chdir(folder.c_str()) != 0) {
            _exit(127);
        }
        setenv("TERM", terminalType, 1);
        setenv("HOME", folder.c_str(), 1);
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        unsetenv("COLORTERM");
        execl(program.path.c_str(), program.path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(slave);
    std::string output;
    bool answered = false;
    readUntil(master, started + screenLimit, screenBytes, output, program.answers, answered);
    if (output.size() >= screenBytes) {
        run.milliseconds =
            std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        run.processorMilliseconds = processorMillisecondsOf(pid);
    }
    readUntil(master, Clock::now() + runOn, std::string::npos, output, program.answers, answered);
    kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid) {
        run.kilobytes = usage.ru_maxrss;
    }
    close(master);
    return run;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A folder of its own for our programs, with a copy of the play folder, so that the runs take
// no lock and leave nothing in the player's folder.
fs::path copyOfPlayFolder(const fs::path& play) {
    char pattern[] = "/tmp/orvanel-startup-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) {
        return {};
    }
    fs::path folder = made;
    fs::copy(play, folder, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    fs::create_directories(folder / "data");
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = defaultRuns;
    std::size_t screenBytes = defaultScreenBytes;
    fs::path play = ORVANEL_PLAY_DIR;
    fs::path also;
    std::vector<std::string> peers;
    for (int index = 1; index < argc; ++index) {
        std::string_view argument = argv[index];
        if (argument == "--runs" && index + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++index]));
        } else if (argument == "--bytes" && index + 1 < argc) {
            screenBytes = static_cast<std::size_t>(std::max(1, std::atoi(argv[++index])));
        } else if (argument == "--play" && index + 1 < argc) {
            play = argv[++index];
        } else if (argument == "--also" && index + 1 < argc) {
            also = fs::absolute(argv[++index]);
        } else {
            peers.emplace_back(argument);
        }
    }
    if (peers.empty()) {
        peers = defaultPeers;
    }
    fs::path folder = copyOfPlayFolder(play);
    if (folder.empty()) {
        std::perror("mkdtemp");
        return 1;
    }
    std::vector<Program> programs = {
        {"Orvanel (answering terminal)", (folder / "Orvanel").string(), true},
        {"Orvanel (silent terminal)", (folder / "Orvanel").string(), false},
        {"game (answering terminal)", (folder / "game").string(), true},
        {"game (silent terminal)", (folder / "game").string(), false},
    };
    if (!also.empty()) {
        for (const char* name : {"Orvanel", "game"}) {
            std::string path = (also / name).string();
            programs.emplace_back(std::string(name) + " of --also (answering)", path, true);
            programs.emplace_back(std::string(name) + " of --also (silent)", path, false);
        }
    }
    for (const std::string& peer : peers) {
        if (access(peer.c_str(), X_OK) != 0) {
            std::printf("%s: not installed (apt-get install it to measure it)\n", peer.c_str());
            continue;
        }
        programs.emplace_back(fs::path(peer).filename().string(), peer, false);
    }
    // Round after round, every program once, so that all of them meet the same load.
    for (int round = 0; round < runs; ++round) {
        for (Program& program : programs) {
            Run run = runOnce(program, folder, screenBytes);
            if (run.milliseconds < 0) {
                ++program.failed;
                continue;
            }
            program.milliseconds.push_back(run.milliseconds);
            program.processorMilliseconds.push_back(run.processorMilliseconds);
            program.kilobytes.push_back(run.kilobytes);
        }
    }
    std::printf(
        "First screen (%zu bytes on a %s pseudo-terminal), median of %d runs: wall-clock time, "
        "processor time by then; peak RSS\n",
        screenBytes, terminalType, runs);
    double lightestPeer = -1;
    for (const Program& program : programs) {
        double time = median(program.milliseconds);
        long kilobytes = program.kilobytes.empty() ? 0
                                                   : *std::max_element(program.kilobytes.begin(),
                                                                       program.kilobytes.end());
        std::printf("  %-34s %8.2f ms  (min %6.2f)  %6.2f ms processor  %6ld kB peak",
                    program.label.c_str(), time,
                    program.milliseconds.empty() ? -1.0
                                                 : *std::min_element(program.milliseconds.begin(),
                                                                     program.milliseconds.end()),
                    median(program.processorMilliseconds), kilobytes);
        if (program.failed > 0) {
            std::printf("  (%d runs showed no screen)", program.failed);
        }
        std::printf("\n");
        bool peer = std::find(peers.begin(), peers.end(), program.path) != peers.end();
        if (peer && time >= 0 && (lightestPeer < 0 || time < lightestPeer)) {
            lightestPeer = time;
        }
    }
    std::printf(
        "Goals: first screen at or under the lightest peer's (%.2f ms here), on either "
        "terminal; peak RSS under %.0f kB\n",
        lightestPeer, startUpGoalKilobytes);
    std::error_code error;
    fs::remove_all(folder, error);
    return 0;
}
