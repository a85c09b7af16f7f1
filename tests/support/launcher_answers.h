// The keys that answer the launcher's questions, built by what each answer means, in the order
// the launcher asks them: the keys a player would type, for a test to type ahead.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace orvanel::test {

class LauncherAnswers {
  public:
    // The Spacebar: the title screen, a Hall of Fame, a disk message.
    LauncherAnswers& spacebar();
    LauncherAnswers& esc();
    // Keys typed as they are, for an answer no question takes.
    LauncherAnswers& typed(std::string_view keys);

    // "How many players this session?"
    LauncherAnswers& playerCount(int count);
    // One speed for every player: with two or more, "y" to "Will ... players use the same
    // marker speed?" first.
    LauncherAnswers& markerSpeed(int speed);
    // A speed for each player in turn, after "n" to the same-speed question.
    LauncherAnswers& markerSpeeds(std::initializer_list<int> speeds);
    // "Do you want to:" (1) count points, (2) time runs, (3) keep no score.
    LauncherAnswers& scoringMethod(int method);
    // "Do you want full sound effects?"
    LauncherAnswers& fullSound(bool wanted);
    // "What maze do you want to run?": the number, then Enter.
    LauncherAnswers& mazeNumber(int maze);

    // Coming back to change options, each group is offered first: "y" leads to its questions
    // above, "n" keeps it. The player count kept is the dossier's, given here for the speed
    // questions that depend on it.
    LauncherAnswers& changePlayerCount();
    LauncherAnswers& keepPlayerCount(int count);
    LauncherAnswers& changeMarkerSpeed();
    LauncherAnswers& keepMarkerSpeed();
    LauncherAnswers& changeScoringMethod();
    LauncherAnswers& keepScoringMethod();
    // "Do you want to change mazes?"
    LauncherAnswers& changeMaze();
    LauncherAnswers& keepMaze();

    // The launcher's menu: (1) change mazes, (2) change all game options, (3) stop playing.
    LauncherAnswers& menuChoice(int choice);

    const std::string& keys() const { return keys_; }

  private:
    LauncherAnswers& digit(int value, int highest);
    LauncherAnswers& yesOrNo(bool yes);

    std::string keys_;
    int playerCount_ = 1;
};

}  // namespace orvanel::test
