/*
 * Reads a table of numbers from a record file, closes it, and only then draws, so the file plays
 * no part in the pacing. The table serves two purposes: its front holds pairs of cell memory
 * offsets, taken in order by one running index through the bursts and the sweep, and its last 40
 * entries hold the frequencies of the burst tones.
 */
#include "launcher/title_animation.h"

#include <array>
#include <cstdint>

#include "console/console.h"
#include "console/file_table.h"
#include "console/pass_clock.h"
#include "console/text_screen.h"
#include "console/tone_output.h"

namespace orvanel {

namespace {

constexpr int recordsRead = 94;
constexpr int fieldsPerRecord = 10;
constexpr int fieldWidth = 2;
constexpr int recordLength = fieldsPerRecord * fieldWidth;
constexpr int titleFileNumber = 1;

constexpr int shadedBlock = 178;
constexpr int brightAttribute = 42;

constexpr int groups = 4;
constexpr int burstsPerGroup = 10;
constexpr int pairsPerBurst = 9;
constexpr float burstTicks = 3;
constexpr long groupPause = 16200;
// The 4 * 10 bursts take one frequency each, entries 901 to 940, so the melody ends exactly at the
// table's last entry.
constexpr int firstMelodyEntry = 901;

constexpr int sweepSteps = 43;
constexpr int pairsPerSweepStep = 2;
constexpr int sweepStartHz = 50;
constexpr int sweepRiseHz = 20;
constexpr float sweepTicks = 1;
constexpr float finalTicks = 9;
constexpr int closingPauses = 3;
constexpr long closingPause = 30000;

// TitleTable entries 1 to 940, as the screens count them; entry 0 is unused.
using TitleTable = std::array<std::int16_t, recordsRead * fieldsPerRecord + 1>;

TitleTable readTitleTable(Console& console) {
    TitleTable table{};
    FileTable& files = console.files;
    files.openRecordFile(titleFileNumber, titleTableFileName, recordLength);
    files.mapFields(titleFileNumber, {fieldWidth, fieldWidth, fieldWidth, fieldWidth, fieldWidth,
                                      fieldWidth, fieldWidth, fieldWidth, fieldWidth, fieldWidth});
    for (int record = 1; record <= recordsRead; ++record) {
        files.getRecord(titleFileNumber, record);
        for (int field = 1; field <= fieldsPerRecord; ++field) {
            // Records and fields both count from 1: record 1, field 1 fills entry 1, and record
            // 94, field 10 fills entry 940.
            table[fieldsPerRecord * (record - 1) + field] =
                files.fieldInteger(titleFileNumber, field);
        }
    }
    files.close(titleFileNumber);
    return table;
}

}  // namespace

void playTitleAnimation(Console& console) {
    const TitleTable titleTable = readTitleTable(console);
    int p = 1;
    int q = firstMelodyEntry;
    // Captures p by reference, so the sweep carries on where the bursts stop: they use entries 1
    // to 720, the sweep 721 to 892, short of the melody.
    auto pairStep = [&] {
        console.screen.pokeByte(titleTable[p], shadedBlock);
        console.screen.pokeByte(titleTable[p + 1], brightAttribute);
        p += 2;
    };

    for (int group = 0; group < groups; ++group) {
        for (int burst = 0; burst < burstsPerGroup; ++burst) {
            for (int pair = 0; pair < pairsPerBurst; ++pair) {
                pairStep();
            }
            console.tones.tone(titleTable[q], burstTicks);
            ++q;
        }
        console.clock.countPasses(groupPause);
    }
    // Comes on top of the last group's own pause, making 32400 passes before the sweep.
    console.clock.countPasses(groupPause);

    int frequency = sweepStartHz;
    for (int step = 0; step < sweepSteps; ++step) {
        for (int pair = 0; pair < pairsPerSweepStep; ++pair) {
            pairStep();
        }
        console.tones.tone(frequency, sweepTicks);
        frequency += sweepRiseHz;
    }
    // The loop has already raised the frequency past its last tone, so one rise is taken off to
    // hold that tone, 890 Hz, for longer.
    console.tones.tone(frequency - sweepRiseHz, finalTicks);
    for (int pause = 0; pause < closingPauses; ++pause) {
        console.clock.countPasses(closingPause);
    }
}

}  // namespace orvanel
