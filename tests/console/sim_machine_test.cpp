/*
 * Checks the simulated machine by scripting keys, waits and speaker changes and reading back its
 * clock, key queue and logs. Simulated time moves on through waitUntil, so no test waits in real
 * time. Each test builds its own machine, and no state passes from one to the next.
 */
#include "console/sim/sim_machine.h"

#include <gtest/gtest.h>

#include "console/key_codes.h"

namespace orvanel::sim {
namespace {

using std::chrono::milliseconds;

TEST(SimMachine, KeysArriveAtTheirInstantAndWaitsStopThere) {
    SimMachine machine;
    machine.pressAt(milliseconds(50), KeyPress{0, scanCode::down});
    EXPECT_FALSE(machine.takeKey());
    // The wait asks for 200 ms but ends at 50 ms, where the key arrives; the key still has to be
    // taken.
    machine.waitUntil(milliseconds(200));
    EXPECT_EQ(machine.now(), milliseconds(50));
    EXPECT_EQ(machine.takeKey(), (KeyPress{0, scanCode::down}));
    EXPECT_FALSE(machine.takeKey());
    machine.waitUntil(milliseconds(200));
    EXPECT_EQ(machine.now(), milliseconds(200));
}

TEST(SimMachine, WaitingForAKeyThatNeverComesEndsTheScenario) {
    SimMachine machine;
    // With no key scripted, a wait without end throws instead of hanging the test.
    EXPECT_THROW(machine.waitUntil(Instant::max()), OutOfScript);
    machine.setTimeLimit(milliseconds(10));
    EXPECT_THROW(machine.waitUntil(milliseconds(20)), OutOfScript);
}

TEST(SimMachine, AnObserverCanAnswerAWait) {
    SimMachine machine;
    machine.onWait([](SimMachine& m) {
        // Adding a key only when none is pending keeps the queue at one, however often the
        // observer runs.
        if (!m.keysPending())
            m.pressAt(m.now(), " ");
    });
    machine.waitUntil(Instant::max());
    EXPECT_EQ(machine.takeKey(), (KeyPress{' ', 0}));
}

TEST(SimMachine, TimeOfDayRunsFromItsStartAndWrapsAtMidnight) {
    SimMachine machine;
    machine.setTimeOfDay({23, 59, 59, 70});
    TimeOfDay start = machine.timeOfDay();
    EXPECT_EQ(start.hours, 23);
    EXPECT_EQ(start.hundredths, 70);
    // 70 + 40 hundredths make 110, so the carry runs through seconds, minutes and hours and leaves
    // 10.
    machine.waitUntil(milliseconds(400));
    TimeOfDay later = machine.timeOfDay();
    EXPECT_EQ(later.hours, 0);
    EXPECT_EQ(later.minutes, 0);
    EXPECT_EQ(later.seconds, 0);
    EXPECT_EQ(later.hundredths, 10);
}

TEST(SimMachine, ProgramStartsAreRecordedAndHandBackControl) {
    SimMachine machine;
    EXPECT_TRUE(machine.programExists("game"));
    EXPECT_FALSE(machine.programExists("other"));
    try {
        machine.startProgram("`Orvanel");
        // Reached only if startProgram returns; it has to leave by throwing.
        FAIL() << "startProgram returned";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.kind, ProgramExit::Kind::started);
        EXPECT_EQ(exit.program, "`Orvanel");
    }
    ASSERT_EQ(machine.programStarts().size(), 1u);
}

TEST(SimMachine, TheSpeakerLogKeepsEveryChangeInOrder) {
    SimMachine machine;
    machine.soundSquareWave(1491, milliseconds(1));
    machine.silenceSpeaker(milliseconds(5));
    ASSERT_EQ(machine.speakerLog().size(), 2u);
    EXPECT_EQ(machine.speakerLog()[0], (SpeakerChange{milliseconds(1), 1491}));
    EXPECT_EQ(machine.speakerLog()[1], (SpeakerChange{milliseconds(5), std::nullopt}));
}

}  // namespace
}  // namespace orvanel::sim
