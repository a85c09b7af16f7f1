#include "common/dossier.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "console/file_table.h"
#include "console/run_error.h"
#include "console/sim/sim_machine.h"
#include "tests/console/run_error_code.h"
#include "tests/support/scratch_folder.h"

namespace orvanel {
namespace {

std::string repeated(std::string_view line, int times) {
    std::string lines;
    for (int i = 0; i < times; ++i) {
        lines += line;
    }
    return lines;
}

// The options of the example line, two players of speeds 5 and 7 on maze 12, and empty tables.
Dossier exampleDossier() {
    Dossier dossier;
    dossier.playerCount = 2;
    dossier.markerSpeed(2) = 7;
    dossier.mazeNumber = 12;
    return dossier;
}

const std::string exampleLine = "0,2,5,7,5,5,5,5,5,5,1,12,\"y\"\r\n";
const std::string emptyTables = repeated("0\r\n", 33) + repeated("\"\"\r\n", 33);

// A dossier unlike the defaults in every field, to see what a read keeps.
Dossier playedDossier() {
    Dossier dossier;
    dossier.returnRequest = 1;
    dossier.playerCount = 3;
    dossier.markerSpeeds = {9, 1, 4, 2, 3, 6, 8, 7};
    dossier.scoringMethod = scoring::timeRuns;
    dossier.mazeNumber = 101;
    dossier.fullSound = "n";
    dossier.highScores(1, 5) = 45360;
    dossier.initials(1, 5) = "ZED";
    return dossier;
}

class DossierTest : public ::testing::Test {
  protected:
    int read(Dossier& dossier) {
        return runErrorCode([&] { transferDossier(files, dossier, dossierRead); });
    }
    int write(Dossier& dossier) {
        return runErrorCode([&] { transferDossier(files, dossier, dossierWrite); });
    }

    ScratchFolder folder;
    sim::SimMachine machine;
    FileTable files{machine, folder.path()};
};

TEST_F(DossierTest, DefaultsAreValidOptionsWithEmptyTables) {
    Dossier dossier;
    EXPECT_EQ(dossier.returnRequest, 0);
    EXPECT_EQ(dossier.playerCount, 1);
    for (int player = 1; player <= maxPlayers; ++player) {
        EXPECT_EQ(dossier.markerSpeed(player), 5);
    }
    EXPECT_EQ(dossier.scoringMethod, scoring::countPoints);
    EXPECT_EQ(dossier.mazeNumber, 1);
    EXPECT_EQ(dossier.fullSound, "y");
    EXPECT_EQ(dossier.highScores(3, 11), 0);
    EXPECT_EQ(dossier.initials(3, 11), "");
}

TEST_F(DossierTest, WritesSixtySevenRecordLinesAndTheClosingByte) {
    Dossier dossier = exampleDossier();
    ASSERT_EQ(write(dossier), 0);
    EXPECT_EQ(folder.read("dossier"), exampleLine + emptyTables + "\x1a");
}

TEST_F(DossierTest, TablesGoRankByRankAndLevelByLevelWithinARank) {
    Dossier dossier = exampleDossier();
    dossier.highScores(1, 2) = 45360;
    dossier.highScores(2, 1) = 7;
    dossier.initials(1, 11) = "AB";
    dossier.initials(3, 11) = "Q";
    ASSERT_EQ(write(dossier), 0);
    std::string scores = "0\r\n45360\r\n" + repeated("0\r\n", 9) + "7\r\n" + repeated("0\r\n", 21);
    std::string initials =
        repeated("\"\"\r\n", 10) + "\"AB\"\r\n" + repeated("\"\"\r\n", 21) + "\"Q\"\r\n";
    EXPECT_EQ(folder.read("dossier"), exampleLine + scores + initials + "\x1a");
}

TEST_F(DossierTest, EveryFieldReadsBackAsWritten) {
    Dossier written = playedDossier();
    written.returnRequest = -32768;
    written.highScores(3, 11) = 123456789012;
    written.initials(2, 3) = std::string(" \x02");  // initials left blank
    written.initials(3, 1) = " A,";
    ASSERT_EQ(write(written), 0);
    Dossier read;
    ASSERT_EQ(this->read(read), 0);
    EXPECT_EQ(read, written);
    EXPECT_EQ(read.initials(2, 3), " \x02");
}

TEST_F(DossierTest, AMissingDossierIsFileNotFoundAndKeepsEverything) {
    Dossier dossier = playedDossier();
    EXPECT_EQ(read(dossier), errorCode::fileNotFound);
    EXPECT_EQ(dossier, playedDossier());
}

// A dossier of every kind of value, its lines as the program writes them (without their
// CR LF), to be damaged one line at a time.
Dossier fullDossier() {
    Dossier dossier = playedDossier();
    for (int rank = 1; rank <= rankCount; ++rank) {
        for (int level = 1; level <= finalLevel; ++level) {
            dossier.highScores(rank, level) = 1000 * (4 - rank) + level;
            dossier.initials(rank, level) = std::string(1, static_cast<char>('A' + level)) + "Z";
        }
    }
    return dossier;
}

std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) {
        lines.push_back(bytes.substr(at, end - at));
    }
    return lines;
}

std::string fileOf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line + "\r\n";
    }
    return bytes + "\x1a";
}

// Line 2 + (rank - 1) * 11 + (level - 1) holds a score; 33 lines further on, its initials.
constexpr int scoreLine(int rank, int level) {
    return 2 + (rank - 1) * finalLevel + (level - 1);
}
constexpr int initialsLine(int rank, int level) {
    return scoreLine(rank, level) + rankCount * finalLevel;
}

// A damaged dossier is input past end. Every item that ends where the record form says and is in
// range is kept; an item missing, out of range or not ending in place takes its default, and the
// rest of its line with it, but never a later line, which is read in its own place.
TEST_F(DossierTest, ADamagedDossierKeepsEveryItemReadWholeAndInRange) {
    const Dossier full = fullDossier();
    Dossier written = full;
    ASSERT_EQ(write(written), 0);
    const std::vector<std::string> good = linesOf(folder.read("dossier"));
    ASSERT_EQ(good.size(), 67u);
    const Dossier defaults;
    const std::string longText(300, 'L');

    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> damage;
        std::function<void(Dossier&)> expected;  // what becomes of the full dossier
    };
    const Case cases[] = {
        {"nine players", [](auto& l) { l[0] = "1,9,9,1,4,2,3,6,8,7,2,101,\"n\""; },
         [&](Dossier& d) { d.playerCount = defaults.playerCount; }},
        {"speed 0", [](auto& l) { l[0] = "1,3,9,1,4,2,3,6,8,0,2,101,\"n\""; },
         [&](Dossier& d) { d.markerSpeed(8) = 5; }},
        {"a fractional speed", [](auto& l) { l[0] = "1,3,9,1.5,4,2,3,6,8,7,2,101,\"n\""; },
         [&](Dossier& d) { d.markerSpeed(2) = 5; }},
        {"scoring 4 and maze 102", [](auto& l) { l[0] = "1,3,9,1,4,2,3,6,8,7,4,102,\"n\""; },
         [&](Dossier& d) {
             d.scoringMethod = defaults.scoringMethod;
             d.mazeNumber = defaults.mazeNumber;
         }},
        {"a request beyond 16 bits", [](auto& l) { l[0] = "32768,3,9,1,4,2,3,6,8,7,2,101,\"n\""; },
         [&](Dossier& d) { d.returnRequest = defaults.returnRequest; }},
        {"a sound answer holding a double quote",
         [](auto& l) { l[0] = "1,3,9,1,4,2,3,6,8,7,2,101,n\""; },
         [&](Dossier& d) { d.fullSound = defaults.fullSound; }},
        {"a first line cut short", [](auto& l) { l[0] = "1,3,9,1"; },
         [&](Dossier& d) {
             Dossier first = defaults;
             first.returnRequest = 1;
             first.playerCount = 3;
             first.markerSpeed(1) = 9;
             d.returnRequest = first.returnRequest;
             d.playerCount = first.playerCount;
             d.markerSpeeds = first.markerSpeeds;
             d.scoringMethod = first.scoringMethod;
             d.mazeNumber = first.mazeNumber;
             d.fullSound = first.fullSound;
         }},
        {"a fourteenth item on the first line",
         [](auto& l) { l[0] = "1,3,9,1,4,2,3,6,8,7,2,101,\"n\",5"; },
         [&](Dossier& d) { d.fullSound = defaults.fullSound; }},
        {"a negative score", [](auto& l) { l[scoreLine(1, 1) - 1] = "-1"; },
         [](Dossier& d) { d.highScores(1, 1) = 0; }},
        {"a score of two items", [](auto& l) { l[scoreLine(2, 4) - 1] = "50,60"; },
         [](Dossier& d) { d.highScores(2, 4) = 0; }},
        {"a score and more after a blank", [](auto& l) { l[scoreLine(3, 11) - 1] = "12 34"; },
         [](Dossier& d) { d.highScores(3, 11) = 0; }},
        {"initials holding a double quote", [](auto& l) { l[initialsLine(1, 2) - 1] = "AB\"C"; },
         [](Dossier& d) { d.initials(1, 2) = ""; }},
        {"quoted initials with more after the quote",
         [](auto& l) { l[initialsLine(2, 2) - 1] = "\"AB\"C"; },
         [](Dossier& d) { d.initials(2, 2) = ""; }},
        {"quoted initials longer than 255 characters",
         [&](auto& l) { l[initialsLine(2, 5) - 1] = "\"" + longText + "\""; },
         [](Dossier& d) { d.initials(2, 5) = ""; }},
        {"unquoted initials longer than 255 characters",
         [&](auto& l) { l[initialsLine(3, 1) - 1] = longText; },
         [](Dossier& d) { d.initials(3, 1) = ""; }},
        // A quoted item runs on to the next quote, through the line end: the next line is lost
        // with it, and the one after is read in its place again.
        {"initials without their closing quote",
         [](auto& l) { l[initialsLine(3, 3) - 1] = "\"AB"; },
         [](Dossier& d) {
             d.initials(3, 3) = "";
             d.initials(3, 4) = "";
         }},
        {"the last initials line missing", [](auto& l) { l.pop_back(); },
         [](Dossier& d) { d.initials(3, 11) = ""; }},
        {"the tables missing", [](auto& l) { l.resize(1); },
         [](Dossier& d) {
             d.highScores = Dossier{}.highScores;
             d.initials = Dossier{}.initials;
         }},
        {"an empty file", [](auto& l) { l.clear(); }, [&](Dossier& d) { d = defaults; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = good;
        c.damage(lines);
        folder.write("dossier", lines.empty() ? std::string() : fileOf(lines));
        Dossier dossier = playedDossier();
        EXPECT_EQ(read(dossier), errorCode::inputPastEnd);
        Dossier expected = full;
        c.expected(expected);
        EXPECT_EQ(dossier, expected);
        files.closeAll();
    }
}

// A dossier one line short is placed by the shapes of its lines: a missing line takes its own
// item, and within its own section the lines after it move up one (which line went cannot be
// told), but no item ever lands in another section.
TEST_F(DossierTest, AMissingLineMovesNoItemIntoAnotherSection) {
    Dossier written = fullDossier();
    ASSERT_EQ(write(written), 0);
    const std::vector<std::string> good = linesOf(folder.read("dossier"));
    Dossier defaults;
    ASSERT_EQ(write(defaults), 0);
    const std::vector<std::string> empty = linesOf(folder.read("dossier"));
    ASSERT_EQ(good.size(), 67u);
    const int lastScoreLine = scoreLine(rankCount, finalLevel);
    for (int missing = 1; missing <= 67; ++missing) {
        SCOPED_TRACE(missing);
        std::vector<std::string> lines = good;
        lines.erase(lines.begin() + (missing - 1));
        folder.write("dossier", fileOf(lines));
        Dossier dossier = playedDossier();
        EXPECT_EQ(read(dossier), errorCode::inputPastEnd);
        // What was read, as the program would write it again.
        ASSERT_EQ(write(dossier), 0);
        const int sectionEnd = missing == 1 ? 1 : missing <= lastScoreLine ? lastScoreLine : 67;
        std::vector<std::string> expected = good;
        for (int line = missing; line < sectionEnd; ++line) {
            expected[line - 1] = good[line];
        }
        expected[sectionEnd - 1] = empty[sectionEnd - 1];
        EXPECT_EQ(linesOf(folder.read("dossier")), expected);
    }
}

// Random bytes are damage too: error 62, and whatever is kept is in range.
TEST_F(DossierTest, RandomBytesAreADamagedDossier) {
    std::mt19937 bytes(1989);
    for (int trial = 0; trial < 20; ++trial) {
        std::string noise;
        for (int i = 0; i < 600; ++i) {
            noise.push_back(static_cast<char>(bytes() % 256));
        }
        folder.write("dossier", noise);
        Dossier dossier = playedDossier();
        EXPECT_EQ(read(dossier), errorCode::inputPastEnd);
        EXPECT_GE(dossier.playerCount, 1);
        EXPECT_LE(dossier.playerCount, maxPlayers);
        EXPECT_GE(dossier.mazeNumber, firstMaze);
        EXPECT_LE(dossier.mazeNumber, finalMaze);
        files.closeAll();
    }
}

// Byte 26 ends a file and a line end a line, but inside quotes each is a character like any
// other: initials typed with them read back whole, and so does everything after them.
TEST_F(DossierTest, ControlCodesInsideQuotesArePartOfTheItem) {
    Dossier written = fullDossier();
    written.initials(1, 1) = "\x1a";
    written.initials(2, 6) =
        "A\x1a"
        "B";
    written.initials(2, 7) = "\n";
    written.initials(3, 8) = "A\rB";
    written.fullSound = "\x1a";
    ASSERT_EQ(write(written), 0);
    Dossier read;
    ASSERT_EQ(this->read(read), 0);
    EXPECT_EQ(read, written);
}

// A line end and then byte 26 inside quotes: a line that begins with byte 26 is no file end.
TEST_F(DossierTest, ByteTwentySixAfterALineEndInsideQuotesEndsNothing) {
    for (const char* initials : {"\n\x1a",
                                 "\r\x1a"
                                 "A"}) {
        Dossier written = fullDossier();
        written.initials(3, 10) = initials;
        ASSERT_EQ(write(written), 0);
        Dossier read;
        EXPECT_EQ(this->read(read), 0);
        EXPECT_EQ(read, written);
    }
}

TEST_F(DossierTest, AFailedWriteLeavesTheOldDossierWholeAndRaisesItsError) {
    Dossier old = exampleDossier();
    ASSERT_EQ(write(old), 0);
    const std::string oldBytes = folder.read("dossier");

    // A disk that cannot make the new file safe.
    sim::SimMachine failing;
    failing.setFlushesFail(true);
    FileTable failingFiles(failing, folder.path());
    Dossier changed = playedDossier();
    int code = runErrorCode([&] { transferDossier(failingFiles, changed, dossierWrite); });
    EXPECT_EQ(code, errorCode::diskMediaError);
    EXPECT_EQ(folder.read("dossier"), oldBytes);
}

// The shipped dossier reads as a whole and is written back byte for byte by either program.
TEST_F(DossierTest, TheShippedDossierReadsAndWritesBackUnchanged) {
    std::ifstream shipped(ORVANEL_SHIPPED_DOSSIER, std::ios::binary);
    ASSERT_TRUE(shipped);
    const std::string bytes{std::istreambuf_iterator<char>(shipped), {}};
    folder.write("dossier", bytes);
    Dossier dossier = playedDossier();
    ASSERT_EQ(read(dossier), 0);
    EXPECT_EQ(dossier.returnRequest, request::none);
    ASSERT_EQ(write(dossier), 0);
    EXPECT_EQ(folder.read("dossier"), bytes);
}

}  // namespace
}  // namespace orvanel
