#include "common/dossier.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "console/file_table.h"
#include "console/sim/sim_machine.h"
#include "tests/console/run_error_code.h"
#include "tests/console/scratch_folder.h"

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

// A file of the dossier's name whose content no program wrote: input past end, and nothing of it
// reaches memory.
TEST_F(DossierTest, ADamagedDossierIsInputPastEndAndKeepsTheValuesInMemory) {
    std::mt19937 bytes(1989);
    std::string noise;
    for (int i = 0; i < 600; ++i) {
        noise.push_back(static_cast<char>(bytes() % 256));
    }
    const std::string tables = repeated("0\r\n", 33) + repeated("\"\"\r\n", 33);
    struct Case {
        const char* what;
        std::string content;
    };
    const Case cases[] = {
        {"empty", ""},
        {"a first line cut short", "0,2,5,7,5"},
        {"no players", "0,0,5,5,5,5,5,5,5,5,1,12,\"y\"\r\n" + tables},
        {"nine players", "0,9,5,5,5,5,5,5,5,5,1,12,\"y\"\r\n" + tables},
        {"a fractional player count", "0,2.5,5,5,5,5,5,5,5,5,1,12,\"y\"\r\n" + tables},
        {"speed 0", "0,1,5,5,5,5,5,5,5,0,1,12,\"y\"\r\n" + tables},
        {"speed 10", "0,1,10,5,5,5,5,5,5,5,1,12,\"y\"\r\n" + tables},
        {"scoring 4", "0,1,5,5,5,5,5,5,5,5,4,12,\"y\"\r\n" + tables},
        {"scoring 0", "0,1,5,5,5,5,5,5,5,5,0,12,\"y\"\r\n" + tables},
        {"maze 0", "0,1,5,5,5,5,5,5,5,5,1,0,\"y\"\r\n" + tables},
        {"maze 102", "0,1,5,5,5,5,5,5,5,5,1,102,\"y\"\r\n" + tables},
        {"a request beyond 16 bits", "32768,1,5,5,5,5,5,5,5,5,1,1,\"y\"\r\n" + tables},
        {"a sound answer holding a double quote", "0,1,5,5,5,5,5,5,5,5,1,1,y\"\r\n" + tables},
        {"random bytes", noise},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write("dossier", c.content);
        Dossier dossier = playedDossier();
        EXPECT_EQ(read(dossier), errorCode::inputPastEnd);
        EXPECT_EQ(dossier, playedDossier());
        files.closeAll();
    }
}

// Once the first line is read whole and in range, the request in it stands even when the tables
// are damaged, so the launcher does what the game asked; the options are not taken.
TEST_F(DossierTest, ARequestOnAGoodFirstLineIsKeptWhenTheTablesAreDamaged) {
    const std::string firstLine = "2,4,1,1,1,1,1,1,1,1,3,50,\"n\"\r\n";
    const std::string scores = repeated("0\r\n", 33);
    struct Case {
        const char* what;
        std::string tables;
    };
    const Case cases[] = {
        {"no tables", ""},
        {"scores only", scores},
        {"a negative score", "-1\r\n" + repeated("0\r\n", 32) + repeated("\"\"\r\n", 33)},
        {"a fractional score", "0\r\n1.5\r\n" + repeated("0\r\n", 31) + repeated("\"\"\r\n", 33)},
        {"one initials line short", scores + repeated("\"\"\r\n", 32)},
        {"initials holding a double quote", scores + "AB\"C\r\n" + repeated("\"\"\r\n", 32)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write("dossier", firstLine + c.tables);
        Dossier dossier = playedDossier();
        EXPECT_EQ(read(dossier), errorCode::inputPastEnd);
        Dossier expected = playedDossier();
        expected.returnRequest = request::stopPlaying;
        EXPECT_EQ(dossier, expected);
        files.closeAll();
    }
}

TEST_F(DossierTest, AFailedWriteLeavesTheOldDossierWholeAndRaisesItsError) {
    Dossier old = exampleDossier();
    ASSERT_EQ(write(old), 0);
    const std::string oldBytes = folder.read("dossier");

    // A disk that cannot make the new file safe.
    class FailingFlushMachine : public sim::SimMachine {
      public:
        bool flushToDisk(const std::string&) override { return false; }
    } failing;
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
