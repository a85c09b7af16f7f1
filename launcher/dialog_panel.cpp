#include "launcher/dialog_panel.h"

#include "common/error_tune.h"
#include "console/console.h"
#include "console/key_codes.h"
#include "console/numbers.h"

namespace orvanel {

namespace {

constexpr long refusalPause = 100;
const std::string blankLine(panel::width, ' ');

bool isExtended(const std::string& key) {
    return key.size() == 2 && key[0] == '\0';
}

}  // namespace

void DialogPanel::clearLines() {
    for (auto& line : panelLines) {
        line.clear();
    }
}

void DialogPanel::blank() {
    for (int row = panel::firstRow; row < panel::firstRow + panel::lineCount; ++row) {
        console_.screen.setCursor(row, panel::column, 0);
        console_.screen.print({blankLine});
    }
}

void DialogPanel::draw() {
    for (int line = 1; line <= panel::lineCount; ++line) {
        console_.screen.setCursor(line + panel::firstRow - 1, panel::column, 0);
        console_.screen.print({panelLines[line]});
    }
}

PanelOutcome DialogPanel::askPanel() {
    if (answerMode == AnswerMode::b) {
        blank();
        return PanelOutcome::answered;
    }
    while (true) {
        draw();
        std::string answerText;
        if (!readAnswer(answerText)) {
            longEntry = false;
            return PanelOutcome::cancelled;
        }
        if (accept(answerText)) {
            console_.screen.showCursor(false);
            return PanelOutcome::answered;
        }
        console_.tones.play(errorTune);
        blank();
        console_.clock.countPasses(refusalPause);
    }
}

bool DialogPanel::readAnswer(std::string& answerText) {
    TextScreen& screen = console_.screen;
    // The positions of the entry: 0 to 2 take characters, 3 is the terminator after them.
    constexpr int terminator = 3;
    int position = 0;
    bool cellFresh = true;  // the cursor is to clear its cell before the next key
    while (true) {
        int column = answerColumn + position;
        if (cellFresh) {
            screen.setCursor(answerRow, column, 1);
            if (position < terminator) {
                screen.print({" "});
                screen.setCursor(answerRow, column);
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
            if (position == 0) {
                answerText = "0";
            }
            return true;
        }
        screen.print({key});
        if (position == 0) {
            answerText = key;
        } else {
            answerText += key;
        }
        if (!longEntry) {
            return true;
        }
        ++position;
        cellFresh = true;
    }
}

bool DialogPanel::accept(const std::string& answerText) {
    if (answerMode == AnswerMode::yes) {
        if (answerText.find_first_of("yYnN") == std::string::npos) {
            return false;
        }
        yesNoAnswer = answerText.find_first_of("yY") != std::string::npos ? "y" : "n";
        return true;
    }
    double whole = floorValue(numberFromText(answerText));
    if (whole > answerMaximum || whole < 1) {
        return false;
    }
    numberAnswer = static_cast<int>(whole);
    return true;
}

}  // namespace orvanel
