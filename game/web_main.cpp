/*
 * Runs the game in the browser under the name "game".
 */
#include "console/web/run_in_browser.h"
#include "game/game.h"

int main() {
    return orvanel::web::runInBrowser("game", [](orvanel::Machine& m) { orvanel::Game(m).run(); });
}
