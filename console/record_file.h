// A random-access file of fixed-length records, read one record at a time into a buffer over
// which fixed-width fields are laid.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <vector>

#include "console/file_handle.h"

namespace orvanel {

class RecordFile {
  public:
    static constexpr int defaultRecordLength = 128;
    static constexpr int longestRecord = 32767;

    // A record length outside 0 to 32767 is error 5.
    static void requireRecordLength(int recordLength);
    // Reads records from the file opened; a record length of 0 means 128.
    RecordFile(FileHandle file, int recordLength);

    // Lays the fields over the buffer one after the other; they may not outgrow the record.
    void mapFields(std::initializer_list<int> widths);
    // Reads record n (from 1) into the buffer; what lies beyond the file's end reads as 0.
    void get(long recordNumber);

    // Field numbers count from 1 in the order mapped; positions within a field from 1.
    std::int16_t fieldInteger(int field) const;
    std::uint8_t fieldByte(int field, int position) const;

  private:
    struct Field {
        int start;
        int width;
    };
    const Field& field(int number) const;

    FileHandle file_;
    std::vector<std::uint8_t> buffer_;
    std::vector<Field> fields_;
    // Where the stream stands after the last read, or unknownPlace: a record read in turn after
    // the one before needs no seek.
    static constexpr long unknownPlace = -1;
    long place_ = unknownPlace;
};

}  // namespace orvanel
