/*
 * Runs the launcher on the terminal, passing along the names of the dossier, the title table and
 * the title picture's image file.
 */
#include "common/dossier.h"
#include "console/screen_image.h"
#include "console/terminal/run_on_terminal.h"
#include "launcher/launcher.h"
#include "launcher/title_animation.h"

int main() {
    return orvanel::terminal::runOnTerminal(
        [](orvanel::Machine& m) { orvanel::Launcher(m).run(); },
        {std::string(orvanel::dossierFileName), std::string(orvanel::titleTableFileName),
         orvanel::screenImageFileName(orvanel::titlePictureName)});
}
