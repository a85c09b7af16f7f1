/*
 * Opens the result box over a display filled with a byte pattern, checks the window while the box
 * waits, and then checks that the cells underneath came back.
 */
#include "game/result_box.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/sim/sim_machine.h"
#include "console/text_screen.h"

namespace orvanel::test {
namespace {

TEST(ResultBox, ShowsTheMessageInItsWindowAndPutsEveryCellBack) {
    sim::SimMachine machine;
    Console console(machine);
    // A step of 37 is odd, so 256 offsets in a row get 256 different bytes (11, 48, 85 and so on)
    // and a cell put back in the wrong place shows.
    for (int offset = 0; offset < DisplayState::cellBytes; ++offset) {
        console.screen.pokeByte(offset, (offset * 37 + 11) % 256);
    }
    const DisplayState before = machine.display();
    Dossier dossier;
    Standings standings;
    standings.score(3) = 0;
    std::vector<std::string> window;
    machine.onWait([&](sim::SimMachine& m) {
        // Takes the first wait alone; window[0] is row 22, so the frame begins at window[1].
        if (window.empty()) {
            for (int row = 22; row <= 25; ++row) {
                window.push_back(m.rowText(row, 1, 41));
                EXPECT_EQ(m.attribute(row, 41), 128);
            }
            EXPECT_EQ(m.attribute(22, 1), 128);
            EXPECT_EQ(m.attribute(24, 20), 7);
        }
    });

    ResultBox::show(console, dossier, standings, 3, RunOutcome::didNotFinish);

    // Stops here if no wait was seen, before the indexing below.
    ASSERT_EQ(window.size(), 4u);
    EXPECT_EQ(window[1].substr(0, 40), "\xC9" + std::string(38, '\xCD') + "\xBB");
    EXPECT_EQ(window[2].substr(0, 40), "\xBA Player 3 scores           0 points.  \xBA");
    EXPECT_EQ(window[3].substr(0, 40), "\xC8" + std::string(38, '\xCD') + "\xBC");
    EXPECT_EQ(machine.display().cells, before.cells);
}

}  // namespace
}  // namespace orvanel::test
