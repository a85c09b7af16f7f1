// The marker's rule for every kind of cell: what the marker does at a cell by the way it comes at
// it (a step, a turn or a leap), and what the cell becomes behind it. The game's step cycle and
// key handler, and the maze tool's model of them, all ask this one table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "game/cell_value.h"

namespace orvanel {

// How the marker comes at a cell.
enum class Approach : std::uint8_t {
    step,  // the next cell of an automatic step, or of a push that cannot leap
    turn,  // the next cell in the direction of a key for another direction
    leap,  // the cell two ahead, on a push over an open cell or a pit
};

// What the marker does there.
enum class Outcome : std::uint8_t {
    // Moves onto the cell.
    entered,
    // Stays where it is: after a step it turns back; after a turn it keeps its way; after a leap
    // it comes down on the cell between and turns back, or falls into the pit it meant to jump.
    blocked,
    // Falls into the cell: the run ends, not finished.
    fell,
    // The run ends, finished.
    arrived,
    // The cell is mended into a passage: a turn or a leap is tried again at once, a step waits
    // for the next delay.
    mended,
};

struct Reaction {
    Outcome outcome = Outcome::entered;
    bool beeps = false;
    std::optional<CellValue> becomes;  // what the cell turns into as the marker comes at it

    friend constexpr bool operator==(const Reaction&, const Reaction&) = default;
};

namespace reaction {
inline constexpr Reaction enters{Outcome::entered, false, std::nullopt};
inline constexpr Reaction bounces{Outcome::blocked, true, std::nullopt};
inline constexpr Reaction stopsSilently{Outcome::blocked, false, std::nullopt};
inline constexpr Reaction showsAsAWall{Outcome::blocked, true, cell::Wall};
inline constexpr Reaction falls{Outcome::fell, false, std::nullopt};
inline constexpr Reaction arrives{Outcome::arrived, false, std::nullopt};
inline constexpr Reaction isMended{Outcome::mended, false, cell::Passage};
}  // namespace reaction

struct KindRule {
    CellValue kind = cell::Passage;
    Reaction step;
    Reaction turn;
    Reaction leap;
    CellValue leftAs = cell::Trail;  // what the cell becomes when the marker leaves it
};

// One row for each kind of cell the rules name.
inline constexpr std::array<KindRule, 10> kindRules = {{
    // kind, then the step, the turn and the leap onto it, then what it is left as
    {cell::HiddenPassage, reaction::enters, reaction::enters, reaction::enters, cell::Trail},
    {cell::Passage, reaction::enters, reaction::enters, reaction::enters, cell::Trail},
    {cell::Trail, reaction::enters, reaction::enters, reaction::enters, cell::Trail},
    {cell::BrightPassage, reaction::enters, reaction::enters, reaction::enters, cell::Trail},
    {cell::CrumblingFloor, reaction::enters, reaction::enters, reaction::enters, cell::Pit},
    {cell::ClosingPassage, reaction::enters, reaction::enters, reaction::enters, cell::Wall},
    {cell::Wall, reaction::bounces, reaction::stopsSilently, reaction::bounces, cell::Wall},
    {cell::HiddenWall, reaction::showsAsAWall, reaction::showsAsAWall, reaction::showsAsAWall,
     cell::HiddenWall},
    {cell::Goal, reaction::arrives, reaction::arrives, reaction::arrives, cell::Goal},
    {cell::Pit, reaction::falls, reaction::falls, reaction::falls, cell::Pit},
}};

// Open values below this, the passages' range, are left as trail.
inline constexpr CellValue trailBelow = 11;
// Closed values up to this are wall-like.
inline constexpr CellValue lastWallLikeValue = 32;

// A value no kind names behaves by its range: below 19 it is open, and left as trail below 11;
// from 19 to 32 it is wall-like, mended by a step or a turn and shown as a wall by a leap; above
// that it is mended.
constexpr KindRule unnamedValueRule(CellValue value) {
    if (isOpen(value)) {
        return {value, reaction::enters, reaction::enters, reaction::enters,
                value < trailBelow ? cell::Trail : value};
    }
    if (value <= lastWallLikeValue) {
        return {value, reaction::isMended, reaction::isMended, reaction::showsAsAWall, value};
    }
    return {value, reaction::isMended, reaction::isMended, reaction::isMended, value};
}

namespace detail {
constexpr std::array<KindRule, 256> rulesByValue() {
    std::array<KindRule, 256> rules{};
    for (int value = 0; value < 256; ++value) {
        rules[value] = unnamedValueRule(static_cast<CellValue>(value));
    }
    for (const KindRule& rule : kindRules) {
        rules[rule.kind] = rule;
    }
    return rules;
}
inline constexpr std::array<KindRule, 256> ruleOfValue = rulesByValue();
}  // namespace detail

constexpr const KindRule& kindRule(CellValue value) {
    return detail::ruleOfValue[value];
}

constexpr Reaction reactionAt(CellValue value, Approach approach) {
    const KindRule& rule = kindRule(value);
    switch (approach) {
        case Approach::step:
            return rule.step;
        case Approach::turn:
            return rule.turn;
        case Approach::leap:
            break;
    }
    return rule.leap;
}

constexpr CellValue leftBehind(CellValue value) {
    return kindRule(value).leftAs;
}

// A push leaps over the cell ahead where a step would enter it or fall into it (a pit is jumped);
// before any other cell it is a plain step.
constexpr bool leapsOver(const Reaction& step) {
    return step.outcome == Outcome::entered || step.outcome == Outcome::fell;
}

// A cell that stops the marker however it comes at it, as every cell of the border must.
constexpr bool holdsTheMarker(CellValue value) {
    const KindRule& rule = kindRule(value);
    return rule.step.outcome == Outcome::blocked && rule.turn.outcome == Outcome::blocked &&
           rule.leap.outcome == Outcome::blocked;
}

// A cell where a run ends as the marker comes at it.
constexpr bool endsTheRun(CellValue value) {
    const Outcome outcome = kindRule(value).step.outcome;
    return outcome == Outcome::fell || outcome == Outcome::arrived;
}

}  // namespace orvanel
