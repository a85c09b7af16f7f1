// Every data file of each program missing, empty, cut short or full of random bytes: the program
// recovers as its error handler says (the disk message for the diskette errors, none for the
// others) and reaches a point where the players can go on, never crashing or hanging.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "tests/game/game_scenario.h"
#include "tests/launcher/launcher_harness.h"

namespace orvanel::test {
namespace {

namespace fs = std::filesystem;

const ScreenTest menuShown = shows(7, 21, "           Do you want to:");
const ScreenTest diskMessageShown =
    shows(10, 9, "An error has been detected in the Maze Communications System.");
const ScreenTest playerCountAsked = shows(10, 21, "     How many players this session?     ");
const ScreenTest titleShown = shows(20, 25, "Serial Number ");

constexpr int randomFilesEach = 10;

enum class Damage { missing, empty, cutShort, randomBytes };

const char* damageName(Damage damage) {
    switch (damage) {
        case Damage::missing:
            return "missing";
        case Damage::empty:
            return "empty";
        case Damage::cutShort:
            return "cut short";
        case Damage::randomBytes:
            return "random bytes";
    }
    return "";
}

// Cut short: the first cutAt bytes kept. Random: as many random bytes as the file had.
void damageFile(const fs::path& file, Damage damage, std::uintmax_t cutAt, unsigned seed) {
    switch (damage) {
        case Damage::missing:
            fs::remove(file);
            break;
        case Damage::empty:
            fs::resize_file(file, 0);
            break;
        case Damage::cutShort:
            fs::resize_file(file, cutAt);
            break;
        case Damage::randomBytes: {
            std::mt19937 bytes(seed);
            std::string noise(fs::file_size(file), '\0');
            for (char& byte : noise) {
                byte = static_cast<char>(bytes());
            }
            std::ofstream(file, std::ios::binary | std::ios::trunc) << noise;
            break;
        }
    }
}

struct Case {
    const char* file;
    Damage damage;
    std::uintmax_t cutAt;
    // Whether the disk message comes; none: it may or may not (random bytes may look right).
    std::optional<bool> messageShown;
    // For the game: whether the players reach the ready wait of a turn before the menu.
    bool playReached = false;
};

// Every case once, random bytes with several seeds.
template <typename Check>
void forEachTrial(std::initializer_list<Case> cases, Check check) {
    for (const Case& c : cases) {
        int seeds = c.damage == Damage::randomBytes ? randomFilesEach : 1;
        for (int seed = 1; seed <= seeds; ++seed) {
            SCOPED_TRACE(std::string(c.file) + " " + damageName(c.damage) + " " +
                         std::to_string(seed));
            check(c, static_cast<unsigned>(seed));
        }
    }
}

// The game: the player presses the Spacebar at the disk message and Esc at the ready wait, and
// leaves by "(3) Stop playing?" at the menu.
TEST(DamagedDataFiles, TheGameRecoversAndThePlayersCanLeave) {
    // "tome" is cut in the middle of maze 1, whose records come first.
    constexpr std::uintmax_t bookCut = 253;
    constexpr std::uintmax_t dossierCut = 150;
    forEachTrial(
        {
            {"dossier", Damage::missing, 0, true},
            {"dossier", Damage::empty, 0, true},
            {"dossier", Damage::cutShort, dossierCut, true},
            {"dossier", Damage::randomBytes, 0, true},
            {"tome", Damage::missing, 0, true},
            // A maze the book cannot give whole is input past end: the message, then the menu.
            {"tome", Damage::empty, 0, true},
            {"tome", Damage::cutShort, bookCut, true},
            {"tome", Damage::randomBytes, 0, true},
        },
        [](const Case& c, unsigned seed) {
            GameScenario scenario;
            scenario.folder.writeBook(scenario.mazes);
            scenario.folder.writeDossier(scenario.dossier);
            scenario.writeBook = scenario.writeDossier = false;
            damageFile(scenario.folder.path() / c.file, c.damage, c.cutAt, seed);
            int messages = 0;
            bool readyBeforeMenu = false;
            bool menuSeen = false;
            scenario.watch([&](sim::SimMachine& m) {
                if (diskMessageShown(m) && messages == 0) {
                    ++messages;
                    m.pressAt(m.now(), keys::space);
                }
                if (entranceBlinking()(m) && !m.keysPending()) {
                    readyBeforeMenu = readyBeforeMenu || !menuSeen;
                    m.pressAt(m.now(), keys::esc);
                }
                if (menuShown(m) && !menuSeen) {
                    menuSeen = true;
                    m.pressAt(m.now(), keys::typed('3'));
                }
            });

            ScenarioEnd end = scenario.run();

            EXPECT_EQ(end.started, "`Orvanel") << "stuck: " << end.stuck;
            EXPECT_EQ(messages, *c.messageShown ? 1 : 0);
            EXPECT_EQ(readyBeforeMenu, c.playReached);
        });
}

// The launcher: the player presses the Spacebar at the title screen and at the disk message;
// the launcher reaches its first question inside the dialog frame.
TEST(DamagedDataFiles, TheLauncherRecoversAndReachesItsDialogs) {
    constexpr std::uintmax_t pictureCut = 2000;
    constexpr std::uintmax_t tableCut = 900;
    constexpr std::uintmax_t dossierCut = 150;
    forEachTrial(
        {
            {"logo.BAS", Damage::missing, 0, true},
            {"logo.BAS", Damage::empty, 0, true},
            {"logo.BAS", Damage::cutShort, pictureCut, true},
            {"logo.BAS", Damage::randomBytes, 0, std::nullopt},
            {"titles", Damage::missing, 0, false},
            {"titles", Damage::empty, 0, false},
            {"titles", Damage::cutShort, tableCut, false},
            {"titles", Damage::randomBytes, 0, false},
            {"dossier", Damage::missing, 0, true},
            {"dossier", Damage::empty, 0, true},
            {"dossier", Damage::cutShort, dossierCut, true},
            {"dossier", Damage::randomBytes, 0, true},
        },
        [](const Case& c, unsigned seed) {
            LauncherHarness harness;
            damageFile(harness.folder() / c.file, c.damage, c.cutAt, seed);
            harness.machine.setTimeLimit(std::chrono::hours(1));
            int messages = 0;
            bool titleSeen = false;
            harness.machine.onWait([&](sim::SimMachine& m) {
                if (diskMessageShown(m) && messages == 0) {
                    ++messages;
                    m.pressAt(m.now(), keys::space);
                }
                if (titleShown(m) && !titleSeen) {
                    titleSeen = true;
                    m.pressAt(m.now(), keys::space);
                }
            });

            Ending ending = harness.run();

            ASSERT_EQ(ending, Ending::waitingForKeys);
            EXPECT_LT(harness.machine.now(), std::chrono::hours(1)) << "stuck";
            EXPECT_TRUE(playerCountAsked(harness.machine));
            EXPECT_EQ(harness.machine.character(7, 20), 201) << "the dialog frame";
            if (c.messageShown) {
                EXPECT_EQ(messages, *c.messageShown ? 1 : 0);
            }
        });
}

}  // namespace
}  // namespace orvanel::test
