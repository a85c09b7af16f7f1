/*
 * Exercises KeyInput on a simulated machine whose clock and key presses the tests set. A press
 * that has arrived takes one of two paths: to the buffer that poll reads, or, if its key is
 * trapped, to a pending event. An event is due once its key is On and has a handler and no error
 * handler is running; dispatchPending then runs the key's handler, with the key Stopped meanwhile.
 * Each press is judged by the trap state at its arrival, not at the time it is read. The last
 * tests follow the break character, which also silences the ToneOutput given to KeyInput.
 */
#include "console/key_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/key_codes.h"
#include "console/run_error.h"
#include "console/sim/sim_machine.h"
#include "console/tone_output.h"
#include "tests/console/speaker_timeline.h"

namespace orvanel {
namespace {

using std::chrono::milliseconds;

constexpr KeyPress upArrow{0, scanCode::up};
constexpr KeyPress leftArrow{0, scanCode::left};
constexpr KeyPress downArrow{0, scanCode::down};

class KeyInputTest : public ::testing::Test {
  protected:
    // Presses a key now and lets it arrive, as the keyboard would between two steps.
    void press(KeyPress key) {
        machine.pressAt(machine.now(), key);
        keys.takeArrivals();
    }
    // Binds a handler to a key that records its deliveries and resumes the interrupted step.
    void bindRecorder(int key) {
        // The key is captured by value because the handler is called after this function has
        // returned.
        keys.setKeyHandler(key, [this, key] {
            delivered.push_back(key);
            return resumeInterrupted;
        });
    }
    // Delivers every due event, as the steps of the program would.
    void runSteps() {
        // The step that dispatchPending returns is dropped, so this suits handlers that resume the
        // interrupted step. It finishes only if the handlers stop causing new events.
        while (keys.eventsDue()) {
            keys.dispatchPending();
        }
    }

    sim::SimMachine machine;
    ErrorState errors;
    ToneOutput tones{machine};
    KeyInput keys{machine, errors, tones};
    std::vector<int> delivered;
};

TEST_F(KeyInputTest, PollGivesKeysInOrderAndAFullBufferLosesFurtherKeys) {
    EXPECT_EQ(keys.poll(), "");
    machine.pressAt(Instant{0}, "ab");
    machine.pressAt(Instant{0}, downArrow);
    EXPECT_EQ(keys.poll(), "a");
    EXPECT_EQ(keys.poll(), "b");
    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end.
    EXPECT_EQ(keys.poll(), std::string("\0P", 2));
    EXPECT_EQ(keys.poll(), "");

    // Twenty letters arrive and the first fifteen, a to o, are kept; a full buffer loses the
    // newest keys, not the oldest.
    machine.pressAt(Instant{0}, "abcdefghijklmnopqrst");
    std::string kept;
    for (std::string key = keys.poll(); !key.empty(); key = keys.poll()) {
        kept += key;
    }
    EXPECT_EQ(kept, "abcdefghijklmno");

    machine.pressAt(Instant{0}, "xyz");
    keys.flush();
    EXPECT_EQ(keys.poll(), "");
}

TEST_F(KeyInputTest, ATrappedKeyBecomesAnEventAndAnUntrappedOneReachesThePoll) {
    struct Case {
        KeyPress press;
        int key;
        std::string polled;  // with the key Off
    };
    const Case cases[] = {
        {downArrow, trapKey::down, std::string("\0P", 2)},
        {upArrow, trapKey::up, std::string("\0H", 2)},
        {KeyPress{'8', 72}, trapKey::up, std::string("\0H", 2)},  // keypad 8, number lock on
        {KeyPress{0, 59}, 1, std::string("\0;", 2)},              // F1
        // a terminal's keypad with Num Lock on: plain digits, which steer only when trapped
        {KeyPress{'8', 0}, trapKey::up, "8"},
        {KeyPress{'4', 0}, trapKey::left, "4"},
        {KeyPress{'6', 0}, trapKey::right, "6"},
        {KeyPress{'2', 0}, trapKey::down, "2"},
    };
    for (const Case& c : cases) {
        delivered.clear();
        bindRecorder(c.key);
        keys.trapOn(c.key);
        press(c.press);
        EXPECT_EQ(keys.poll(), "");
        runSteps();
        EXPECT_EQ(delivered, std::vector<int>{c.key});

        keys.trapOff(c.key);
        press(c.press);
        EXPECT_EQ(keys.poll(), c.polled);
        runSteps();
        EXPECT_EQ(delivered, std::vector<int>{c.key});
    }
}

TEST_F(KeyInputTest, ADigitStaysADigitUnlessItsOwnCursorKeyIsTrapped) {
    bindRecorder(trapKey::up);
    keys.trapOn(trapKey::up);
    // A plain 2 steers down in the test above, but down is Off here, so it stays typed text; the
    // other digits have no trapped key either.
    for (const char* typed : {"5", "2", "0", "9"}) {
        press(KeyPress{static_cast<std::uint8_t>(typed[0]), 0});
        EXPECT_EQ(keys.poll(), typed);
    }
    press(KeyPress{'8', 9});  // a digit the keyboard says is the top row's
    EXPECT_EQ(keys.poll(), "8");
    runSteps();
    EXPECT_TRUE(delivered.empty());
}

TEST_F(KeyInputTest, RepeatsWhileTheHandlerRunsGiveExactlyOneMoreDelivery) {
    int runs = 0;
    keys.setKeyHandler(trapKey::down, [&] {
        // The five presses arrive while the key is Stopped and collapse into one remembered event.
        // The two presses before the dispatch also count as one, so the handler runs twice in all.
        if (++runs == 1) {
            for (int repeat = 0; repeat < 5; ++repeat) {
                press(downArrow);
            }
        }
        return resumeInterrupted;
    });
    keys.trapOn(trapKey::down);
    press(downArrow);
    press(downArrow);  // absorbed: the key already has a pending event
    keys.dispatchPending();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(keys.trapState(trapKey::down), TrapState::on);
    runSteps();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(keys.poll(), "");
}

TEST_F(KeyInputTest, AHandlerThatTurnsItsKeyOffLeavesItOff) {
    keys.setKeyHandler(trapKey::left, [&] {
        // Off set inside the handler must outlast it: the end of a handler turns a Stopped key
        // back On, but not one that is Off.
        keys.trapOff(trapKey::left);
        press(leftArrow);  // untrapped now: goes to the buffer
        return resumeInterrupted;
    });
    keys.trapOn(trapKey::left);
    press(leftArrow);
    runSteps();
    EXPECT_EQ(keys.trapState(trapKey::left), TrapState::off);
    EXPECT_FALSE(keys.eventsDue());
    EXPECT_EQ(keys.poll(), std::string("\0K", 2));
}

TEST_F(KeyInputTest, APressMeetsTheTrapStateOfTheMomentItArrived) {
    bindRecorder(trapKey::down);
    keys.trapOn(trapKey::down);
    machine.pressAt(machine.now(), downArrow);  // arrived, not yet taken in
    // trapOff has to take in the waiting press before it changes the state, or that press would
    // count as untrapped and reach the buffer too. trapOn does the same below, so the second press
    // is buffered and not trapped.
    keys.trapOff(trapKey::down);
    machine.pressAt(machine.now(), downArrow);
    keys.trapOn(trapKey::down);
    EXPECT_EQ(keys.poll(), std::string("\0P", 2));
    runSteps();
    EXPECT_TRUE(delivered.empty());  // the first was trapped, then dropped by trapOff
}

TEST_F(KeyInputTest, TurningAKeyOffDropsItsDueOrRememberedEvent) {
    bindRecorder(trapKey::up);
    keys.trapOn(trapKey::up);
    press(upArrow);
    keys.trapOff(trapKey::up);
    // The key is turned On again so that an event merely held back by Off would show up as a
    // delivery.
    keys.trapOn(trapKey::up);
    runSteps();

    // While its handler runs the key is Stopped: a press is remembered, and Off forgets it.
    keys.setKeyHandler(trapKey::up, [this] {
        press(upArrow);
        keys.trapOff(trapKey::up);
        delivered.push_back(trapKey::up);
        return resumeInterrupted;
    });
    press(upArrow);
    runSteps();
    keys.trapOn(trapKey::up);
    runSteps();
    EXPECT_EQ(delivered, std::vector<int>{trapKey::up});
    EXPECT_EQ(keys.poll(), "");
}

TEST_F(KeyInputTest, AKeyIsStoppedWhileItsHandlerRunsAndRemembersItsPressUntilItIsOnAgain) {
    std::vector<TrapState> statesSeen;
    keys.setKeyHandler(trapKey::up, [this, &statesSeen] {
        statesSeen.push_back(keys.trapState(trapKey::up));
        // True for the first run only, as delivered is filled below; otherwise each run would
        // press up again and runSteps would never finish.
        if (delivered.empty()) {
            press(upArrow);
            press(leftArrow);
        }
        delivered.push_back(trapKey::up);
        return resumeInterrupted;
    });
    bindRecorder(trapKey::left);
    keys.trapOn(trapKey::all);
    press(upArrow);
    runSteps();
    // Left was due at once; up, remembered, became due when its handler ended and it was On.
    EXPECT_EQ(delivered, (std::vector<int>{trapKey::up, trapKey::left, trapKey::up}));
    EXPECT_EQ(statesSeen, (std::vector<TrapState>{TrapState::stopped, TrapState::stopped}));
    EXPECT_EQ(keys.trapState(trapKey::up), TrapState::on);
    EXPECT_EQ(keys.poll(), "");
}

TEST_F(KeyInputTest, EventsAreDeliveredInTheOrderTheyBecameDue) {
    keys.trapOn(trapKey::all);
    bindRecorder(trapKey::right);
    press(upArrow);  // no handler yet: pending, not due
    press(KeyPress{0, scanCode::right});
    press(leftArrow);  // no handler yet either
    // Binding makes a pending event due. Up was pressed first, but left is bound first, so the
    // deliveries run right, left, up.
    bindRecorder(trapKey::left);
    bindRecorder(trapKey::up);
    runSteps();
    EXPECT_EQ(delivered, (std::vector<int>{trapKey::right, trapKey::left, trapKey::up}));
}

TEST_F(KeyInputTest, AHandlerNamesTheStepWhereTheProgramGoesOn) {
    constexpr HandlerStep stepCycleStart = 1;
    keys.setKeyHandler(trapKey::down, [] { return stepCycleStart; });
    bindRecorder(trapKey::up);
    keys.trapOn(trapKey::all);
    // std::nullopt means that no step is named: nothing was due here, and after the up press below
    // the recorder asks to resume the interrupted step.
    EXPECT_EQ(keys.dispatchPending(), std::nullopt);
    press(downArrow);
    EXPECT_EQ(keys.dispatchPending(), stepCycleStart);
    press(upArrow);
    EXPECT_EQ(keys.dispatchPending(), std::nullopt);
    EXPECT_EQ(delivered, std::vector<int>{trapKey::up});
}

TEST_F(KeyInputTest, EventsWaitWhileTheErrorHandlerRuns) {
    bindRecorder(trapKey::down);
    keys.trapOn(trapKey::down);
    errors.running = true;
    press(downArrow);
    EXPECT_FALSE(keys.eventsDue());
    EXPECT_EQ(keys.dispatchPending(), std::nullopt);
    EXPECT_TRUE(delivered.empty());
    errors.running = false;
    runSteps();
    EXPECT_EQ(delivered, std::vector<int>{trapKey::down});
}

TEST_F(KeyInputTest, KeyNumbersOutsideTheirRangeAreError5) {
    // Gives the code of the RunError thrown, or 0 if there was none, so an expected 0 means that
    // the call was accepted.
    auto codeOf = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const RunError& error) {
            return error.code();
        }
        return 0;
    };
    KeyHandler none = [] { return resumeInterrupted; };
    // A handler cannot be bound to 0, which is refused along with 15; the trap calls below accept
    // 0 and refuse -1 and 15.
    EXPECT_EQ(codeOf([&] { keys.setKeyHandler(0, none); }), 5);
    EXPECT_EQ(codeOf([&] { keys.setKeyHandler(15, none); }), 5);
    EXPECT_EQ(codeOf([&] { keys.setKeyHandler(14, none); }), 0);
    for (auto change : {&KeyInput::trapOn, &KeyInput::trapOff}) {
        EXPECT_EQ(codeOf([&] { (keys.*change)(-1); }), 5);
        EXPECT_EQ(codeOf([&] { (keys.*change)(15); }), 5);
        EXPECT_EQ(codeOf([&] { (keys.*change)(0); }), 0);
    }
}

TEST_F(KeyInputTest, EndingTrappingForgetsStatesHandlersAndEvents) {
    bindRecorder(trapKey::down);
    keys.trapOn(trapKey::all);
    press(downArrow);
    keys.endTrapping();
    EXPECT_FALSE(keys.eventsDue());
    EXPECT_EQ(keys.trapState(trapKey::down), TrapState::off);
    keys.trapOn(trapKey::down);
    press(downArrow);
    EXPECT_FALSE(keys.eventsDue());  // no handler any more: pending only
    EXPECT_TRUE(delivered.empty());
}

TEST_F(KeyInputTest, BreakArrivesAsCharacter3AndSilencesTheSpeakerAtOnce) {
    tones.play("mb l1 c");
    // The tune plays in the background, so the test moves the clock itself. The whole note is
    // still sounding at 100 ms, and the poll that takes in the break cuts it off.
    machine.waitUntil(milliseconds(100));
    machine.pressAt(milliseconds(100), "\x03");
    EXPECT_EQ(keys.poll(), "\x03");
    EXPECT_EQ(sim::speakerTimeline(machine),
              (std::vector<sim::SpeakerChange>{sim::soundAt(Instant{0}, 1047),
                                               sim::offAt(milliseconds(100))}));
}

TEST_F(KeyInputTest, BreakDuringAForegroundTuneEndsTheTune) {
    // Scheduled before the tune starts, since play returns only when a foreground tune is over.
    // The clock standing at 100 ms shows that it ended early.
    machine.pressAt(milliseconds(100), "\x03");
    tones.play("t230l4o1mncmsc9c9c9mnf");
    EXPECT_EQ(machine.now(), milliseconds(100));
    EXPECT_EQ(sim::speakerTimeline(machine).back(), sim::offAt(milliseconds(100)));
    EXPECT_EQ(keys.poll(), "\x03");
}

// The break comes while the program waits to give the speaker its next note: the note sounding is
// cut off and the note that waited is never played, whether the break falls inside a sounding
// note or in the silence between two notes.
TEST_F(KeyInputTest, BreakBetweenTwoNotesSilencesTheNoteThatWaited) {
    struct Case {
        const char* what;
        Instant breakAt;
        std::function<void(ToneOutput&)> play;
        std::vector<sim::SpeakerChange> heard;
    };
    // Such a quarter lasts 500 ms, so 36 of its 290 units are about 62 ms, and a break 20 ms after
    // the sound ends falls in the silence.
    const Instant quarterTone =
        playUnits(254);  // a quarter at tempo 120: 254 units, then 36 silent
    const Case cases[] = {
        {"two tones, the break in the first",
         milliseconds(100),
         [](ToneOutput& t) {
             t.tone(800, 9);
             t.tone(800, 9);
         },
         {sim::soundAt(Instant{0}, 800), sim::offAt(milliseconds(100))}},
        {"a tune, the break in the silence after its first note",
         quarterTone + milliseconds(20),
         [](ToneOutput& t) { t.play("t120 l4 mn o3 c c"); },
         {sim::soundAt(Instant{0}, 523), sim::offAt(quarterTone)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These hide the fixture's members of the same names: each case needs a clock at zero and
        // an empty speaker timeline.
        sim::SimMachine machine;
        ToneOutput tones{machine};
        KeyInput keys{machine, errors, tones};
        machine.pressAt(c.breakAt, "\x03");
        c.play(tones);
        EXPECT_EQ(machine.now(), c.breakAt);
        EXPECT_EQ(sim::speakerTimeline(machine), c.heard);
        EXPECT_EQ(keys.poll(), "\x03");
    }
}

}  // namespace
}  // namespace orvanel
