/*
 * Turns a scripted launcher session into an Ending and then lets a test look at what it left
 * behind. Files are put in the folder and keys queued on the machine first; run() then builds the
 * launcher over both and tells the outcome from the exception that stops it. Screen, speaker log
 * and files can still be read afterwards.
 */
#include "tests/launcher/launcher_harness.h"

#include <algorithm>

#include "launcher/launcher.h"

namespace orvanel::test {

namespace {

// The error tune's notes C, A and F of octave 3, as speaker divisors.
constexpr std::uint16_t errorTuneDivisors[] = {1193180 / 523, 1193180 / 880, 1193180 / 699};

void copyFrom(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

// Gives each test a complete play folder; a test that needs another dossier overwrites this one
// before run().
LauncherHarness::LauncherHarness() {
    copyFrom(ORVANEL_TITLE_PICTURE, folder() / "logo.BAS");
    copyFrom(ORVANEL_TITLE_TABLE, folder() / "titles");
    copyFrom(shippedDossierPath(), folder() / "dossier");
}

// Defined here because the header only declares Launcher, and destroying the unique_ptr needs the
// complete type.
LauncherHarness::~LauncherHarness() = default;

void LauncherHarness::type(std::string_view keys) {
    for (char key : keys) {
        // The key is scheduled for a virtual time and not delivered now, so typing has to come
        // before run().
        machine.pressAt(nextKey_, KeyPress{static_cast<std::uint8_t>(key), 0});
        ++nextKey_;
    }
}

void LauncherHarness::typeExtended(std::uint8_t scanCode) {
    // An extended key has character 0 and is told apart by its scan code.
    machine.pressAt(nextKey_, KeyPress{0, scanCode});
    ++nextKey_;
}

Ending LauncherHarness::run() {
    launcher_ = std::make_unique<Launcher>(machine, folder());
    try {
        launcher_->run();
    } catch (const sim::ProgramExit& ended) {
        // Kept for the test to inspect; the other two ways out leave exit as it was.
        exit = ended;
        return ended.kind == sim::ProgramExit::Kind::started ? Ending::gameStarted
                                                             : Ending::programEnded;
    } catch (const sim::OutOfScript&) {
        // The launcher wanted input after the last scripted key, so the screen still shows what it
        // is waiting for.
        return Ending::waitingForKeys;
    }
    return Ending::programEnded;
}

void LauncherHarness::writeFile(std::string_view name, std::string_view bytes) const {
    folder_.write(name, bytes);
}

void LauncherHarness::removeFile(std::string_view name) const {
    std::filesystem::remove(folder() / std::string(name));
}

void LauncherHarness::makeFolder(std::string_view name) const {
    std::filesystem::create_directory(folder() / std::string(name));
}

std::string LauncherHarness::readFile(std::string_view name) const {
    return folder_.read(name);
}

std::vector<std::string> LauncherHarness::dossierLines() const {
    return dossierLinesOf(readFile("dossier"));
}

std::string LauncherHarness::dossierFirstLine() const {
    auto lines = dossierLines();
    return lines.empty() ? std::string() : lines.front();
}

std::string LauncherHarness::textAt(int row, int column, int length) const {
    // rowText includes its last column, hence the - 1: 40 characters from column 21 end at column
    // 60.
    return machine.rowText(row, column, column + length - 1);
}

bool LauncherHarness::errorTuneSounded() const {
    std::vector<std::uint16_t> tones;
    for (const auto& change : machine.speakerLog()) {
        // Silences have no divisor and are dropped, so pauses between the notes do not break the
        // sequence.
        if (change.divisor) {
            tones.push_back(*change.divisor);
        }
    }
    // The three divisors must stand next to each other and in order; other tones may come before
    // or after them.
    return std::search(tones.begin(), tones.end(), std::begin(errorTuneDivisors),
                       std::end(errorTuneDivisors)) != tones.end();
}

}  // namespace orvanel::test
