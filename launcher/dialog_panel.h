// The dialog panel: the nine rows of 40 cells inside the dialog frame where every launcher
// question is asked, with its own small line editing for the answer.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace orvanel {

struct Console;

namespace panel {
inline constexpr int lineCount = 9;
inline constexpr int firstRow = 8;
inline constexpr int column = 21;
inline constexpr int width = 40;
inline constexpr int answerColumn = 40;
}  // namespace panel

enum class AnswerMode { num, yes, b };

// How a question ended: with a valid answer, or cancelled by Esc.
enum class PanelOutcome { answered, cancelled };

class DialogPanel {
  public:
    explicit DialogPanel(Console& console) : console_(console) {}

    // panelLines[i] is shown on row i + 7 from column 21 (lines count from 1; entry 0 is unused).
    std::array<std::string, panel::lineCount + 1> panelLines;
    AnswerMode answerMode = AnswerMode::b;
    int answerRow = 13;
    int answerColumn = panel::answerColumn;
    int answerMaximum = 1;
    bool longEntry = false;  // three-character entry, for the maze number only
    int numberAnswer = 0;
    std::string yesNoAnswer;

    // Every line empty.
    void clearLines();
    // "b" blanks the panel; "num" and "yes" ask until the answer is valid or Esc is pressed.
    PanelOutcome askPanel();

  private:
    void blank();
    void draw();
    // The answer typed at the answer cell; none when Esc was pressed.
    bool readAnswer(std::string& answerText);
    bool accept(const std::string& answerText);

    Console& console_;
};

}  // namespace orvanel
