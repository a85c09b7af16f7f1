/*
 * Reads fixed-length records through mapped fields on real files in a scratch folder. A file is
 * opened under a number with a record length, its fields are laid out, and getRecord then fills
 * them all from one record. The tests cover byte order, reading past the end, creation of missing
 * files and the errors for bad layouts, record numbers and file numbers.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "console/file_table.h"
#include "console/run_error.h"
#include "console/sim/sim_machine.h"
#include "tests/console/run_error_code.h"
#include "tests/support/scratch_folder.h"

namespace orvanel {
namespace {

class RecordFileTest : public ::testing::Test {
  protected:
    ScratchFolder folder;
    sim::SimMachine machine;
    FileTable files{machine, folder.path()};
};

TEST_F(RecordFileTest, TwoByteFieldsAreSignedLittleEndianIntegers) {
    // The length is given because the data holds zero bytes, at the first of which a plain literal
    // would end.
    folder.write("titles", std::string("\x00\x80\xff\x00\x01\x02\xff\xff", 8));
    files.openRecordFile(1, "titles", 4);
    files.mapFields(1, {2, 2});
    files.getRecord(1, 1);
    // The low byte comes first: 00 80 is 8000h, or -32768 as a signed value, and FF 00 is 255. In
    // the second record 01 02 is 0201h = 513 and FF FF is -1.
    EXPECT_EQ(files.fieldInteger(1, 1), -32768);
    EXPECT_EQ(files.fieldInteger(1, 2), 255);
    files.getRecord(1, 2);  // reading a record changes every field at once
    EXPECT_EQ(files.fieldInteger(1, 1), 513);
    EXPECT_EQ(files.fieldInteger(1, 2), -1);
    files.getRecord(1, 1);
    EXPECT_EQ(files.fieldInteger(1, 1), -32768);
}

TEST_F(RecordFileTest, BytesOfAFieldAndRecordsBeyondTheEndReadAsZero) {
    folder.write("TOME", "abcdefgh");
    // The file was written as "TOME"; names are matched without regard to case.
    files.openRecordFile(1, "tome", 5);
    files.mapFields(1, {5});
    // With records of five bytes, record 2 starts at the sixth byte, so it holds "fgh" and two
    // bytes that read as 0.
    files.getRecord(1, 2);  // three bytes of it are in the file
    EXPECT_EQ(files.fieldByte(1, 1, 1), 'f');
    EXPECT_EQ(files.fieldByte(1, 1, 3), 'h');
    EXPECT_EQ(files.fieldByte(1, 1, 4), 0);
    files.getRecord(1, 1);
    EXPECT_EQ(files.fieldByte(1, 1, 5), 'e');
    // The larger numbers probe the offset calculation: 2147483647 * 5 does not fit in 32 bits, and
    // the last one times 5 does not even fit in a long. All must read as zeros, not wrap around to
    // data that exists.
    for (long far : {3L, 1000000L, 2147483647L, std::numeric_limits<long>::max() / 5 - 1,
                     std::numeric_limits<long>::max()}) {
        files.getRecord(1, far);
        EXPECT_EQ(files.fieldByte(1, 1, 1), 0) << far;
    }
    // Byte positions and field numbers count from 1, so 0, a sixth byte of five and an unmapped
    // second field are all refused.
    EXPECT_EQ(runErrorCode([&] { files.fieldByte(1, 1, 0); }), errorCode::illegalFunctionCall);
    EXPECT_EQ(runErrorCode([&] { files.fieldByte(1, 1, 6); }), errorCode::illegalFunctionCall);
    EXPECT_EQ(runErrorCode([&] { files.fieldByte(1, 2, 1); }), errorCode::illegalFunctionCall);
}

TEST_F(RecordFileTest, AMissingFileIsCreatedEmptyInRandomModeButNotForReading) {
    EXPECT_EQ(runErrorCode([&] { files.openForReading(1, "tome"); }), errorCode::fileNotFound);
    EXPECT_FALSE(folder.holds("tome"));
    files.openRecordFile(1, "tome", 5);
    // Opening for records is enough to create the file; nothing has to be written first.
    EXPECT_TRUE(folder.holds("tome"));
    EXPECT_EQ(folder.read("tome"), "");
}

TEST_F(RecordFileTest, FieldLayoutsAndRecordNumbersAreChecked) {
    folder.write("data", std::string(300, 'x'));
    files.openRecordFile(1, "data", 0);  // 128 bytes
    files.openForReading(2, "data");
    struct Case {
        const char* what;
        std::function<void()> action;
        int code;
    };
    // The cases run in order on the same open files, so a layout set by one is still there for the
    // next. Code 0 means that no error is expected.
    const Case cases[] = {
        {"fields filling the record",
         [&] {
             // 100 + 28 + 0 is exactly the record length, and a field of width 0 is allowed; one
             // more byte in the next case is too many.
             files.mapFields(1, {100, 28, 0});
         },
         0},
        {"fields too wide",
         [&] {
             files.mapFields(1, {100, 29});
         },
         errorCode::fieldOverflow},
        {"negative width",
         [&] {
             files.mapFields(1, {2, -1});
         },
         errorCode::illegalFunctionCall},
        {"record 0", [&] { files.getRecord(1, 0); }, errorCode::badRecordNumber},
        {"negative record", [&] { files.getRecord(1, -1); }, errorCode::illegalFunctionCall},
        {"integer of one byte",
         [&] {
             // The layout itself is valid; the error comes from reading a two-byte integer out of
             // a one-byte field.
             files.mapFields(1, {1});
             files.fieldInteger(1, 1);
         },
         errorCode::illegalFunctionCall},
        {"fields of a text file", [&] { files.mapFields(2, {1}); }, errorCode::badFileMode},
        {"record of a text file", [&] { files.getRecord(2, 1); }, errorCode::badFileMode},
        {"file not open", [&] { files.getRecord(3, 1); }, errorCode::badFileNumber},
        {"number 0", [&] { files.openRecordFile(0, "data", 5); }, errorCode::badFileNumber},
        {"number 128", [&] { files.openRecordFile(128, "x", 5); }, errorCode::badFileNumber},
        {"number in use", [&] { files.openRecordFile(1, "data", 5); }, errorCode::fileAlreadyOpen},
        {"negative length", [&] { files.openRecordFile(5, "data", -1); },
         errorCode::illegalFunctionCall},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runErrorCode(c.action), c.code) << c.what;
    }
    files.close(1);
    // Would raise fileAlreadyOpen, as in the case above, if close had not released the number.
    files.openRecordFile(1, "data", 5);  // the number is free again
}

}  // namespace
}  // namespace orvanel
