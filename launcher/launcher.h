// The launcher, the program the players start: the introduction, the dialog frame, the option
// dialogs, the launcher menu and maze choice, and the hand-off to the game.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/dossier.h"
#include "common/dossier_intake.h"
#include "console/console.h"
#include "launcher/dialog_panel.h"
#include "launcher/launcher_screen.h"

namespace orvanel {

class Machine;

// The title picture, a screen image.
inline constexpr std::string_view titlePictureName = "logo";

class Launcher {
  public:
    // Data files are looked up in the folder: the current directory unless a test names another.
    explicit Launcher(Machine& machine, std::filesystem::path folder = ".");
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // Runs until the launcher ends: the display refusal, "Good-Bye", or the start of the game.
    [[noreturn]] void run();

  private:
    LauncherScreen show(LauncherScreen screen);

    // Start-up and hand-off (launcher.cpp).
    LauncherScreen startUp();
    [[noreturn]] void refuseColourDisplay();
    void showTitleScreen();
    LauncherScreen dispatchOnRequest() const;
    [[noreturn]] void handOffToGame();

    // The option dialogs (option_dialogs.cpp).
    LauncherScreen askChangePlayers();
    LauncherScreen askPlayerCount();
    LauncherScreen askChangeSpeed();
    LauncherScreen speedBranch() const;
    LauncherScreen askSameSpeed();
    LauncherScreen askSpeedPerPlayer();
    LauncherScreen askSpeedForAll();
    LauncherScreen scoringBranch() const;
    LauncherScreen askChangeScoring();
    LauncherScreen askScoringChoice();
    LauncherScreen askSound();

    // The launcher menu, the maze and the farewell (launcher_menu.cpp).
    LauncherScreen showLauncherMenu();
    LauncherScreen runMazeStep();
    // Returns only when Esc cancelled the choice; otherwise the game is started.
    LauncherScreen chooseLauncherMaze();
    [[noreturn]] void sayGoodBye();
    std::string mazeNumberText() const;
    bool levelHasScore() const;

    // One question of the panel: the answer read, the panel blanked after it unless told
    // otherwise. Nothing when Esc cancelled it.
    std::optional<PanelAnswer> ask(const PanelQuestion& question, bool blankAfter = true);
    // Where Esc in a question leads.
    LauncherScreen cancelledQuestion() const;

    Console console_;
    Dossier dossier_;
    DossierIntake dossierIntake_;
    DialogPanel panel_;
};

}  // namespace orvanel
