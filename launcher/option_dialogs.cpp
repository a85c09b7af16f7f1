// The option dialogs: number of players, marker speeds, scoring method and full sound effects.
#include "console/number_text.h"
#include "launcher/launcher.h"

namespace orvanel {

namespace {

constexpr int yesNoRow = 13;
constexpr int playerCountRow = 14;
constexpr int scoringRow = 16;
const std::string blankLine(panel::width, ' ');

}  // namespace

LauncherScreen Launcher::askChangePlayers() {
    panel_.clearLines();
    panel_.panelLines[3] = "    Do you want to change the number ";
    panel_.panelLines[4] = "      of players?  (Type y or n.)";
    if (!ask(AnswerMode::yes, yesNoRow)) {
        return cancelledQuestion();
    }
    return panel_.yesNoAnswer == "y" ? LauncherScreen::playerCount : LauncherScreen::changeSpeed;
}

LauncherScreen Launcher::askPlayerCount() {
    for (auto& line : panel_.panelLines) {
        line = blankLine;
    }
    panel_.panelLines[3] = "     How many players this session?     ";
    panel_.panelLines[4] = "     (Type a number from 1 to 8.)      ";
    if (!ask(AnswerMode::num, playerCountRow, maxPlayers)) {
        return cancelledQuestion();
    }
    dossier_.playerCount = static_cast<std::int16_t>(panel_.numberAnswer);
    // After a new player count the speeds are asked, not offered.
    return speedBranch();
}

LauncherScreen Launcher::askChangeSpeed() {
    panel_.clearLines();
    panel_.panelLines[3] = "  Do you want to change marker speed?";
    panel_.panelLines[4] = "            (Type y or n.)";
    if (!ask(AnswerMode::yes, yesNoRow)) {
        return cancelledQuestion();
    }
    return panel_.yesNoAnswer == "y" ? speedBranch() : scoringBranch();
}

LauncherScreen Launcher::speedBranch() const {
    return dossier_.playerCount == 1 ? LauncherScreen::speedForAll : LauncherScreen::sameSpeed;
}

LauncherScreen Launcher::askSameSpeed() {
    const std::string_view word = dossier_.playerCount == 2 ? " both " : " all ";
    panel_.clearLines();
    panel_.panelLines[3] = "     Will" + std::string(word) + "players use the same";
    panel_.panelLines[4] = "     marker speed?  (Type y or n.)";
    if (!ask(AnswerMode::yes, yesNoRow)) {
        return cancelledQuestion();
    }
    return panel_.yesNoAnswer == "y" ? LauncherScreen::speedForAll : LauncherScreen::speedPerPlayer;
}

LauncherScreen Launcher::askSpeedPerPlayer() {
    panel_.clearLines();
    panel_.panelLines[3] = "   Type a marker speed from 1 to 9";
    for (int player = 1; player <= dossier_.playerCount; ++player) {
        panel_.panelLines[4] = "             for Player" + numberText(player) + ".";
        if (!ask(AnswerMode::num, yesNoRow, fastestSpeed)) {
            return cancelledQuestion();
        }
        dossier_.markerSpeed(player) = static_cast<std::int16_t>(panel_.numberAnswer);
    }
    return scoringBranch();
}

LauncherScreen Launcher::askSpeedForAll() {
    panel_.clearLines();
    panel_.panelLines[3] = "   Type a marker speed from 1 to 9.";
    if (!ask(AnswerMode::num, yesNoRow, fastestSpeed)) {
        return cancelledQuestion();
    }
    for (int player = 1; player <= dossier_.playerCount; ++player) {
        dossier_.markerSpeed(player) = static_cast<std::int16_t>(panel_.numberAnswer);
    }
    return scoringBranch();
}

LauncherScreen Launcher::scoringBranch() const {
    return dossier_.returnRequest == request::none ? LauncherScreen::scoringChoice
                                                   : LauncherScreen::changeScoring;
}

LauncherScreen Launcher::askChangeScoring() {
    panel_.clearLines();
    panel_.panelLines[3] = "  Do you want to change the method of";
    panel_.panelLines[4] = "       scoring?  (Type y or n.)";
    if (!ask(AnswerMode::yes, yesNoRow)) {
        return cancelledQuestion();
    }
    return panel_.yesNoAnswer == "y" ? LauncherScreen::scoringChoice : LauncherScreen::sound;
}

LauncherScreen Launcher::askScoringChoice() {
    panel_.clearLines();
    panel_.panelLines[1] = "            Do you want to:";
    panel_.panelLines[3] = "           (1) Count points?";
    panel_.panelLines[4] = "           (2) Time runs?";
    panel_.panelLines[5] = "           (3) Keep no score?";
    panel_.panelLines[7] = "           (Type 1, 2, or 3.)";
    if (!ask(AnswerMode::num, scoringRow, scoring::keepNoScore)) {
        return cancelledQuestion();
    }
    dossier_.scoringMethod = static_cast<std::int16_t>(panel_.numberAnswer);
    return LauncherScreen::sound;
}

LauncherScreen Launcher::askSound() {
    panel_.clearLines();
    panel_.panelLines[3] = "     Do you want full sound effects?";
    panel_.panelLines[4] = "             (Type y or n.)";
    if (!ask(AnswerMode::yes, yesNoRow)) {
        return cancelledQuestion();
    }
    dossier_.fullSound = panel_.yesNoAnswer;
    return LauncherScreen::mazeStep;
}

}  // namespace orvanel
