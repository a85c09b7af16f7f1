/*
 * Asks one launcher question at a time and hands back only a valid answer. askPanel loops over
 * three steps: the lines are drawn, keys are read into a text, and the text is checked against the
 * kind of answer wanted. A refused text brings a tune, a blanked panel and a fresh round, while
 * Esc leaves the loop with nothing. Only a long entry has real line editing, since other questions
 * end at the first character typed.
 */
#include "launcher/dialog_panel.h"

#include "common/error_tune.h"
#include "console/console.h"
#include "console/key_codes.h"
#include "console/numbers.h"
#include "console/pass_clock.h"
#include "console/text_screen.h"
#include "console/tone_output.h"

namespace orvanel {

namespace {

constexpr long refusalPause = 100;
// Parentheses matter: braces would make a two-character string out of 40 and the space.
const std::string blankLine(panel::width, ' ');

bool isExtended(const std::string& key) {
    return key.size() == 2 && key[0] == '\0';
}

}  // namespace

PanelQuestion yesOrNoQuestion(int answerRow) {
    PanelQuestion question;
    question.answerMode = AnswerMode::yesOrNo;
    question.answerRow = answerRow;
    return question;
}

// The entry takes a single key unless the caller also sets longEntry, which a maximum above 9
// needs.
PanelQuestion wholeNumberQuestion(int answerRow, int maximum) {
    PanelQuestion question;
    question.answerMode = AnswerMode::wholeNumber;
    question.answerRow = answerRow;
    question.answerMaximum = maximum;
    return question;
}

void DialogPanel::blank() {
    for (int row = panel::firstRow; row < panel::firstRow + panel::lineCount; ++row) {
        console_.screen.setCursor(row, panel::column, 0);
        console_.screen.print({blankLine});
    }
}

void DialogPanel::draw(const PanelQuestion& question) {
    for (int line = 1; line <= panel::lineCount; ++line) {
        console_.screen.setCursor(line + panel::firstRow - 1, panel::column, 0);
        console_.screen.print({question.panelLines[line]});
    }
}

std::optional<PanelAnswer> DialogPanel::askPanel(const PanelQuestion& question) {
    while (true) {
        draw(question);
        std::string answerText;
        if (!readAnswer(question, answerText)) {
            return std::nullopt;
        }
        if (auto answer = accept(question, answerText)) {
            console_.screen.showCursor(false);
            return answer;
        }
        console_.tones.play(errorTune);
        // Clears also the rows whose line is empty, which draw would leave as they are.
        blank();
        console_.clock.countPasses(refusalPause);
    }
}

bool DialogPanel::readAnswer(const PanelQuestion& question, std::string& answerText) {
    TextScreen& screen = console_.screen;
    // The positions of the entry: 0 to 2 take characters, 3 is the terminator after them.
    constexpr int terminator = 3;
    int position = 0;
    bool cellFresh = true;  // the cursor is to clear its cell before the next key
    while (true) {
        int column = panel::answerColumn + position;
        if (cellFresh) {
            screen.setCursor(question.answerRow, column, 1);
            if (position < terminator) {
                screen.print({" "});
                screen.setCursor(question.answerRow, column);
            }
            cellFresh = false;
        }
        std::string key = console_.clock.waitForKey();
        if (key == keyText::escape) {
            return false;
        }
        if (isExtended(key)) {
            continue;
        }
        // Backspace comes before the terminator check so that a full entry can still be corrected:
        // after "101" the position drops from 3 to 2 and "10" remains.
        if (key == keyText::backspace) {
            if (position > 0) {
                --position;
                answerText.resize(position == 0 ? 0 : static_cast<std::size_t>(position));
            }
            cellFresh = true;
            continue;
        }
        if (position == terminator) {
            // Any other key, Enter included, ends the entry and is neither shown nor kept.
            return true;
        }
        if (key == keyText::enter) {
            // Enter on an empty entry counts as 0, which holds no y or n and lies below 1, so
            // accept refuses it in both modes.
            if (position == 0) {
                answerText.assign(1, '0');  // assign: = "0" trips a false -Wrestrict in GCC 12
            }
            return true;
        }
        screen.print({key});
        if (position == 0) {
            answerText = key;
        } else {
            answerText += key;
        }
        if (!question.longEntry) {
            return true;
        }
        ++position;
        cellFresh = true;
    }
}

std::optional<PanelAnswer> DialogPanel::accept(const PanelQuestion& question,
                                               const std::string& answerText) {
    PanelAnswer answer;
    if (question.answerMode == AnswerMode::yesOrNo) {
        if (answerText.find_first_of("yYnN") == std::string::npos) {
            return std::nullopt;
        }
        answer.yes = answerText.find_first_of("yY") != std::string::npos;
        return answer;
    }
    // Fractions are cut before the range check, so a value of 2.5 counts as 2, and 0.5 becomes 0
    // and is refused. The check runs on the double, so the cast below only sees values from 1 to
    // the maximum.
    double whole = floorValue(numberFromText(answerText));
    if (whole > question.answerMaximum || whole < 1) {
        return std::nullopt;
    }
    answer.number = static_cast<int>(whole);
    return answer;
}

}  // namespace orvanel
