/*
 * Animates a double-line frame by writing character and attribute bytes straight into the text
 * screen. Four runners, kept as byte offsets, start as two pairs on one row, and the stages move
 * them and leave blanks or line glyphs behind. Each stage begins where the one before it ended, so
 * their order is fixed: spark, run outwards, sides, corners, edges. The shorter drawing places the
 * runners at the side columns and skips the first two stages.
 */
#include "launcher/dialog_frame.h"

#include <array>

#include "console/console.h"
#include "console/pass_clock.h"
#include "console/text_screen.h"

namespace orvanel {

namespace {

namespace glyph {
constexpr int blank = 32;
constexpr int vertical = 186;
constexpr int topRight = 187;
constexpr int bottomRight = 188;
constexpr int bottomLeft = 200;
constexpr int topLeft = 201;
constexpr int horizontal = 205;
constexpr int fullBlock = 219;
}  // namespace glyph

constexpr int centreRow = 12;
constexpr int sparkPause = 12000;
constexpr int horizontalSteps = 20;
constexpr int horizontalPause = 240;
constexpr int verticalSteps = 5;
constexpr int edgeSteps = 20;
constexpr int edgePause = 120;

// A cell takes two bytes, the character and then its attribute, so 80 columns make a row of 160.
constexpr int oneRow = 160;
constexpr int oneColumn = 2;

// The four runners, each the offset of a character byte, in the order every stage writes them.
struct FrameRunners {
    int frameTopLeft;
    int frameBottomLeft;
    int frameTopRight;
    int frameBottomRight;
};

class FrameDrawing {
  public:
    FrameDrawing(Console& console, int leftColumn, int rightColumn)
        : console_(console),
          runners_{cellOffset(centreRow, leftColumn), cellOffset(centreRow, leftColumn),
                   cellOffset(centreRow, rightColumn), cellOffset(centreRow, rightColumn)} {}

    // The attributes go in first, so the blocks blink from the moment they appear. They return to
    // normal before the runners move, as the later stages write only character bytes.
    void centreSpark() {
        forEachRunner([&](int at) { poke(at + 1, attribute::normalBlinking); });
        forEachRunner([&](int at) { poke(at, glyph::fullBlock); });
        console_.clock.countPasses(sparkPause);
        forEachRunner([&](int at) { poke(at + 1, attribute::normal); });
    }

    // Twenty steps of one column take the left pair from column 40 to 20 and the right pair from
    // 41 to 61, blanking each cell they leave.
    void horizontalStage() {
        for (int step = 0; step < horizontalSteps; ++step) {
            forEachRunner([&](int at) { poke(at, glyph::blank); });
            moveLeftRunners(-oneColumn);
            moveRightRunners(oneColumn);
            forEachRunner([&](int at) { poke(at, glyph::fullBlock); });
            console_.clock.countPasses(horizontalPause);
        }
    }

    // Each pair splits here: from row 12 the top runners climb to row 7 and the bottom ones sink
    // to row 17, leaving sides on rows 8 to 16. In the first step both runners of a pair write the
    // same cell.
    void verticalStage() {
        for (int step = 0; step < verticalSteps; ++step) {
            poke(runners_.frameTopLeft - oneRow, glyph::fullBlock);
            poke(runners_.frameBottomLeft + oneRow, glyph::fullBlock);
            poke(runners_.frameTopRight - oneRow, glyph::fullBlock);
            poke(runners_.frameBottomRight + oneRow, glyph::fullBlock);
            forEachRunner([&](int at) { poke(at, glyph::vertical); });
            runners_.frameTopLeft -= oneRow;
            runners_.frameTopRight -= oneRow;
            runners_.frameBottomLeft += oneRow;
            runners_.frameBottomRight += oneRow;
            console_.clock.countPasses(edgePause);
        }
    }

    // Replaces the blocks left at the four ends, then steps inwards so that the edges start at
    // columns 21 and 60.
    void corners() {
        poke(runners_.frameTopLeft, glyph::topLeft);
        poke(runners_.frameBottomLeft, glyph::bottomLeft);
        poke(runners_.frameTopRight, glyph::topRight);
        poke(runners_.frameBottomRight, glyph::bottomRight);
        moveLeftRunners(oneColumn);
        moveRightRunners(-oneColumn);
    }

    void edgeStage() {
        for (int step = 0; step < edgeSteps; ++step) {
            poke(runners_.frameTopLeft + oneColumn, glyph::fullBlock);
            poke(runners_.frameBottomLeft + oneColumn, glyph::fullBlock);
            poke(runners_.frameTopRight - oneColumn, glyph::fullBlock);
            poke(runners_.frameBottomRight - oneColumn, glyph::fullBlock);
            // The horizontals go in after the blocks because the runners meet: in the last step
            // the left ones stand at column 40 and the right ones at 41, each putting a block on
            // the other's cell, and this pass covers both.
            forEachRunner([&](int at) { poke(at, glyph::horizontal); });
            moveLeftRunners(oneColumn);
            moveRightRunners(-oneColumn);
            console_.clock.countPasses(edgePause);
        }
    }

  private:
    template <typename Write>
    void forEachRunner(Write write) {
        write(runners_.frameTopLeft);
        write(runners_.frameBottomLeft);
        write(runners_.frameTopRight);
        write(runners_.frameBottomRight);
    }
    void moveLeftRunners(int by) {
        runners_.frameTopLeft += by;
        runners_.frameBottomLeft += by;
    }
    void moveRightRunners(int by) {
        runners_.frameTopRight += by;
        runners_.frameBottomRight += by;
    }
    void poke(int offset, int value) { console_.screen.pokeByte(offset, value); }

    Console& console_;
    FrameRunners runners_;
};

constexpr int sparkLeftColumn = 40;
constexpr int sparkRightColumn = 41;
// These are the columns where horizontalStage ends: 40 - 20 and 41 + 20.
constexpr int sideLeftColumn = 20;
constexpr int sideRightColumn = 61;

void drawFromSides(FrameDrawing& drawing) {
    drawing.verticalStage();
    drawing.corners();
    drawing.edgeStage();
}

}  // namespace

void drawDialogFrame(Console& console) {
    console.screen.clear();
    FrameDrawing drawing(console, sparkLeftColumn, sparkRightColumn);
    drawing.centreSpark();
    drawing.horizontalStage();
    drawFromSides(drawing);
}

void drawDialogFrameFromSides(Console& console) {
    FrameDrawing drawing(console, sideLeftColumn, sideRightColumn);
    drawFromSides(drawing);
}

}  // namespace orvanel
