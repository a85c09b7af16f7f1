// The launcher handing off to a game that is not there: file not found, the disk message, and
// the option questions again from the first one; the dossier is written all the same. (The
// game's side, a missing launcher, is among the game's menu tests.)
#include <gtest/gtest.h>

#include "tests/game/game_scenario.h"
#include "tests/launcher/launcher_harness.h"

namespace orvanel::test {
namespace {

const ScreenTest diskMessageShown =
    shows(10, 9, "An error has been detected in the Maze Communications System.");
const ScreenTest playerCountAsked = shows(10, 21, "     How many players this session?     ");

TEST(MissingProgram, TheLauncherWithoutTheGameAsksTheOptionsAgain) {
    LauncherHarness harness;
    harness.machine.setInstalledPrograms({"`Orvanel"});
    int messages = 0;
    int questions = 0;
    bool asked = false;
    harness.machine.onWait([&](sim::SimMachine& m) {
        messages += diskMessageShown(m) && messages == 0;
        bool question = playerCountAsked(m);
        questions += question && !asked;
        asked = question;
    });
    harness.type(LauncherAnswers()
                     .spacebar()
                     .playerCount(1)
                     .markerSpeed(5)
                     .scoringMethod(scoring::countPoints)
                     .fullSound(true)
                     .mazeNumber(3)
                     .spacebar());  // the message

    ASSERT_EQ(harness.run(), Ending::waitingForKeys);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(questions, 2);
    EXPECT_TRUE(playerCountAsked(harness.machine));
    EXPECT_TRUE(harness.machine.programStarts().empty());
    EXPECT_EQ(harness.readFile("dossier"), DossierBuilder::shipped().mazeNumber(3).bytes());
}

}  // namespace
}  // namespace orvanel::test
