/*
 * Appends the keys for each answer to one string, in call order, and returns the builder so that
 * calls chain. The player count is the one answer remembered, because it decides whether the
 * same-speed question needs a key before the speeds. So playerCount or keepPlayerCount has to come
 * before the speed calls; until then one player is assumed. Numbers out of range throw instead of
 * becoming keys.
 */
#include "tests/support/launcher_answers.h"

#include <stdexcept>

#include "common/dossier.h"
#include "common/maze_level.h"
#include "console/key_codes.h"

namespace orvanel::test {

namespace {
constexpr int menuChoices = 3;
}

LauncherAnswers& LauncherAnswers::spacebar() {
    keys_ += static_cast<char>(keyCode::space);
    return *this;
}

LauncherAnswers& LauncherAnswers::esc() {
    keys_ += static_cast<char>(keyCode::escape);
    return *this;
}

LauncherAnswers& LauncherAnswers::typed(std::string_view keys) {
    keys_ += keys;
    return *this;
}

// A one-key number answer.
LauncherAnswers& LauncherAnswers::digit(int value, int highest) {
    if (value < 1 || value > highest) {
        throw std::invalid_argument("no one-key answer is " + std::to_string(value));
    }
    // Adding to '0' gives a single character, so highest must not exceed 9.
    keys_ += static_cast<char>('0' + value);
    return *this;
}

LauncherAnswers& LauncherAnswers::yesOrNo(bool yes) {
    keys_ += yes ? 'y' : 'n';
    return *this;
}

LauncherAnswers& LauncherAnswers::playerCount(int count) {
    playerCount_ = count;
    return digit(count, maxPlayers);
}

LauncherAnswers& LauncherAnswers::markerSpeed(int speed) {
    // One player is asked for a speed straight away, so only the digit is added. After
    // playerCount(3), speed 5 makes the keys "3y5".
    if (playerCount_ > 1) {
        yesOrNo(true);
    }
    return digit(speed, fastestSpeed);
}

LauncherAnswers& LauncherAnswers::markerSpeeds(std::initializer_list<int> speeds) {
    // The same-speed question exists only for two or more players, and a list of another length
    // would leave the keys out of step with the questions. After playerCount(3), {5, 5, 5} makes
    // "3n555".
    if (playerCount_ < 2 || speeds.size() != static_cast<std::size_t>(playerCount_)) {
        throw std::invalid_argument("one speed for each of two or more players");
    }
    yesOrNo(false);
    for (int speed : speeds) {
        digit(speed, fastestSpeed);
    }
    return *this;
}

LauncherAnswers& LauncherAnswers::scoringMethod(int method) {
    return digit(method, scoring::keepNoScore);
}

LauncherAnswers& LauncherAnswers::fullSound(bool wanted) {
    return yesOrNo(wanted);
}

LauncherAnswers& LauncherAnswers::mazeNumber(int maze) {
    if (maze < firstMaze || maze > finalMaze) {
        throw std::invalid_argument("there is no maze " + std::to_string(maze));
    }
    // Maze numbers vary in length, so Enter marks the end: maze 12 is '1', '2', Enter.
    keys_ += std::to_string(maze);
    keys_ += static_cast<char>(keyCode::enter);
    return *this;
}

LauncherAnswers& LauncherAnswers::changePlayerCount() {
    return yesOrNo(true);
}

LauncherAnswers& LauncherAnswers::keepPlayerCount(int count) {
    // No digit is typed here, but the count is stored so that later speed answers match the
    // dossier's players.
    playerCount_ = count;
    return yesOrNo(false);
}

LauncherAnswers& LauncherAnswers::changeMarkerSpeed() {
    return yesOrNo(true);
}

LauncherAnswers& LauncherAnswers::keepMarkerSpeed() {
    return yesOrNo(false);
}

LauncherAnswers& LauncherAnswers::changeScoringMethod() {
    return yesOrNo(true);
}

LauncherAnswers& LauncherAnswers::keepScoringMethod() {
    return yesOrNo(false);
}

LauncherAnswers& LauncherAnswers::changeMaze() {
    return yesOrNo(true);
}

LauncherAnswers& LauncherAnswers::keepMaze() {
    return yesOrNo(false);
}

LauncherAnswers& LauncherAnswers::menuChoice(int choice) {
    return digit(choice, menuChoices);
}

}  // namespace orvanel::test
