/*
 * Checks a file table's text files from both sides: the bytes that record lines leave on disk, and
 * the items that come back from them or from hand-made content. Each test works in a scratch
 * folder, mostly through one shared table, and a file must be closed before its final bytes can be
 * checked. Failures are compared as error codes, which runErrorCode takes from the action it runs.
 * The later tests cover modes, names and the two ways of replacing a file.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "console/file_table.h"
#include "console/run_error.h"
#include "console/sim/sim_machine.h"
#include "tests/console/run_error_code.h"
#include "tests/support/scratch_folder.h"

namespace orvanel {
namespace {

constexpr char fileEnd = '\x1a';

class TextFileTest : public ::testing::Test {
  protected:
    ScratchFolder folder;
    sim::SimMachine machine;
    // Declared last because it is built from the machine and the folder's path; members are
    // destroyed in reverse order, so the table goes before both.
    FileTable files{machine, folder.path()};
};

TEST_F(TextFileTest, RecordLinesSeparateItemsByCommasAndQuoteTexts) {
    files.openForWriting(2, "dossier");
    files.writeRecordLine(2, {0, 2, "y"});
    files.writeRecordLine(2, {0, 2, 5, 7, 5, 5, 5, 5, 5, 5, 1, 12, "y"});
    // Whole doubles are written without a decimal point or exponent, so 45360.0 becomes 45360 and
    // -1234567.0 keeps all its digits.
    files.writeRecordLine(2, {45360.0});
    files.writeRecordLine(2, {-5, 0.0, -1234567.0});
    // The quotes protect the leading blank, and the control byte goes out unchanged.
    files.writeRecordLine(2, {" \x02"});
    files.writeRecordLine(2, {""});
    // Closing appends byte 26, the last byte of the expected content.
    files.close(2);
    EXPECT_EQ(folder.read("dossier"),
              "0,2,\"y\"\r\n"
              "0,2,5,7,5,5,5,5,5,5,1,12,\"y\"\r\n"
              "45360\r\n"
              "-5,0,-1234567\r\n"
              "\" \x02\"\r\n"
              "\"\"\r\n" +
                  std::string(1, fileEnd));

    files.openForReading(2, "dossier");
    // Reads take one item after another and run on across line ends; the caller must know the type
    // of each item, as the file does not mark it.
    EXPECT_EQ(files.readInteger(2), 0);
    EXPECT_EQ(files.readInteger(2), 2);
    EXPECT_EQ(files.readText(2), "y");
    for (int expected : {0, 2, 5, 7, 5, 5, 5, 5, 5, 5, 1, 12}) {
        EXPECT_EQ(files.readInteger(2), expected);
    }
    EXPECT_EQ(files.readText(2), "y");
    // Read as a number because 45360 is above 32767, the largest 16-bit integer; readInteger would
    // raise overflow, as for 40000 in the table of cases below.
    EXPECT_EQ(files.readNumber(2), 45360.0);
    EXPECT_EQ(files.readInteger(2), -5);
    EXPECT_EQ(files.readNumber(2), 0.0);
    EXPECT_EQ(files.readNumber(2), -1234567.0);
    EXPECT_EQ(files.readText(2), " \x02");
    EXPECT_EQ(files.readText(2), "");
    // Only byte 26 is left, and it gives an error, unlike the empty quoted text just before it,
    // which is a real item.
    EXPECT_EQ(runErrorCode([&] { files.readText(2); }), errorCode::inputPastEnd);
}

TEST_F(TextFileTest, ReadingPastTheLastOfSixtySevenLinesIsInputPastEnd) {
    files.openForWriting(2, "dossier");
    for (int line = 1; line <= 67; ++line) {
        files.writeRecordLine(2, {line});
    }
    files.close(2);
    files.openForReading(2, "dossier");
    for (int line = 1; line <= 67; ++line) {
        ASSERT_EQ(files.readInteger(2), line);
    }
    EXPECT_EQ(runErrorCode([&] { files.readNumber(2); }), errorCode::inputPastEnd);
}

// One read and what it gives: a number, a text, or an error code.
struct Read {
    // Selects which read function the loop calls; a failure needs it too, since the same content
    // can fail in one kind of read and not in another.
    enum Kind { integer, number, text } kind;
    // Integers and numbers both use the double, and an int is an error code. Variants are equal
    // only when they hold the same alternative, so a number 62 can't pass for the error 62.
    std::variant<double, std::string, int> expected;
};

Read number(double value) {
    return {Read::number, value};
}
Read integer(double value) {
    return {Read::integer, value};
}
Read text(std::string value) {
    return {Read::text, std::move(value)};
}
Read failure(Read::Kind kind, int code) {
    return {kind, code};
}

TEST_F(TextFileTest, ItemsAreReadByTheReadingRules) {
    struct Case {
        const char* what;
        std::string content;
        std::vector<Read> reads;
    };
    const std::string longText(300, 'a');
    // Items are read in order from one open file, so each read starts where the one before
    // stopped. The 300 letters come back as 255 and 45; in the quoted case the second read no
    // longer knows of the opening quote, so the closing one is part of its text. Halves round away
    // from zero: 2.5 gives 3 and -2.5 gives -3. The literal with byte 26 is split because the
    // digit 2 would otherwise join the hex escape, and the last case gives its length, 5, because
    // its first byte is zero.
    const std::vector<Case> cases = {
        {"quoted text keeps blanks and commas", "  \"a, b \" , x\r\n", {text("a, b "), text("x")}},
        {"unquoted text loses trailing blanks", "  abc  ,def\r\n", {text("abc"), text("def")}},
        {"empty lines", "\r\n\r\n", {number(0), text("")}},
        {"numbers end at a blank or a comma", "12 34,56\r\n", {number(12), number(34), number(56)}},
        {"number forms", "-5,1E3,.5,+2D1\r\n", {number(-5), number(1000), number(0.5), number(20)}},
        {"a carriage return alone ends a line", "1\r2\r\n", {integer(1), integer(2)}},
        {"a line feed alone ends a line", "1\n\"a\"\nb", {integer(1), text("a"), text("b")}},
        {"an item cut short by the end", "\"abc", {text("abc"), failure(Read::text, 62)}},
        {"blanks before the end make an empty item",
         "1,   ",
         {number(1), text(""), failure(Read::number, 62)}},
        {"byte 26 ends the file",
         "1\r\n\x1a"
         "2\r\n",
         {number(1), failure(Read::number, 62)}},
        {"an empty file", "", {failure(Read::text, 62)}},
        {"texts end after 255 characters",
         longText + "\r\n",
         {text(longText.substr(0, 255)), text(longText.substr(255))}},
        {"quoted texts too, the rest read as a text of its own",
         "\"" + longText + "\"\r\n",
         {text(longText.substr(0, 255)), text(longText.substr(255) + "\"")}},
        {"text read as a number", "\"7\",abc\r\n", {number(0), number(0)}},
        {"integers are rounded", "2.5,-2.5\r\n", {integer(3), integer(-3)}},
        {"an integer beyond 16 bits", "40000\r\n", {failure(Read::integer, errorCode::overflow)}},
        {"any byte",
         std::string("\x00\xff\x01,\x80", 5),
         {text(std::string("\x00\xff\x01", 3)), text("\x80")}},
    };
    for (const Case& c : cases) {
        folder.write("input", c.content);
        files.openForReading(3, "input");
        for (const Read& read : c.reads) {
            std::variant<double, std::string, int> got;
            int code = runErrorCode([&] {
                switch (read.kind) {
                    case Read::integer:
                        // The cast selects the double alternative; an uncast integer would land in
                        // the int one, which stands for error codes.
                        got = static_cast<double>(files.readInteger(3));
                        break;
                    case Read::number:
                        got = files.readNumber(3);
                        break;
                    case Read::text:
                        got = files.readText(3);
                        break;
                }
            });
            // Zero means the read raised nothing; any other code replaces the value, so one
            // comparison serves both outcomes.
            if (code != 0) {
                got = code;
            }
            EXPECT_EQ(got, read.expected) << c.what;
        }
        // The next case opens number 3 again, on new content under the same name.
        files.close(3);
    }
}

// Where each item ended, as the dossier's reader checks it against the record form.
TEST_F(TextFileTest, EachItemTellsWhereItEnded) {
    struct Case {
        const char* what;
        std::string content;
        std::vector<ItemEnd> ends;  // one read of a text each
    };
    const std::string longText(300, 'a');
    // A carriage return with its line feed is one line end, and either alone is one too. Blanks
    // after a closing quote are passed over before the end is judged, so the second case still
    // reports the file's end. Elsewhere means that the item stopped at none of the proper places:
    // at a letter after the quote, at the end of the file with the quote still open, or after 255
    // characters with more to come.
    const std::vector<Case> cases = {
        {"commas and line ends",
         "a,\"b\"\r\nc\rd\n",
         {ItemEnd::comma, ItemEnd::lineEnd, ItemEnd::lineEnd, ItemEnd::lineEnd}},
        {"the end of the file", "\"a\"  \x1a", {ItemEnd::fileEnd}},
        {"byte 26 inside quotes is the item's",
         "\"a\x1a"
         "b\"\r\n",
         {ItemEnd::lineEnd}},
        {"more after the closing quote", "\"a\"b,c\r\n", {ItemEnd::elsewhere}},
        {"no closing quote", "\"abc", {ItemEnd::elsewhere}},
        {"a text of 256 characters", longText + "\r\n", {ItemEnd::elsewhere}},
        {"a quoted text of 256 characters", "\"" + longText + "\"\r\n", {ItemEnd::elsewhere}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write("input", c.content);
        files.openForReading(3, "input");
        for (ItemEnd end : c.ends) {
            // The text itself is dropped; the read is needed because lastItemEnd tells of the
            // latest item.
            files.readText(3);
            EXPECT_EQ(files.lastItemEnd(3), end);
        }
        files.close(3);
    }
    // A number, then whatever follows its blanks.
    folder.write("input", "12 ,34 56\r\n");
    files.openForReading(3, "input");
    // The blank after 12 is skipped and the comma taken as its end; after 34 the blank leads to
    // the digit 5, so that item ends elsewhere.
    EXPECT_EQ(files.readNumber(3), 12);
    EXPECT_EQ(files.lastItemEnd(3), ItemEnd::comma);
    EXPECT_EQ(files.readNumber(3), 34);
    EXPECT_EQ(files.lastItemEnd(3), ItemEnd::elsewhere);
    files.close(3);
}

// Byte 26 inside quotes is read as a character, and the items after it are read too; what is
// left of a line can be passed over to the next one, line ends inside quotes counted.
TEST_F(TextFileTest, QuotedItemsRunToTheirClosingQuote) {
    folder.write("input", "\"a\x1a\nb\",x,y\r\n7\r\n");
    files.openForReading(3, "input");
    EXPECT_EQ(files.readText(3), "a\x1a\nb");
    // The line feed inside the quotes counts as 1. Skipping x and y takes their line's end, making
    // 2, and reading 7 takes its own, making 3.
    EXPECT_EQ(files.lineEndsTaken(3), 1);
    files.skipLine(3);
    EXPECT_EQ(files.lineEndsTaken(3), 2);
    EXPECT_EQ(files.readInteger(3), 7);
    EXPECT_EQ(files.lineEndsTaken(3), 3);
    files.skipLine(3);  // at the end: nothing to pass over
    EXPECT_EQ(runErrorCode([&] { files.readText(3); }), errorCode::inputPastEnd);
}

TEST_F(TextFileTest, ModesAndNumbersAreChecked) {
    folder.write("in", "1\r\n");
    files.openForReading(1, "in");
    files.openForWriting(2, "out");
    EXPECT_EQ(runErrorCode([&] { files.writeRecordLine(1, {1}); }), errorCode::badFileMode);
    EXPECT_EQ(runErrorCode([&] { files.readText(2); }), errorCode::badFileMode);
    EXPECT_EQ(runErrorCode([&] { files.readText(3); }), errorCode::badFileNumber);
    // Number 2 is still open for writing, so it can't be opened again before a close.
    EXPECT_EQ(runErrorCode([&] { files.openForReading(2, "in"); }), errorCode::fileAlreadyOpen);
    EXPECT_EQ(runErrorCode([&] { files.openForWriting(0, "x"); }), errorCode::badFileNumber);
    EXPECT_EQ(runErrorCode([&] { files.openForWriting(3, "a/b"); }), errorCode::badFileName);
    std::filesystem::create_directory(folder.path() / "folder");
    // The name is found but belongs to a folder, which can't be opened as a file.
    EXPECT_EQ(runErrorCode([&] { files.openForReading(3, "folder"); }), errorCode::badFileName);
    files.close(3);  // not open: nothing happens
    files.closeAll();
    // Nothing was written to this file, so the closing byte is all it holds; closeAll finishes
    // files just as close does.
    EXPECT_EQ(folder.read("out"), std::string(1, fileEnd));
    files.openForReading(1, "in");  // numbers free again
}

TEST_F(TextFileTest, NamesMatchWhateverTheirCase) {
    folder.write("DOSSIER", "7\r\n");
    files.openForReading(2, "dossier");
    EXPECT_EQ(files.readInteger(2), 7);
    files.close(2);
    // A third spelling must reach the same file. A second file, possible where the file system
    // tells cases apart, would show in the count of entries below.
    files.openForWriting(2, "Dossier");
    files.writeRecordLine(2, {8});
    files.close(2);
    EXPECT_EQ(folder.read("DOSSIER"), "8\r\n\x1a");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(TextFileTest, AReplacementAppearsWholeOnCloseAndAFailureKeepsTheOldFile) {
    folder.write("dossier", "old\r\n");
    files.openForWriting(2, "dossier", Replacement::atomic);
    files.writeRecordLine(2, {1, "new"});
    // Until the close, a reader of the folder still sees the old content; the new line takes its
    // place only then.
    EXPECT_EQ(folder.read("dossier"), "old\r\n");
    files.close(2);
    EXPECT_EQ(folder.read("dossier"), "1,\"new\"\r\n\x1a");

    sim::SimMachine failing;
    // The failing flush makes close raise an error before the old file is replaced, so the content
    // from the first half of the test survives.
    failing.setFlushesFail(true);
    FileTable failingFiles(failing, folder.path());
    failingFiles.openForWriting(2, "dossier", Replacement::atomic);
    failingFiles.writeRecordLine(2, {2});
    EXPECT_EQ(runErrorCode([&] { failingFiles.close(2); }), errorCode::diskMediaError);
    EXPECT_EQ(folder.read("dossier"), "1,\"new\"\r\n\x1a");

    {
        // The inner block destroys this table without a close, which drops the replacement instead
        // of finishing it. The checks after the block depend on the destructor having run.
        FileTable abandoned(machine, folder.path());
        abandoned.openForWriting(2, "dossier", Replacement::atomic);
        abandoned.writeRecordLine(2, {3});
    }
    EXPECT_EQ(folder.read("dossier"), "1,\"new\"\r\n\x1a");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left behind
}

TEST_F(TextFileTest, ADirectWriteEmptiesTheFileAtOnce) {
    folder.write("dossier", "old\r\n");
    files.openForWriting(2, "dossier");
    // Without Replacement::atomic the old content is gone from the moment of opening, even if
    // nothing is ever written.
    EXPECT_EQ(folder.read("dossier"), "");
    files.closeAll();
}

}  // namespace
}  // namespace orvanel
