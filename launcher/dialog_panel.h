// The dialog panel: the nine rows of 40 cells inside the dialog frame where every launcher
// question is asked, with its own small line editing for the answer.
#pragma once

#include <array>
#include <optional>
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

// What a question takes: a whole number from 1 to its maximum, or a yes or a no.
enum class AnswerMode { wholeNumber, yesOrNo };

// One question: its lines, the row of its answer cell (at panel::answerColumn), what it takes.
struct PanelQuestion {
    // panelLines[i] is shown on row i + 7 from column 21 (lines count from 1; entry 0 is unused).
    // An empty line leaves its row as it is.
    std::array<std::string, panel::lineCount + 1> panelLines;
    AnswerMode answerMode = AnswerMode::yesOrNo;
    int answerRow = 0;
    int answerMaximum = 1;   // for a whole number
    bool longEntry = false;  // three-character entry, for the maze number only
};

PanelQuestion yesOrNoQuestion(int answerRow);
PanelQuestion wholeNumberQuestion(int answerRow, int maximum);

// A valid answer: the whole number, or whether it was yes.
struct PanelAnswer {
    int number = 0;
    bool yes = false;
};

class DialogPanel {
  public:
    explicit DialogPanel(Console& console) : console_(console) {}

    // Asks until the answer is valid; nothing when Esc cancelled the question.
    std::optional<PanelAnswer> askPanel(const PanelQuestion& question);
    // Blanks the panel's nine rows.
    void blank();

  private:
    void draw(const PanelQuestion& question);
    // The answer typed at the answer cell; none when Esc was pressed.
    bool readAnswer(const PanelQuestion& question, std::string& answerText);
    std::optional<PanelAnswer> accept(const PanelQuestion& question, const std::string& answerText);

    Console& console_;
};

}  // namespace orvanel
