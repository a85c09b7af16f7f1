// A file replaced whole: written to a new file of a unique name beside it, created exclusively,
// with the permissions of the file it replaces, and through a link to where the link leads.
#include "console/file_replacement.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "console/file_table.h"
#include "console/run_error.h"
#include "console/sim/sim_machine.h"
#include "tests/console/run_error_code.h"
#include "tests/support/scratch_folder.h"

namespace orvanel {
namespace {

namespace fs = std::filesystem;

class FileReplacementTest : public ::testing::Test {
  protected:
    int replace(FileTable& table, std::string_view name, int value) {
        return runErrorCode([&] {
            table.openForWriting(2, name, Replacement::atomic);
            table.writeRecordLine(2, {value});
            table.close(2);
        });
    }
    int replace(std::string_view name, int value) { return replace(files, name, value); }
    std::string line(int value) { return std::to_string(value) + "\r\n\x1a"; }
    // Every name in the folder, hidden ones included.
    std::vector<std::string> names(const fs::path& where) {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(where)) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    fs::perms permissionsOf(std::string_view name) {
        return fs::status(folder.path() / std::string(name)).permissions() & fs::perms::all;
    }

    ScratchFolder folder;
    sim::SimMachine machine;
    FileTable files{machine, folder.path()};
};

// The replacement is flushed before it is renamed, and its folder after, so the new name lasts.
TEST_F(FileReplacementTest, TheFileAndThenItsFolderReachTheDisk) {
    ASSERT_EQ(replace("dossier", 7), 0);
    const std::vector<std::string>& flushed = machine.flushedPaths();
    ASSERT_EQ(flushed.size(), 2u);
    EXPECT_EQ(replacedBy(flushed[0]), folder.path() / "dossier");
    EXPECT_EQ(fs::path(flushed[1]), folder.path());
}

// What a save killed outright left behind goes at the next start, unread; a replacement newer
// than the start (another copy's, under way), a link and another file's replacement stay.
TEST_F(FileReplacementTest, LeftReplacementsOlderThanTheStartAreRemoved) {
    const fs::path stale = folder.path() / ".dossier.abc123.new";
    const fs::path underWay = folder.path() / ".dossier.XYZ789.new";
    const fs::path link = folder.path() / ".dossier.link12.new";
    const fs::path other = folder.path() / ".tome.abc123.new";
    folder.write("dossier", line(1));
    for (const fs::path& path : {stale, underWay, other}) {
        folder.write(path.filename().string(), line(2));
    }
    fs::create_symlink(folder.path() / "dossier", link);
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(stale, now - std::chrono::hours(1));
    fs::last_write_time(other, now - std::chrono::hours(1));
    fs::last_write_time(underWay, now + std::chrono::hours(1));

    files.removeLeftReplacements("dossier");

    EXPECT_EQ(names(folder.path()),
              (std::vector<std::string>{".dossier.XYZ789.new", ".dossier.link12.new",
                                        ".tome.abc123.new", "dossier"}));
    EXPECT_EQ(folder.read("dossier"), line(1));
}

TEST_F(FileReplacementTest, TheReplacementKeepsThePermissionsOfTheFileItReplaces) {
    for (fs::perms kept : {fs::perms::owner_read | fs::perms::owner_write,
                           fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read}) {
        folder.write("dossier", "old\r\n");
        fs::permissions(folder.path() / "dossier", kept);
        ASSERT_EQ(replace("dossier", 1), 0);
        EXPECT_EQ(folder.read("dossier"), line(1));
        EXPECT_EQ(permissionsOf("dossier"), kept);
    }
    // A file not there yet gets what any new file gets.
    folder.write("fresh", "");
    const fs::perms newFile = permissionsOf("fresh");
    fs::remove(folder.path() / "fresh");
    ASSERT_EQ(replace("other", 2), 0);
    EXPECT_EQ(permissionsOf("other"), newFile);
}

// A link planted under a name the save might use is never followed: the old fixed name, and a
// file of the dossier's kind of name, stay as they were.
TEST_F(FileReplacementTest, NoFileOrLinkAlreadyBesideTheTargetIsTouched) {
    folder.write("private", "mine\r\n");
    fs::create_symlink(folder.path() / "private", folder.path() / ".dossier.new");
    folder.write(".dossier.aaaaaa.new", "someone else's\r\n");
    for (int round = 1; round <= 20; ++round) {
        ASSERT_EQ(replace("dossier", round), 0);
    }
    EXPECT_EQ(folder.read("dossier"), line(20));
    EXPECT_EQ(folder.read("private"), "mine\r\n");
    EXPECT_EQ(folder.read(".dossier.aaaaaa.new"), "someone else's\r\n");
    EXPECT_EQ(names(folder.path()), (std::vector<std::string>{".dossier.aaaaaa.new", ".dossier.new",
                                                              "dossier", "private"}));
}

// Two copies saving at the same moment each write a file of their own; the last rename wins
// and neither fails.
TEST_F(FileReplacementTest, TwoSavesAtOnceDoNotMeet) {
    FileTable other(machine, folder.path());
    files.openForWriting(2, "dossier", Replacement::atomic);
    other.openForWriting(2, "dossier", Replacement::atomic);
    files.writeRecordLine(2, {1});
    other.writeRecordLine(2, {2});
    EXPECT_EQ(runErrorCode([&] { files.close(2); }), 0);
    EXPECT_EQ(folder.read("dossier"), line(1));
    EXPECT_EQ(runErrorCode([&] { other.close(2); }), 0);
    EXPECT_EQ(folder.read("dossier"), line(2));
    EXPECT_EQ(names(folder.path()), (std::vector<std::string>{"dossier"}));
}

// The link stays a link; the file it leads to, through a chain of links, absolute or relative,
// gets the new contents and keeps its permissions.
TEST_F(FileReplacementTest, ADossierThatIsALinkIsWrittenWhereTheLinkLeads) {
    fs::create_directory(folder.path() / "kept");
    folder.write("kept/real", "old\r\n");
    fs::permissions(folder.path() / "kept/real", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("kept/real", folder.path() / "middle");
    fs::create_symlink(folder.path() / "middle", folder.path() / "dossier");
    ASSERT_EQ(replace("dossier", 7), 0);
    EXPECT_TRUE(fs::is_symlink(folder.path() / "dossier"));
    EXPECT_TRUE(fs::is_symlink(folder.path() / "middle"));
    EXPECT_EQ(folder.read("kept/real"), line(7));
    EXPECT_EQ(permissionsOf("kept/real"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(names(folder.path() / "kept"), (std::vector<std::string>{"real"}));
    // A link to a file not there yet makes it.
    fs::create_symlink("kept/later", folder.path() / "ahead");
    ASSERT_EQ(replace("ahead", 8), 0);
    EXPECT_EQ(folder.read("kept/later"), line(8));
}

// A hard link to the dossier keeps the old contents: the dossier becomes a new file.
TEST_F(FileReplacementTest, AHardLinkKeepsTheOldContents) {
    folder.write("dossier", "old\r\n");
    fs::create_hard_link(folder.path() / "dossier", folder.path() / "copy");
    ASSERT_EQ(replace("dossier", 3), 0);
    EXPECT_EQ(folder.read("dossier"), line(3));
    EXPECT_EQ(folder.read("copy"), "old\r\n");
}

// A target that is no disk file, a link chain that never ends, a folder that is gone: each its
// error, and nothing left behind.
TEST_F(FileReplacementTest, WhatCannotBeReplacedLeavesNothingBehind) {
    fs::create_directory(folder.path() / "sub");
    fs::create_symlink("sub", folder.path() / "toFolder");
    fs::create_symlink("loop", folder.path() / "loop");
    fs::create_symlink("gone/file", folder.path() / "nowhere");
    const auto before = names(folder.path());
    EXPECT_EQ(replace("toFolder", 1), errorCode::badFileName);
    EXPECT_EQ(replace("loop", 1), errorCode::badFileName);
    EXPECT_EQ(replace("nowhere", 1), errorCode::fileNotFound);
    EXPECT_EQ(names(folder.path()), before);
    EXPECT_TRUE(names(folder.path() / "sub").empty());
}

}  // namespace
}  // namespace orvanel
