// The dossier written on a full disk and into a folder that refuses writes, by both programs:
// the old dossier stays whole, the error reaches the recovery with its code (write-protected,
// 70, or disk full, 61), the message says so, and once the fault is gone the players go on.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/game/game_scenario.h"
#include "tests/launcher/launcher_harness.h"
#include "tests/reliability/disk_faults.h"

namespace orvanel::test {
namespace {

const ScreenTest menuShown = shows(7, 21, "           Do you want to:");
const ScreenTest diskMessageShown =
    shows(10, 9, "An error has been detected in the Maze Communications System.");
const ScreenTest playerCountAsked = shows(10, 21, "     How many players this session?     ");

struct Fault {
    const char* what;
    FaultKind kind;
};
const Fault faults[] = {
    {"full disk", FaultKind::fullDisk},
    {"read-only folder", FaultKind::readOnlyFolder},
};

// Whether a save left its temporary file beside the dossier.
bool replacementLeft(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(".dossier.")) {
            return true;
        }
    }
    return false;
}

// The game's book and dossier written before the fault is made; the dossier's bytes.
std::string writeFilesBeforeTheFault(GameScenario& scenario) {
    scenario.folder.writeBook(scenario.mazes);
    scenario.folder.writeDossier(scenario.dossier);
    scenario.writeBook = scenario.writeDossier = false;
    return scenario.folder.read("dossier");
}

// The launcher's answers from the title to the choice of a maze, after which it writes the
// dossier.
LauncherAnswers answersUpToTheSave() {
    LauncherAnswers answers;
    answers.spacebar()
        .playerCount(1)
        .markerSpeed(5)
        .scoringMethod(scoring::countPoints)
        .fullSound(true)
        .mazeNumber(3);
    return answers;
}

// Counts the times a screen comes into view.
class Appearances {
  public:
    explicit Appearances(ScreenTest test) : test_(std::move(test)) {}
    // True at the wait where the screen comes into view.
    bool arrived(const sim::SimMachine& machine) {
        bool shown = test_(machine);
        bool arrived = shown && !shown_;
        shown_ = shown;
        count_ += arrived;
        return arrived;
    }
    int count() const { return count_; }

  private:
    ScreenTest test_;
    bool shown_ = false;
    int count_ = 0;
};

// The game: Esc at the ready wait, "(3) Stop playing?" in the menu; the write fails; the
// players go on from where the recovery leads and stop again once the fault is gone.
TEST(DossierWriteFault, TheGameKeepsTheOldDossierAndThePlayersGoOn) {
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        GameScenario scenario;
        scenario.dossier.markerSpeed(1) = 3;
        const std::string before = writeFilesBeforeTheFault(scenario);
        std::unique_ptr<DiskFault> disk = makeFault(fault.kind, scenario.folder.path());
        if (!disk->holds()) {
            GTEST_SKIP() << "this system lets a " << fault.what << " be written";
        }

        Appearances ready(entranceBlinking());
        Appearances menu(menuShown);
        Appearances message(diskMessageShown);
        std::string dossierAtRecovery;
        scenario.watch([&](sim::SimMachine& m) {
            if (message.arrived(m)) {
                dossierAtRecovery = scenario.folder.read("dossier");
                m.pressAt(m.now(), keys::space);
            }
            if (ready.arrived(m)) {
                m.pressAt(m.now(), keys::esc);
            }
            if (menu.arrived(m)) {
                if (menu.count() > 1) {
                    disk->lift();
                }
                m.pressAt(m.now(), keys::typed('3'));
            }
        });

        ScenarioEnd end = scenario.run();
        disk->lift();

        EXPECT_EQ(end.started, "`Orvanel") << "the players could not leave";
        EXPECT_EQ(message.count(), 1);
        EXPECT_EQ(ready.count(), 1) << "the message leads to the menu, not to the maze";
        EXPECT_EQ(dossierAtRecovery, before) << "the old dossier was not kept whole";
        EXPECT_EQ(scenario.folder.readDossier().returnRequest, request::stopPlaying);
        EXPECT_EQ(scenario.folder.readDossier().markerSpeed(1), 3);
        EXPECT_FALSE(replacementLeft(scenario.folder.path()));
    }
}

// The launcher: the hand-off write fails; the recovery leads back to the first question, and
// the players answer again once the fault is gone.
TEST(DossierWriteFault, TheLauncherKeepsTheOldDossierAndThePlayersGoOn) {
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        LauncherHarness harness;
        const std::string before = harness.readFile("dossier");
        std::unique_ptr<DiskFault> disk = makeFault(fault.kind, harness.folder());
        if (!disk->holds()) {
            GTEST_SKIP() << "this system lets a " << fault.what << " be written";
        }
        Appearances question(playerCountAsked);
        Appearances message(diskMessageShown);
        std::string dossierAtRecovery;
        harness.machine.onWait([&](sim::SimMachine& m) {
            if (message.arrived(m)) {
                dossierAtRecovery = harness.readFile("dossier");
            }
            if (question.arrived(m) && question.count() == 2) {
                disk->lift();
            }
        });
        harness.type(answersUpToTheSave()
                         .spacebar()  // the message
                         .playerCount(1)
                         .markerSpeed(4)
                         .scoringMethod(scoring::keepNoScore)
                         .fullSound(false)
                         .mazeNumber(7));

        Ending ending = harness.run();
        disk->lift();

        ASSERT_EQ(ending, Ending::gameStarted) << "the players could not go on";
        EXPECT_EQ(message.count(), 1);
        EXPECT_EQ(question.count(), 2);
        EXPECT_EQ(dossierAtRecovery, before) << "the old dossier was not kept whole";
        EXPECT_EQ(harness.readFile("dossier"), DossierBuilder::shipped()
                                                   .markerSpeeds({4})
                                                   .scoringMethod(scoring::keepNoScore)
                                                   .fullSound(false)
                                                   .mazeNumber(7)
                                                   .bytes());
    }
}

// A disk that stays full: at the message after the broken-off save, Esc leaves without saving,
// in either program, and the dossier is the one from before.
TEST(DossierWriteFault, EscAtTheMessageLeavesEitherProgramWithTheOldDossier) {
    const std::string report = "Left without saving. Run-time error 61: disk full";
    {
        SCOPED_TRACE("game");
        GameScenario scenario;
        const std::string before = writeFilesBeforeTheFault(scenario);
        std::unique_ptr<DiskFault> disk = makeFault(FaultKind::fullDisk, scenario.folder.path());
        if (!disk->holds()) {
            GTEST_SKIP() << "this system lets a full disk be written";
        }
        Appearances ready(entranceBlinking());
        Appearances menu(menuShown);
        Appearances message(diskMessageShown);
        scenario.watch([&](sim::SimMachine& m) {
            if (message.arrived(m)) {
                m.pressAt(m.now(), keys::esc);
            }
            if (ready.arrived(m)) {
                m.pressAt(m.now(), keys::esc);
            }
            if (menu.arrived(m)) {
                m.pressAt(m.now(), keys::typed('3'));
            }
        });
        ScenarioEnd end = scenario.run();
        disk->lift();
        EXPECT_EQ(end.started, "");
        EXPECT_EQ(end.report, report);
        EXPECT_EQ(message.count(), 1);
        EXPECT_EQ(scenario.folder.read("dossier"), before);
        EXPECT_FALSE(replacementLeft(scenario.folder.path()));
    }
    {
        SCOPED_TRACE("launcher");
        LauncherHarness harness;
        const std::string before = harness.readFile("dossier");
        std::unique_ptr<DiskFault> disk = makeFault(FaultKind::fullDisk, harness.folder());
        Appearances message(diskMessageShown);
        harness.machine.onWait([&](sim::SimMachine& m) {
            if (message.arrived(m)) {
                m.pressAt(m.now(), keys::esc);
            }
        });
        harness.type(answersUpToTheSave());
        Ending ending = harness.run();
        disk->lift();
        EXPECT_EQ(ending, Ending::programEnded);
        EXPECT_EQ(harness.exit.report, report);
        EXPECT_EQ(message.count(), 1);
        EXPECT_EQ(harness.readFile("dossier"), before);
        EXPECT_FALSE(replacementLeft(harness.folder()));
    }
}

}  // namespace
}  // namespace orvanel::test
