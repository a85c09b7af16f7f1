// Prints what the maze book costs: building it from the sources, checking it whole with the solver,
// and loading one maze in the game as the game reads it, record by record, from the play folder.
// Built, not run as a test.
//   maze_book_figures SOURCE_FOLDER PLAY_FOLDER
#include <chrono>
#include <cstdio>

#include "console/file_table.h"
#include "console/sim/sim_machine.h"
#include "game/maze_book.h"
#include "tools/maze/maze_files.h"
#include "tools/maze/maze_requirements.h"
#include "tools/maze/maze_solver.h"
#include "tools/maze/tome_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

constexpr int bookFile = 1;
// The load is repeated this often and the total divided by it, giving the mean time of one load.
constexpr int loads = 1000;

}  // namespace

int main(int argc, char** argv) {
    using namespace orvanel;
    if (argc != 3) {
        std::fprintf(stderr, "usage: maze_book_figures SOURCE_FOLDER PLAY_FOLDER\n");
        return 2;
    }
    // The build time covers both reading the source folder and encoding the book in memory.
    const Clock::time_point buildStart = Clock::now();
    const maze::LoadedBook sources = maze::loadSources(argv[1]);
    const std::vector<std::uint8_t> book = maze::writeBook(sources.mazes);
    const double buildSeconds = secondsSince(buildStart);

    // Decodes the bytes just built, not the play folder's book, which serves only the load timing
    // below.
    const Clock::time_point checkStart = Clock::now();
    std::vector<std::string> problems;
    const std::vector<maze::BookMaze> read = maze::readBook(book, problems);
    long positions = 0;
    int finished = 0;
    for (const maze::BookMaze& one : read) {
        const maze::Route route = maze::solveMaze(maze::MarkerModel(one.grid));
        positions += route.positionsExplored;
        // A maze counts only if the solver finishes it and no shut-in cell is found.
        finished += route.finished && !maze::findShutInCell(one.grid) ? 1 : 0;
    }
    const double checkSeconds = secondsSince(checkStart);

    sim::SimMachine machine;
    FileTable files(machine, argv[2]);
    MazeGrid grid;
    int recordsRead = 0;
    // Started after the machine and file table are set up, so that only opening, mapping, reading
    // and closing are timed.
    const Clock::time_point loadStart = Clock::now();
    for (int load = 0; load < loads; ++load) {
        files.openRecordFile(bookFile, mazeBookFileName, mazeRecordLength);
        files.mapFields(bookFile, {mazeRecordLength});
        // The reader asks for records by number through this callback, so the book decides how
        // many are fetched and the count shows it.
        MazeBook::readMaze(
            [&](int record) {
                // Adds up over all the loads; the report divides it by their number to show the
                // records of a single load.
                ++recordsRead;
                files.getRecord(bookFile, record);
                MazeRecord bytes{};
                // The whole record is mapped as one field, whose positions count from 1 while the
                // array counts from 0: position 1 goes to bytes[0].
                for (int position = 1; position <= mazeRecordLength; ++position) {
                    bytes[position - 1] = files.fieldByte(bookFile, 1, position);
                }
                return bytes;
            },
            grid, 47);  // the longest maze: 108 records
        files.close(bookFile);
    }
    const double loadSeconds = secondsSince(loadStart) / loads;

    std::printf("maze book figures\n");
    std::printf("  build (101 sources to %zu records):  %.3f s\n", book.size() / mazeRecordLength,
                buildSeconds);
    std::printf("  check (decode, solve, shut-in test):  %.3f s, %d of 101 sound, %ld positions\n",
                checkSeconds, finished, positions);
    std::printf("  build and check together:             %.3f s (aim: under 10 s)\n",
                buildSeconds + checkSeconds);
    std::printf("  load of maze 47 in the game:          %.3f ms, %d records (aim: under 1 ms)\n",
                loadSeconds * 1000, recordsRead / loads);
    // The exit status reflects the soundness of the book alone: 0 needs a decode without problems
    // and all 101 mazes counted as finished. A time that misses its aim is printed but doesn't
    // change the status.
    return problems.empty() && finished == 101 ? 0 : 1;
}
