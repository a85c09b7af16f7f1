#include "game/maze101_finale.h"

#include <array>

#include "console/console.h"
#include "console/machine.h"
#include "console/numbers.h"
#include "console/pass_clock.h"
#include "console/pass_length.h"
#include "console/play_units.h"
#include "console/text_screen.h"
#include "console/tone_output.h"
#include "game/fanfare.h"
#include "game/hidden_cells.h"
#include "game/stars.h"

namespace orvanel {

namespace {

constexpr int starsPerSet = 10;
constexpr int twinklingPasses = 2;
constexpr int wavesPerPass = 9;
constexpr long tributePause = 38000;

struct StarPoint {
    int row;
    int column;
};

// A point off the grid that no star ever uses.
constexpr StarPoint offGrid = {4, 4};

// The twinkling has no pause of its own on the old machine; here every star waits so long that
// one pass of nine waves lasts about as long as the fanfare.
constexpr long passesPerStar =
    playUnits(fanfarePlayUnits) / passLength / (wavesPerPass * 2 * starsPerSet);

// Rows 3, 7, ... 23 and columns 2, 6, ... 78: stars on different points never touch.
StarPoint randomGridPoint(RandomGenerator& random) {
    float rowFraction = random.randomFraction();
    float columnFraction = random.randomFraction();
    return {4 * static_cast<int>(floorValue(6 * rowFraction)) + 3,
            4 * static_cast<int>(floorValue(20 * columnFraction)) + 2};
}

// Each new star of one set is drawn as the star at the same place of the other set goes out.
void twinkle(Console& console, std::array<StarPoint, starsPerSet>& drawn,
             const std::array<StarPoint, starsPerSet>& erased) {
    for (int k = 0; k < starsPerSet; ++k) {
        drawn[k] = randomGridPoint(console.random);
        drawStar(console.screen, drawn[k].row, drawn[k].column);
        eraseStar(console.screen, erased[k].row, erased[k].column);
        console.clock.countPasses(passesPerStar);
    }
}

void writeTribute(TextScreen& screen) {
    screen.printAt(10, 26, {"Few have unlocked the secrets"});
    screen.printAt(11, 26, {"of the One-Hundred and First"});
    screen.printAt(12, 26, {"Maze.  Now you are among them."});
    screen.printAt(14, 32, {"Hail Maze Master!"});
}

}  // namespace

std::string celebrateMaze101(Console& console) {
    TextScreen& screen = console.screen;
    std::string finishTime = clockText(console.machine);
    screen.clear();
    screen.setColor(colour::bright);
    console.tones.play("mb");
    console.tones.play(fanfare);

    std::array<StarPoint, starsPerSet> firstStars{};
    std::array<StarPoint, starsPerSet> secondStars{};
    secondStars.fill(offGrid);
    for (int pass = 1; pass <= twinklingPasses; ++pass) {
        for (int wave = 1; wave <= wavesPerPass; ++wave) {
            twinkle(console, firstStars, secondStars);
            twinkle(console, secondStars, firstStars);
        }
        if (pass == 1) {
            console.tones.play(fanfare);
        }
    }
    console.tones.play("mf");

    screen.clear();
    screen.setColor(colour::brightBlinkingMagenta);
    for (StarPoint star : {StarPoint{9, 20}, StarPoint{9, 60}, StarPoint{6, 40}, StarPoint{18, 40},
                           StarPoint{15, 20}, StarPoint{15, 60}}) {
        drawStar(screen, star.row, star.column);
    }
    screen.setColor(colour::bright);
    writeTribute(screen);
    console.clock.countPasses(tributePause);

    screen.clear();
    screen.setColor(colour::normal);
    fillWithHiddenCells(screen);
    return finishTime;
}

}  // namespace orvanel
