// The option dialogs: number of players, marker speeds, scoring method and full sound effects.
#include "console/number_text.h"
#include "launcher/launcher.h"

namespace orvanel {

namespace {

constexpr int questionRow = 13;  // the answer row of most questions
constexpr int playerCountRow = 14;
constexpr int scoringRow = 16;
const std::string blankLine(panel::width, ' ');

}  // namespace

LauncherScreen Launcher::askChangePlayers() {
    PanelQuestion question = yesOrNoQuestion(questionRow);
    question.panelLines[3] = "    Do you want to change the number ";
    question.panelLines[4] = "      of players?  (Type y or n.)";
    const auto answer = ask(question);
    if (!answer) {
        return cancelledQuestion();
    }
    return answer->yes ? LauncherScreen::playerCount : LauncherScreen::changeSpeed;
}

LauncherScreen Launcher::askPlayerCount() {
    PanelQuestion question = wholeNumberQuestion(playerCountRow, maxPlayers);
    question.panelLines.fill(blankLine);
    question.panelLines[3] = "     How many players this session?     ";
    question.panelLines[4] = "     (Type a number from 1 to 8.)      ";
    const auto answer = ask(question);
    if (!answer) {
        return cancelledQuestion();
    }
    // accept has kept the number within 1 to maxPlayers, so it can bound the loops over
    // markerSpeed.
    dossier_.playerCount = static_cast<std::int16_t>(answer->number);
    // After a new player count the speeds are asked, not offered.
    return speedBranch();
}

LauncherScreen Launcher::askChangeSpeed() {
    PanelQuestion question = yesOrNoQuestion(questionRow);
    question.panelLines[3] = "  Do you want to change marker speed?";
    question.panelLines[4] = "            (Type y or n.)";
    const auto answer = ask(question);
    if (!answer) {
        return cancelledQuestion();
    }
    // A no leaves the stored speeds alone and goes on to scoring.
    return answer->yes ? speedBranch() : scoringBranch();
}

// A lone player has nobody to share a speed with, so that question is left out.
LauncherScreen Launcher::speedBranch() const {
    return dossier_.playerCount == 1 ? LauncherScreen::speedForAll : LauncherScreen::sameSpeed;
}

LauncherScreen Launcher::askSameSpeed() {
    // speedBranch keeps a single player away from here, so the word is "both" for two players and
    // "all" for three to eight.
    const std::string_view word = dossier_.playerCount == 2 ? " both " : " all ";
    PanelQuestion question = yesOrNoQuestion(questionRow);
    question.panelLines[3] = "     Will" + std::string(word) + "players use the same";
    question.panelLines[4] = "     marker speed?  (Type y or n.)";
    const auto answer = ask(question);
    if (!answer) {
        return cancelledQuestion();
    }
    return answer->yes ? LauncherScreen::speedForAll : LauncherScreen::speedPerPlayer;
}

LauncherScreen Launcher::askSpeedPerPlayer() {
    PanelQuestion question = wholeNumberQuestion(questionRow, fastestSpeed);
    question.panelLines[3] = "   Type a marker speed from 1 to 9";
    for (int player = 1; player <= dossier_.playerCount; ++player) {
        question.panelLines[4] = "             for Player" + numberText(player) + ".";
        const auto answer = ask(question);
        if (!answer) {
            return cancelledQuestion();
        }
        dossier_.markerSpeed(player) = static_cast<std::int16_t>(answer->number);
    }
    return scoringBranch();
}

LauncherScreen Launcher::askSpeedForAll() {
    PanelQuestion question = wholeNumberQuestion(questionRow, fastestSpeed);
    question.panelLines[3] = "   Type a marker speed from 1 to 9.";
    const auto answer = ask(question);
    if (!answer) {
        return cancelledQuestion();
    }
    // Speeds of players beyond the count stay as they were; with three players only entries 1 to 3
    // are set.
    for (int player = 1; player <= dossier_.playerCount; ++player) {
        dossier_.markerSpeed(player) = static_cast<std::int16_t>(answer->number);
    }
    return scoringBranch();
}

// Without a request the scoring method has to be chosen; with one, a change is offered first and a
// no keeps the stored method.
LauncherScreen Launcher::scoringBranch() const {
    return dossier_.returnRequest == request::none ? LauncherScreen::scoringChoice
                                                   : LauncherScreen::changeScoring;
}

LauncherScreen Launcher::askChangeScoring() {
    PanelQuestion question = yesOrNoQuestion(questionRow);
    question.panelLines[3] = "  Do you want to change the method of";
    question.panelLines[4] = "       scoring?  (Type y or n.)";
    const auto answer = ask(question);
    if (!answer) {
        return cancelledQuestion();
    }
    return answer->yes ? LauncherScreen::scoringChoice : LauncherScreen::sound;
}

LauncherScreen Launcher::askScoringChoice() {
    // The typed number is stored as the scoring method itself, so the printed numbers must match
    // the scoring constants, of which keepNoScore serves as the maximum.
    PanelQuestion question = wholeNumberQuestion(scoringRow, scoring::keepNoScore);
    question.panelLines[1] = "            Do you want to:";
    question.panelLines[3] = "           (1) Count points?";
    question.panelLines[4] = "           (2) Time runs?";
    question.panelLines[5] = "           (3) Keep no score?";
    question.panelLines[7] = "           (Type 1, 2, or 3.)";
    const auto answer = ask(question);
    if (!answer) {
        return cancelledQuestion();
    }
    dossier_.scoringMethod = static_cast<std::int16_t>(answer->number);
    return LauncherScreen::sound;
}

LauncherScreen Launcher::askSound() {
    PanelQuestion question = yesOrNoQuestion(questionRow);
    question.panelLines[3] = "     Do you want full sound effects?";
    question.panelLines[4] = "             (Type y or n.)";
    const auto answer = ask(question);
    if (!answer) {
        return cancelledQuestion();
    }
    // Set only after the Esc check, so a cancelled question keeps the earlier setting. The count
    // form of assign makes a one-letter text, y or n.
    dossier_.fullSound.assign(1, answer->yes ? 'y' : 'n');
    return LauncherScreen::mazeStep;
}

}  // namespace orvanel
