/*
 * Draws the message on a cleared screen, switching to bright for that one line.
 */
#include "common/transport_message.h"

#include <string>

#include "console/number_text.h"
#include "console/text_screen.h"

namespace orvanel {

namespace {
constexpr int messageRow = 12;
constexpr int messageColumn = 17;
}  // namespace

void showTransportMessage(TextScreen& screen, int mazeNumber) {
    screen.clear();
    screen.setColor(colour::bright);
    screen.setCursor(messageRow, messageColumn, 0);
    screen.print({"Hold tight!  You are being transported to Maze" + numberText(mazeNumber) + "."});
    // Restores the normal colour, so that later text is not printed bright.
    screen.setColor(colour::normal);
}

}  // namespace orvanel
