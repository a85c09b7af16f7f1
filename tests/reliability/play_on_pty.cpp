/*
 * Sets up a scratch play folder and starts programs in it on a pseudo-terminal, then tells from
 * /proc what became of them. The constructor fills the folder and draws a random mark; both start
 * methods pass that mark in the environment, and children inherit it unless they drop it. The
 * leftover search looks for the same mark, so it also finds processes the test holds no handle to.
 */
#include "tests/reliability/play_on_pty.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "tests/support/dossier_builder.h"

namespace orvanel::test {

namespace fs = std::filesystem;

namespace {
constexpr const char* markName = "ORVANEL_RELIABILITY_RUN";

// Restores the current directory when it goes.
class DirectoryChange {
  public:
    // The old directory is saved before the body changes it, so the destructor has somewhere to
    // return to.
    explicit DirectoryChange(const fs::path& to) : back_(fs::current_path()) {
        fs::current_path(to);
    }
    ~DirectoryChange() { fs::current_path(back_); }

  private:
    fs::path back_;
};
}  // namespace

PlayOnPty::PlayOnPty() {
    const fs::path play = ORVANEL_PLAY_DIR;
    for (const char* file : {"titles", "logo.BAS", "tome", "game", "Orvanel", "`Orvanel"}) {
        if (fs::exists(play / file)) {
            fs::copy_file(play / file, folder.path() / file);
        }
    }
    // The play folder's dossier is whatever the developer's own games left there.
    fs::copy_file(shippedDossierPath(), folder.path() / "dossier");
    if (!fs::exists(folder.path() / "tome")) {
        folder.writeBook({{1, cornerRouteMaze()}});
    }
    std::random_device entropy;
    mark_ = std::to_string(entropy()) + std::to_string(entropy());
}

terminal::PtyChild::Environment PlayOnPty::environment() const {
    return {{"TERM", term},
            {"LANG", "C.UTF-8"},
            {"LC_ALL", ""},
            {"ESCDELAY", ""},
            {"ALSA_CONFIG_PATH", NULL_SOUND_CONFIG},
            {markName, mark_}};
}

std::unique_ptr<terminal::PtyChild> PlayOnPty::start(const std::string& program) const {
    // The child object is built before this guard goes out of scope, so its constructor runs
    // inside the scratch folder.
    DirectoryChange change(folder.path());
    return std::make_unique<terminal::PtyChild>((folder.path() / program).string(), environment());
}

std::unique_ptr<terminal::PtyChild> PlayOnPty::startInShell(const std::string& commandLine) const {
    DirectoryChange change(folder.path());
    return std::make_unique<terminal::PtyChild>("/bin/bash", environment(),
                                                std::vector<std::string>{"-c", commandLine});
}

bool PlayOnPty::processLeft() const {
    const std::string entry = std::string(markName) + "=" + mark_;
    for (const auto& process : fs::directory_iterator("/proc")) {
        // Entries that are no process, have just ended or may not be read give empty text and
        // count as no match.
        std::ifstream environ(process.path() / "environ", std::ios::binary);
        std::stringstream text;
        text << environ.rdbuf();
        std::string variables = text.str();
        std::size_t at = 0;
        while (at < variables.size()) {
            std::size_t end = variables.find('\0', at);
            // Compares the whole NUL-separated variable, so a longer value that merely begins with
            // the mark does not match.
            if (variables.compare(at, end - at, entry) == 0) {
                return true;
            }
            at = end == std::string::npos ? variables.size() : end + 1;
        }
    }
    return false;
}

char processState(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
        return 0;
    }
    // The program name stands in parentheses and may itself hold some, so the last one counts: "7
    // (a) b) S 1" gives S.
    return line[line.rfind(')') + 2];
}

bool waitForProcessState(int pid, char state) {
    // 100 looks, 20 ms apart, make about two seconds; state 0 waits for the process to be gone.
    constexpr int looks = 100;
    for (int look = 0; look < looks; ++look) {
        if (processState(pid) == state) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace orvanel::test
