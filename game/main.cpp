#include "console/terminal/run_on_terminal.h"
#include "game/game.h"

int main() {
    return orvanel::terminal::runOnTerminal([](orvanel::Machine& m) { orvanel::Game(m).run(); });
}
