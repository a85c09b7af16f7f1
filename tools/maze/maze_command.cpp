/*
 * Runs one command of the maze tool: the first argument picks a handler, which checks its own
 * argument count, loads the mazes it needs, passes them to the solver, player, timing or generator
 * code and prints what comes back. Results go to `out` and complaints to `errors`, so a table or a
 * generated source can be redirected without messages mixed into it. Handlers get the whole
 * argument list: index 0 is the command itself and the operands start at index 1. Exceptions from
 * unreadable numbers or failed loading pass through to main, which prints them and returns 1.
 */
#include "tools/maze/maze_command.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "game/maze_code.h"
#include "tools/maze/floor_bounce.h"
#include "tools/maze/kind_effects.h"
#include "tools/maze/maze_files.h"
#include "tools/maze/maze_generator.h"
#include "tools/maze/maze_likeness.h"
#include "tools/maze/maze_show.h"
#include "tools/maze/maze_solver.h"
#include "tools/maze/maze_source.h"
#include "tools/maze/maze_stats.h"
#include "tools/maze/missed_turns.h"
#include "tools/maze/parallel_tasks.h"
#include "tools/maze/route_text.h"
#include "tools/maze/sighted_player.h"
#include "tools/maze/timing_figures.h"
#include "tools/maze/tome_writer.h"

namespace orvanel::maze {

namespace {

// The process exit statuses. A refusal shares 1 with main's answer to an exception, while 2 is
// kept for a wrong argument count or an unknown command.
constexpr int statusDone = 0;
constexpr int statusRefused = 1;
constexpr int statusUsage = 2;

constexpr const char* usage =
    "usage: orvanel-maze <command> [arguments]\n"
    "\n"
    "BOOK is a folder of maze sources (maze001.txt .. maze101.txt) or a maze book file;\n"
    "solve and show also take a single maze source (a .txt file).\n"
    "\n"
    "  build SOURCES TOME            encode the sources into the book TOME, refusing any maze\n"
    "                                that breaks a requirement\n"
    "  check BOOK                    check every maze: 2000 cells, closed border, open start,\n"
    "                                its escaped cells, finishable, never shut in, not even by\n"
    "                                a key that comes late; and print what players whose keys\n"
    "                                come late by chance make of each maze and level\n"
    "  solve BOOK MAZE [--presses]   print the par route of a maze (fewest moves; with\n"
    "                                --presses, fewest key presses) as lines to replay:\n"
    "                                'wait N' lets N automatic steps happen, an arrow name is\n"
    "                                that key pressed right after the last move\n"
    "  stats BOOK [--markdown FILE] [--chart FILE]\n"
    "                                figures of every maze and level; write them as Markdown\n"
    "                                and the difficulty curve as SVG\n"
    "  show BOOK MAZE [--route] [--reveal]\n"
    "                                draw a maze as the board shows it (with the par route,\n"
    "                                with the hidden cells coloured by kind)\n"
    "  generate MAZE [--seed N] [--attempts N]\n"
    "                                print a generated draft of a maze's source, the first\n"
    "                                of N drafts whose par is in the maze's aim\n"
    "  --help                        this text\n";

int parseMaze(const std::string& text) {
    std::size_t used = 0;
    const int maze = std::stoi(text, &used);
    // stoi stops at the first character that is no digit, so the length test is what refuses
    // "12x": it reads 12 but uses 2 of 3 characters. Text without a leading number never gets
    // here, as stoi throws by itself. The range test keeps maze - 1 a usable index.
    if (used != text.size() || maze < 1 || maze > finalMaze) {
        throw std::invalid_argument("a maze number is 1 to 101, not " + text);
    }
    return maze;
}

// Looks for the exact word anywhere in the list. The operands are read by position, so flags have
// to come after them.
bool hasFlag(const std::vector<std::string>& arguments, const std::string& flag) {
    return std::find(arguments.begin(), arguments.end(), flag) != arguments.end();
}

// The value is the word after the first match, taken as it is even if it starts with dashes. A
// name that stands last has no value and counts as not given, so a trailing "--seed" leaves the
// default in force.
std::optional<std::string> option(const std::vector<std::string>& arguments,
                                  const std::string& name) {
    const auto found = std::find(arguments.begin(), arguments.end(), name);
    if (found == arguments.end() || found + 1 == arguments.end()) {
        return std::nullopt;
    }
    return *(found + 1);
}

// One maze: from a book or a source folder, or from a single source file.
MazeGrid oneMaze(const std::string& bookOrSource, int maze, std::ostream& errors) {
    // Problems in a single source are printed but do not stop the command, so an unfinished draft
    // can still be solved or shown. The extension must be exactly ".txt"; anything else is loaded
    // as a book.
    if (std::filesystem::path(bookOrSource).extension() == ".txt") {
        ParsedMaze parsed = parseMazeSource(readTextFile(bookOrSource));
        for (const std::string& problem : parsed.problems) {
            errors << problem << "\n";
        }
        // A single source file is not placed by its position in a book, so the maze number from
        // the command line decides which overrides apply.
        applyMazeOverrides(maze, parsed.grid);
        return parsed.grid;
    }
    // Maze 1 is at index 0. at() throws when the book holds fewer mazes than the number asked for.
    return loadBook(bookOrSource).mazes.at(maze - 1);
}

// Prints every problem and tells whether there were none. What follows is up to the caller: build
// stops, check goes on but ends as refused, stats carries on.
bool reportProblems(const LoadedBook& book, std::ostream& errors) {
    for (const std::string& problem : book.problems) {
        errors << problem << "\n";
    }
    return book.problems.empty();
}

int build(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors) {
    if (arguments.size() != 3) {
        errors << usage;
        return statusUsage;
    }
    const LoadedBook book = loadSources(arguments[1]);
    // This comes before any writing, so a refused build leaves an existing book file as it was.
    if (!reportProblems(book, errors)) {
        errors << "orvanel-maze: the book was not written\n";
        return statusRefused;
    }
    const std::vector<std::uint8_t> bytes = writeBook(book.mazes);
    // The length is passed along because the records are binary: a zero byte must not end the text
    // early.
    writeFile(arguments[2],
              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    out << "wrote " << bytes.size() / mazeRecordLength << " records to " << arguments[2] << "\n";
    return statusDone;
}

// What check finds in one maze: its refusals and warnings, as lines for the error stream.
struct MazeVerdict {
    // Collected here instead of being printed at once, because mazes are checked in parallel and
    // their lines would mix.
    std::string errors;
    // Only refuse() clears this; a warning leaves the maze sound.
    bool sound = true;
    int warnings = 0;
    int deaths = 0;  // of the player who sees only the board

    void refuse(const std::string& line) {
        errors += line + "\n";
        sound = false;
    }
    void warn(const std::string& line) {
        errors += line + "\n";
        ++warnings;
    }
};

std::string cellName(int entry) {
    return "row " + std::to_string(rowOfEntry(entry)) + ", column " +
           std::to_string(columnOfEntry(entry));
}

// Every test runs even after a refusal, so one check lists all that is wrong with a maze. The
// route and the player's result are worked out once and shared by the later tests, which therefore
// also receive them when unfinished. Nothing outside the verdict is written, as several of these
// calls run at once.
MazeVerdict checkMaze(const MazeGrid& grid, int maze) {
    MazeVerdict verdict;
    const std::string name = "maze " + std::to_string(maze) + ": ";
    const MarkerModel model(grid);
    const Route route = parRoute(model);
    // A search that was cut short proves nothing about the maze, but it is refused all the same,
    // with its own wording.
    if (!route.finished) {
        verdict.refuse(name +
                       (route.searchCut ? "too many positions to solve" : "cannot be finished"));
    }
    if (const std::optional<int> shutIn = findShutInCell(grid)) {
        verdict.refuse(name + "a run can be shut in for ever at " + cellName(*shutIn));
    }
    if (const std::optional<int> wall = wallThatBouncesOntoAFloor(grid)) {
        verdict.refuse(name + "a bounce off the hidden wall at " + cellName(*wall) +
                       " comes back onto a crumbling floor");
    }
    // Failing to finish within the run limit refuses the maze, while deaths on the way to a finish
    // are only warnings, one for each death.
    const PlayerResult player = playByEye(grid);
    if (!player.finished) {
        verdict.refuse(name + "a player who sees only the board cannot finish it in " +
                       std::to_string(playerRunLimit) + " runs");
    }
    verdict.deaths = static_cast<int>(player.deaths.size());
    for (const PlayerDeath& death : player.deaths) {
        verdict.warn(name + "warning: the player cannot see it coming, " + describeDeath(death));
    }
    if (const std::optional<MissedTurn> missed = unsavableMissedTurn(grid, route)) {
        verdict.warn(name + "warning: a turn missed at " + cellName(missed->at) +
                     " comes back onto a fallen floor it cannot be saved from");
    }
    // One warning for each idle kind, however many cells it has: five idle cells of one kind add 1
    // to the count, not 5.
    for (const KindEffect& effect : kindEffects(grid, route, player)) {
        if (effect.idle()) {
            verdict.warn(name + "warning: its " + std::to_string(effect.cells) + " " +
                         kindName(effect.kind) +
                         " change neither the route, nor the deaths, nor what a missed turn costs");
        }
    }
    // Unlike the missed turn above, which only warns, a late key that leaves no way to the goal
    // refuses the maze.
    if (const std::optional<int> late = shutInByALateKey(grid, route)) {
        verdict.refuse(name + "a turn key that comes late at " + cellName(*late) +
                       " leaves no way to the goal");
    }
    if (const std::optional<int> back = shutInByATurnBack(grid, route)) {
        verdict.refuse(name + "a turn off the way at " + cellName(*back) +
                       ", the bounce it meets and the way back leave no way to the goal");
    }
    return verdict;
}

int check(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors) {
    if (arguments.size() != 2) {
        errors << usage;
        return statusUsage;
    }
    const LoadedBook book = loadBook(arguments[1]);
    bool sound = reportProblems(book, errors);
    // Sized before the tasks start, so each task writes only its own element and the vector never
    // moves under them. No lock is needed for that.
    std::vector<MazeVerdict> verdicts(book.mazes.size());
    runInParallel(book.mazes.size(), [&](std::size_t i) {
        verdicts[i] = checkMaze(book.mazes[i], static_cast<int>(i) + 1);
    });
    int warnings = 0;
    int deaths = 0;
    // Printed after the parallel part, in maze order, whichever task ended first.
    for (const MazeVerdict& verdict : verdicts) {
        errors << verdict.errors;
        sound = sound && verdict.sound;
        warnings += verdict.warnings;
        deaths += verdict.deaths;
    }
    const std::vector<MazeTiming> timing = measureBookTiming(book.mazes);
    for (std::size_t i = 0; i < book.mazes.size(); ++i) {
        const int maze = static_cast<int>(i) + 1;
        // A single shut-in run makes the book unsound, even if checkMaze passed the maze. The cell
        // is asked for only when there was such a run.
        if (timing[i].shutInRuns() > 0) {
            errors << "maze " << maze << ": " << timing[i].shutInRuns()
                   << " runs of players whose keys come late are shut in, the first at "
                   << cellName(timing[i].shutInAt()) << "\n";
            sound = false;
        }
        out << timingLine(maze, timing[i]) << "\n";
    }
    for (const std::string& line : levelTimingLines(timing)) {
        out << line << "\n";
    }
    // Likeness only warns. The share is a fraction cut down to whole percent, so 0.876 prints as
    // 87.
    for (const NearCopy& copy : nearCopies(book.mazes)) {
        errors << "mazes " << copy.first << " and " << copy.second
               << ": warning: " << static_cast<int>(copy.share * 100)
               << " % of their cells look alike\n";
        ++warnings;
    }
    out << (sound ? "all " : "not all ") << book.mazes.size() << " mazes are sound; " << deaths
        << " deaths of the player who sees only the board, " << warnings << " warnings\n";
    // Warnings do not change the status; only loading problems, refusals and shut-in runs do.
    return sound ? statusDone : statusRefused;
}

int solve(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors) {
    if (arguments.size() < 3) {
        errors << usage;
        return statusUsage;
    }
    const int maze = parseMaze(arguments[2]);
    const MazeGrid grid = oneMaze(arguments[1], maze, errors);
    const MarkerModel model(grid);
    const Route route = solveMaze(
        model, hasFlag(arguments, "--moves") ? RouteCost::fewestMoves : RouteCost::fewestPresses);
    if (!route.finished) {
        errors << "maze " << maze << " cannot be finished\n";
        return statusRefused;
    }
    // Measured on the route just found, so the figures in the heading belong to the lines printed
    // below it.
    const MazeStats stats = measureMaze(grid, maze, route);
    out << "# maze " << maze << ": " << stats.steps << " steps, " << stats.turns << " turns, "
        << stats.pushes << " pushes, " << stats.pitJumps << " pit jumps ("
        << route.positionsExplored << " positions looked at)\n"
        << routeText(route);
    return statusDone;
}

int stats(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors) {
    if (arguments.size() < 2) {
        errors << usage;
        return statusUsage;
    }
    const LoadedBook book = loadBook(arguments[1]);
    // The result is not used: a book with problems still gets its figures, and the problems appear
    // on the error stream.
    reportProblems(book, errors);
    std::vector<MazeStats> figures(book.mazes.size());
    runInParallel(book.mazes.size(), [&](std::size_t i) {
        const MarkerModel model(book.mazes[i]);
        const Route par = parRoute(model);
        const PlayerResult player = playByEye(book.mazes[i]);
        // This assigns the whole record, so the deaths and first-try figures have to be added
        // after it or they would be overwritten. The timing follows once all records exist.
        figures[i] = measureMaze(book.mazes[i], static_cast<int>(i) + 1, par);
        figures[i].deaths = static_cast<int>(player.deaths.size());
        addFirstTry(figures[i], book.mazes[i], par, player);
    });
    const std::vector<MazeTiming> timing = measureBookTiming(book.mazes);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        addTiming(figures[i], timing[i]);
    }
    const std::optional<std::string> chart = option(arguments, "--chart");
    // Only the file name goes into the link, so "docs/curve.svg" becomes "curve.svg", which fits
    // when the table lies in the same folder as the chart. Without --chart the fixed name is used
    // and no chart is written.
    const std::string chartLink =
        chart ? std::filesystem::path(*chart).filename().string() : "maze-difficulty.svg";
    const std::string table = statsMarkdown(figures, chartLink);
    // The table goes either to the file or to `out`, not to both.
    if (const std::optional<std::string> markdown = option(arguments, "--markdown")) {
        writeFile(*markdown, table);
    } else {
        out << table;
    }
    if (chart) {
        writeFile(*chart, difficultyChart(figures));
    }
    return statusDone;
}

int show(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors) {
    if (arguments.size() < 3) {
        errors << usage;
        return statusUsage;
    }
    const int maze = parseMaze(arguments[2]);
    const MazeGrid grid = oneMaze(arguments[1], maze, errors);
    ShowOptions options;
    options.reveal = hasFlag(arguments, "--reveal");
    // Declared outside the if because the options keep only a pointer to it, which must stay valid
    // until showMaze has run.
    Route route;
    if (hasFlag(arguments, "--route")) {
        route = parRoute(MarkerModel(grid));
        options.route = &route;
    }
    out << showMaze(grid, options);
    return statusDone;
}

int generate(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors) {
    if (arguments.size() < 2) {
        errors << usage;
        return statusUsage;
    }
    const int maze = parseMaze(arguments[1]);
    // The defaults are texts so that they take the same path as given values. Without --seed each
    // call uses seed 1; text that does not start with a number throws.
    const std::uint64_t seed = std::stoull(option(arguments, "--seed").value_or("1"));
    const int attempts = std::stoi(option(arguments, "--attempts").value_or("80"));
    const GeneratedMaze generated = generateMaze(maze, seed, attempts);
    // A par of 0 marks that no attempt gave a finishable draft, so there is no source to print.
    if (generated.par == 0) {
        errors << "maze " << maze << ": no finishable draft in " << generated.attempts
               << " attempts (the last: " << generated.lastRefusal << ")\n";
        return statusRefused;
    }
    // The summary goes to the error stream to keep `out` a pure maze source. A draft outside the
    // aim or lacking special kinds is still printed and counts as done; only these words tell.
    errors << "maze " << maze << " (" << layoutName(generated.plan.layout) << ", width "
           << generated.plan.corridorWidth << "): par " << generated.par << " steps"
           << (generated.inWindow ? "" : ", outside the aim")
           << (generated.complete ? "" : ", without some of its special kinds") << " after "
           << generated.attempts << " attempts\n";
    out << formatMazeSource(generated.grid);
    return statusDone;
}

}  // namespace

int runMazeCommand(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& errors) {
    // Must come before arguments[0] is read. The list does not include the program name, so a bare
    // call is empty.
    if (arguments.empty()) {
        errors << usage;
        return statusUsage;
    }
    const std::string& command = arguments[0];
    // Help that was asked for is a result: it goes to `out` with status 0, while the same text
    // after a mistake goes to `errors` with status 2.
    if (command == "--help" || command == "help") {
        out << usage;
        return statusDone;
    }
    if (command == "build") {
        return build(arguments, out, errors);
    }
    if (command == "check") {
        return check(arguments, out, errors);
    }
    if (command == "solve") {
        return solve(arguments, out, errors);
    }
    if (command == "stats") {
        return stats(arguments, out, errors);
    }
    if (command == "show") {
        return show(arguments, out, errors);
    }
    if (command == "generate") {
        return generate(arguments, out, errors);
    }
    errors << "orvanel-maze: no command '" << command << "'\n" << usage;
    return statusUsage;
}

}  // namespace orvanel::maze
