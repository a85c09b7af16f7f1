// The in-game menu, the hand-over to the launcher and the way the disk error recovery leads back
// to the menu.
#include <gtest/gtest.h>

#include <cerrno>

#include "game/game.h"
#include "tests/game/game_scenario.h"
#include "tests/support/dossier_builder.h"

namespace orvanel::test {
namespace {

constexpr const char* launcher = "`Orvanel";
const ScreenTest menuShown = shows(7, 21, "           Do you want to:");
const ScreenTest diskMessageShown =
    shows(10, 9, "An error has been detected in the Maze Communications System.");

class MenuChoice : public testing::TestWithParam<int> {};

// Runs once with 2 and once with 3: Esc at the entrance opens the menu, the digit picks the entry,
// and the run must end in the start of the launcher with the choice left for it in the dossier.
TEST_P(MenuChoice, ChangingOptionsOrStoppingWritesTheRequestAndStartsTheLauncher) {
    const int choice = GetParam();
    GameScenario scenario;
    scenario.when(entranceBlinking(), {keys::esc});
    scenario.when(menuShown, {keys::typed(static_cast<char>('0' + choice))});

    ScenarioEnd end = scenario.run();

    EXPECT_EQ(end.started, launcher);
    const std::int16_t request = choice == 2 ? request::changeOptions : request::stopPlaying;
    // Compared byte for byte, so nothing but the request may differ from a default dossier with
    // full sound off, which is what the scenario's constructor set up.
    EXPECT_EQ(scenario.folder.read("dossier"),
              DossierBuilder().fullSound(false).returnRequest(request).bytes());
    // Only the four bright blocks at the corners of rows 2 and 24 are left on the screen.
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            bool mark = (row == 2 || row == 24) && (column == 1 || column == 80);
            // Both character and attribute are checked on all 2000 cells, so a remnant of the maze
            // or the menu fails even when it is a blank in another colour.
            EXPECT_EQ(scenario.machine.character(row, column), mark ? 219 : ' ');
            EXPECT_EQ(scenario.machine.attribute(row, column), mark ? 15 : 7);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OptionsAndStop, MenuChoice, testing::Values(2, 3), [](const auto& info) {
    return info.param == 2 ? "ChangeAllOptions" : "StopPlaying";
});

// Player 1 falls on maze 1, player 2 opens the menu and picks maze 12, and the turn then goes back
// to player 1, who falls again before player 2 stops the game.
TEST(GameMenu, ChangingMazesLoadsTheNewMazeForTheFirstPlayer) {
    GameScenario scenario;
    scenario.dossier.playerCount = 2;
    unbeatableHighScores(scenario.dossier);
    scenario.mazes[1] = shortFallMaze();
    scenario.mazes[12] = shortFallMaze();
    std::vector<std::string> messages;
    bool boxShown = false;
    scenario.when(entranceBlinking(), {keys::down});
    // The second player's turn on maze 1: the menu, a maze change to 12.
    scenario.when(entranceBlinking(), {keys::esc});
    scenario.when(menuShown, {keys::typed('1')});
    scenario.when(shows(10, 21, "     What maze do you want to run?"),
                  {keys::typed('1'), keys::typed('2'), keys::enter});
    // Level 2 has scores, so its Hall of Fame comes first.
    scenario.when(shows(20, 23, "(Press Spacebar to continue play.)"), {keys::space});
    scenario.when(entranceBlinking(), {keys::down});
    scenario.when(entranceBlinking(), {keys::esc});
    scenario.when(menuShown, {keys::typed('3')});
    scenario.watch([&](sim::SimMachine& m) {
        bool box = m.character(23, 1) == 0xC9;
        // Acts only on the change from no box to box, so a box that stays over several waits adds
        // one entry. Columns 2 to 10 hold nine characters, just enough for a blank and the
        // player's name with its digit.
        if (box && !boxShown) {
            messages.push_back(m.rowText(24, 2, 10));
        }
        boxShown = box;
    });

    ScenarioEnd end = scenario.run();

    EXPECT_EQ(end.started, launcher);
    // Two boxes, both for player 1, show that player 2 did not run: a turn order kept across the
    // maze change would give Player 2 as the second entry.
    EXPECT_EQ(messages, (std::vector<std::string>{" Player 1", " Player 1"}));
    EXPECT_EQ(scenario.folder.readDossier().mazeNumber, 12);
}

TEST(GameMenu, AWrongKeyIsShownWithTheErrorTuneAndTheMenuComesBack) {
    GameScenario scenario;
    bool keyShown = false;
    scenario.when(entranceBlinking(), {keys::esc});
    // Esc, Enter, Backspace and the arrows do nothing in the menu; "4" is wrong.
    scenario.when(menuShown,
                  {keys::esc, keys::enter, keys::typed('\b'), keys::up, keys::typed('4')});
    scenario.when(shows(15, 40, " "), {keys::typed('3')});
    scenario.watch([&](sim::SimMachine& m) { keyShown |= m.character(15, 40) == '4'; });

    ScenarioEnd end = scenario.run();

    EXPECT_EQ(end.started, launcher);
    EXPECT_TRUE(keyShown);
    std::vector<std::uint16_t> notes;
    for (const auto& change : scenario.machine.speakerLog()) {
        if (change.divisor) {
            notes.push_back(*change.divisor);
        }
    }
    // Integer division gives the divisors 2281, 1355 and 1706. The list holds every tone of the
    // run, so a sound for Esc, Enter, Backspace or the up arrow would make it longer.
    EXPECT_EQ(notes, (std::vector<std::uint16_t>{1193180 / 523, 1193180 / 880, 1193180 / 699}));
}

TEST(GameMenu, EscInTheMazeChoiceBringsTheMenuBackWithTheMazeUnchanged) {
    GameScenario scenario;
    int menus = 0;
    bool wasMenu = false;
    scenario.when(entranceBlinking(), {keys::esc});
    scenario.when(menuShown, {keys::typed('1')});
    // The 4 is typed before Esc, so the check for maze 1 at the end shows that a number begun and
    // then left is dropped.
    scenario.when(shows(10, 21, "     What maze do you want to run?"),
                  {keys::typed('4'), keys::esc});
    scenario.when(menuShown, {keys::typed('3')});
    scenario.watch([&](sim::SimMachine& m) {
        if (menuShown(m) && !wasMenu) {
            ++menus;
        }
        wasMenu = menuShown(m);
    });

    ScenarioEnd end = scenario.run();

    EXPECT_EQ(end.started, launcher);
    EXPECT_EQ(menus, 2);
    EXPECT_EQ(scenario.folder.readDossier().mazeNumber, 1);
}

TEST(DiskErrorRecovery, AMissingDossierShowsTheMessageAndThenTheMenu) {
    GameScenario scenario;
    scenario.writeDossier = false;
    bool menuAfterMessage = false;
    scenario.when(diskMessageShown, {keys::typed('x'), keys::space});
    scenario.when(menuShown, {keys::typed('3')});
    scenario.watch([&](sim::SimMachine& m) { menuAfterMessage |= menuShown(m); });

    ScenarioEnd end = scenario.run();

    EXPECT_TRUE(menuAfterMessage);
    EXPECT_EQ(end.started, launcher);
    // Full sound off was set only in scenario.dossier, which is not written here, so the file that
    // the menu choice creates has the game's own defaults.
    EXPECT_EQ(scenario.folder.read("dossier"),
              DossierBuilder().returnRequest(request::stopPlaying).bytes())
        << "a fresh game's defaults, full sound on";
}

// A read the disk breaks off (a device error, no free file handle, a refused open) is no empty
// dossier: after the message it is read again, and the scores it holds are saved, not defaults.
TEST(DiskErrorRecovery, ADossierReadThatFailsIsReadAgainAfterTheMessage) {
    // Each error gets a new scenario with its own folder and reactions. Had the game gone on with
    // defaults, rank 1 of level 1 would be saved as 0 and not as 4500.
    for (int errnoValue : {EIO, EMFILE, ENFILE, EACCES}) {
        GameScenario scenario;
        scenario.dossier.highScores(1, 1) = 4500;
        scenario.dossier.initials(1, 1) = "AB";
        scenario.machine.failOpens("dossier", errnoValue, 1);
        scenario.when(diskMessageShown, {keys::space});
        // After a second read that succeeds the game goes on to the entrance, so Esc is needed to
        // reach the menu; with the dossier missing, the message leads straight there.
        scenario.when(entranceBlinking(), {keys::esc});
        scenario.when(menuShown, {keys::typed('3')});

        ScenarioEnd end = scenario.run();

        EXPECT_EQ(end.started, launcher) << errnoValue;
        Dossier saved = scenario.folder.readDossier();
        EXPECT_EQ(saved.highScores(1, 1), 4500) << errnoValue;
        EXPECT_EQ(saved.initials(1, 1), "AB") << errnoValue;
    }
}

TEST(DiskErrorRecovery, AMissingMazeBookShowsTheMessageAndThenTheMenu) {
    GameScenario scenario;
    scenario.writeBook = false;
    bool messageShown = false;
    scenario.when(diskMessageShown, {keys::space});
    scenario.when(menuShown, {keys::typed('3')});
    scenario.watch([&](sim::SimMachine& m) { messageShown |= diskMessageShown(m); });

    ScenarioEnd end = scenario.run();

    EXPECT_TRUE(messageShown);
    EXPECT_EQ(end.started, launcher);
    EXPECT_FALSE(std::filesystem::exists(scenario.folder.path() / "tome"));
}

TEST(DiskErrorRecovery, AFailedDossierWriteLeavesTheOldFileAndBringsTheMenuBack) {
    GameScenario scenario;
    scenario.dossier.markerSpeed(1) = 3;
    // run() would use the scenario's own machine and not the one whose flushes fail, so the files
    // are written here as run() would write them.
    scenario.folder.writeBook(scenario.mazes);
    scenario.folder.writeDossier(scenario.dossier);
    const std::string before = scenario.folder.read("dossier");
    sim::SimMachine machine;
    machine.setFlushesFail(true);
    int menus = 0;
    bool messageShown = false;
    bool wasMenu = false;
    machine.setTimeLimit(std::chrono::hours(1));
    machine.onWait([&](sim::SimMachine& m) {
        bool menu = menuShown(m);
        if (menu && !wasMenu) {
            ++menus;
            // Only the first menu gets a key. The second finds none, and that wait ends the game
            // with the OutOfScript expected below.
            if (menus == 1) {
                m.pressAt(m.now(), keys::typed('3'));
            }
        }
        wasMenu = menu;
        // The test on menus keeps Esc from being pressed again once the menu was up, and
        // keysPending() keeps it from piling up while one is still unread.
        if (entranceBlinking()(m) && menus == 0 && !m.keysPending()) {
            m.pressAt(m.now(), keys::esc);
        }
        if (diskMessageShown(m) && !messageShown) {
            messageShown = true;
            m.pressAt(m.now(), keys::space);
        }
    });

    EXPECT_THROW(Game(machine, scenario.folder.path()).run(), sim::OutOfScript);

    EXPECT_TRUE(messageShown);
    EXPECT_EQ(menus, 2) << "the menu again after the message";
    EXPECT_EQ(scenario.folder.read("dossier"), before);
    // The launcher must not start after a failed write, since it would find the old dossier
    // without the request.
    EXPECT_TRUE(machine.programStarts().empty());
}

TEST(DiskErrorRecovery, AMissingLauncherShowsTheMessageAndThenTheMenu) {
    GameScenario scenario;
    // The launcher is not among the installed programs, so its start fails after the dossier has
    // been written.
    scenario.machine.setInstalledPrograms({"game"});
    int menus = 0;
    scenario.when(entranceBlinking(), {keys::esc});
    scenario.when(menuShown, {keys::typed('2')});
    scenario.when(diskMessageShown, {keys::space});
    bool wasMenu = false;
    scenario.watch([&](sim::SimMachine& m) {
        if (menuShown(m) && !wasMenu) {
            ++menus;
        }
        wasMenu = menuShown(m);
    });

    ScenarioEnd end = scenario.run();

    EXPECT_TRUE(end.outOfScript);
    EXPECT_EQ(menus, 2);
    EXPECT_TRUE(scenario.machine.programStarts().empty());
    EXPECT_EQ(scenario.folder.readDossier().returnRequest, 1) << "written before the start";
}

}  // namespace
}  // namespace orvanel::test
