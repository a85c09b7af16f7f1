#include "console/terminal/run_on_terminal.h"
#include "launcher/launcher.h"

int main() {
    return orvanel::terminal::runOnTerminal(
        [](orvanel::Machine& m) { orvanel::Launcher(m).run(); });
}
