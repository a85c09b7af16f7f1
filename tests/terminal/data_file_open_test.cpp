// Opening a data file on the real machine: a regular file opens (through a link too); a pipe with
// no writer, a folder, a device or a terminal is refused at once without being waited on.
#include "console/terminal/data_file_open.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "tests/support/scratch_folder.h"

namespace orvanel::terminal {
namespace {

namespace fs = std::filesystem;

TEST(DataFileOpen, OnlyARegularFileOpensAndNothingIsWaitedOn) {
    ScratchFolder folder;
    folder.write("plain", "bytes");
    fs::create_symlink("plain", folder.path() / "link");
    ASSERT_EQ(mkfifo((folder.path() / "pipe").c_str(), 0600), 0);
    fs::create_directory(folder.path() / "folder");
    for (const char* name : {"plain", "link"}) {
        SCOPED_TRACE(name);
        OpenedFile opened = openWithoutWaiting(folder.path() / name);
        ASSERT_TRUE(opened.file);
        char bytes[5];
        EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, opened.file.get()), sizeof bytes);
    }
    for (const fs::path& path :
         {folder.path() / "pipe", folder.path() / "folder", fs::path("/dev/null"),
          fs::path("/dev/zero"), fs::path("/dev/tty")}) {
        SCOPED_TRACE(path.string());
        OpenedFile opened = openWithoutWaiting(path);
        EXPECT_FALSE(opened.file);
        // /dev/tty may not open at all where there is no terminal; either way nothing opened.
        EXPECT_TRUE(opened.noDiskFile || opened.error == ENXIO || opened.error == ENODEV);
    }
    OpenedFile missing = openWithoutWaiting(folder.path() / "missing");
    EXPECT_FALSE(missing.file);
    EXPECT_EQ(missing.error, ENOENT);
}

}  // namespace
}  // namespace orvanel::terminal
