/*
 * Runs the launcher in the browser on the machine handed over.
 */
#include "console/web/run_in_browser.h"
#include "launcher/launcher.h"

int main() {
    return orvanel::web::runInBrowser("Orvanel",
                                      [](orvanel::Machine& m) { orvanel::Launcher(m).run(); });
}
