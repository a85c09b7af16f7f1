/*
 * Runs counted delay loops and key waits on simulated time, with key presses scheduled in advance.
 * Both deliver trapped keys to their handlers as the keys arrive, and the handler's result decides
 * whether a loop goes on or ends with a step. The tests compare the simulated clock exactly, so
 * any extra or lost pass shows.
 */
#include "console/pass_clock.h"

#include <gtest/gtest.h>

#include "console/key_codes.h"
#include "console/key_input.h"
#include "console/pass_length.h"
#include "console/play_units.h"
#include "console/run_error.h"
#include "console/sim/sim_machine.h"
#include "console/tone_output.h"

namespace orvanel {
namespace {

constexpr KeyPress downArrow{0, scanCode::down};
constexpr HandlerStep stepCycleStart = 1;

// Members are built in the order declared, and each takes earlier ones as arguments, so this order
// must be kept.
class PassClockTest : public ::testing::Test {
  protected:
    sim::SimMachine machine;
    ErrorState errors;
    ToneOutput tones{machine};
    KeyInput keys{machine, errors, tones};
    PassClock clock{machine, keys};
};

TEST_F(PassClockTest, ALoopWithoutKeysLastsItsPassesAndKeepsUntrappedKeys) {
    machine.pressAt(passLength * 10, "y");
    // The untrapped "y" neither ends the loop nor gets lost: poll still finds it afterwards. Zero
    // passes take no time.
    EXPECT_EQ(clock.countPasses(1000), std::nullopt);
    EXPECT_EQ(machine.now(), passLength * 1000);
    EXPECT_EQ(keys.poll(), "y");
    EXPECT_EQ(clock.countPasses(0), std::nullopt);
    EXPECT_EQ(machine.now(), passLength * 1000);
}

TEST_F(PassClockTest, AHandlerNamingAStepEndsTheLoopWhenTheKeyArrives) {
    keys.setKeyHandler(trapKey::down, [] { return stepCycleStart; });
    keys.trapOn(trapKey::down);
    // Half a pass past the 300th, to show that the loop ends at the moment of the press and not at
    // the next pass boundary.
    Instant pressed = passLength * 300 + passLength / 2;
    machine.pressAt(pressed, downArrow);
    EXPECT_EQ(clock.countPasses(3300), stepCycleStart);
    EXPECT_EQ(machine.now(), pressed);
}

TEST_F(PassClockTest, AHandlerResumingTheLoopTakesNoneOfItsPasses) {
    keys.setKeyHandler(trapKey::down, [&] {
        tones.tone(800, 1);
        tones.tone(800, 1);  // waits for the first: one tick in the handler
        return resumeInterrupted;
    });
    keys.trapOn(trapKey::down);
    machine.pressAt(passLength * 100, downArrow);
    EXPECT_EQ(clock.countPasses(1000), std::nullopt);
    // The 100 passes before the key and the 900 after it are all counted; the handler's tick of 32
    // units comes on top.
    EXPECT_EQ(machine.now(), passLength * 1000 + playUnits(32));
}

TEST_F(PassClockTest, EventsArrivingWhileTheErrorHandlerRunsWaitForIt) {
    keys.setKeyHandler(trapKey::down, [] { return stepCycleStart; });
    keys.trapOn(trapKey::down);
    // Delivery is held back while this is set, so the first count runs its full length. The press
    // stays pending and ends the next count at once, without time passing.
    errors.running = true;
    machine.pressAt(passLength * 10, downArrow);
    EXPECT_EQ(clock.countPasses(100), std::nullopt);
    EXPECT_EQ(machine.now(), passLength * 100);
    errors.running = false;
    EXPECT_EQ(clock.countPasses(100), stepCycleStart);
    EXPECT_EQ(machine.now(), passLength * 100);
}

TEST_F(PassClockTest, WaitingForAKeyDeliversEventsMeanwhile) {
    int deliveries = 0;
    keys.setKeyHandler(trapKey::down, [&] {
        ++deliveries;
        return resumeInterrupted;
    });
    keys.trapOn(trapKey::down);
    machine.pressAt(std::chrono::milliseconds(3), downArrow);
    machine.pressAt(std::chrono::milliseconds(7), "n");
    EXPECT_EQ(clock.waitForKey(), "n");
    EXPECT_EQ(machine.now(), std::chrono::milliseconds(7));
    // The trapped arrow reaches its handler at 3 ms without ending the wait, and the wait then
    // goes on to the untrapped "n".
    EXPECT_EQ(deliveries, 1);
    EXPECT_THROW(clock.waitForKey(), sim::OutOfScript);  // no key will ever come
}

}  // namespace
}  // namespace orvanel
