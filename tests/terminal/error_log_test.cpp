// The log that takes stderr: appended to, private when new, begun afresh once it is long, and
// never opened through a link or as anything but a regular file.
#include "console/terminal/error_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/scratch_folder.h"

namespace orvanel::terminal {
namespace {

namespace fs = std::filesystem;

void append(int fd, const std::string& text) {
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

TEST(ErrorLog, ANewLogIsThePlayersAloneAndKeepsWhatWasWritten) {
    ScratchFolder folder;
    std::string path = (folder.path() / errorLogName).string();
    mode_t before = umask(0);  // the log's own mode, whatever the user's mask
    int fd = openErrorLog(path.c_str());
    umask(before);
    ASSERT_GE(fd, 0);
    append(fd, "first\n");
    close(fd);
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_NE(fcntl(fd = openErrorLog(path.c_str()), F_GETFD) & FD_CLOEXEC, 0);
    append(fd, "second\n");
    close(fd);
    EXPECT_EQ(folder.read(errorLogName), "first\nsecond\n");
}

TEST(ErrorLog, ALongLogIsBegunAfresh) {
    ScratchFolder folder;
    std::string path = (folder.path() / errorLogName).string();
    std::string justUnder(static_cast<std::size_t>(longestErrorLog), 'x');
    folder.write(errorLogName, justUnder);
    int fd = openErrorLog(path.c_str());
    ASSERT_GE(fd, 0);
    append(fd, "y");
    close(fd);
    EXPECT_EQ(folder.read(errorLogName), justUnder + "y");
    fd = openErrorLog(path.c_str());
    ASSERT_GE(fd, 0);
    append(fd, "new\n");
    close(fd);
    EXPECT_EQ(folder.read(errorLogName), "new\n");
}

// Whatever is planted under the log's name is refused at once and left as it was.
TEST(ErrorLog, NothingButARegularFileIsOpened) {
    struct Case {
        const char* name;
        void (*plant)(const fs::path& log, const fs::path& folder);
    };
    const Case cases[] = {
        {"a link to a file",
         [](const fs::path& log, const fs::path& folder) {
             std::ofstream(folder / "target") << "kept\n";
             fs::create_symlink(folder / "target", log);
         }},
        {"a link to nothing yet",
         [](const fs::path& log, const fs::path& folder) {
             fs::create_symlink(folder / "target", log);
         }},
        {"a pipe nobody reads",
         [](const fs::path& log, const fs::path&) { mkfifo(log.c_str(), 0600); }},
        {"a folder", [](const fs::path& log, const fs::path&) { fs::create_directory(log); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        fs::path log = folder.path() / errorLogName;
        c.plant(log, folder.path());
        EXPECT_EQ(openErrorLog(log.c_str()), -1);
        if (fs::is_symlink(log)) {
            bool targetThere = fs::exists(folder.path() / "target");
            EXPECT_EQ(targetThere ? folder.read("target") : "", targetThere ? "kept\n" : "");
        }
    }
    // a pipe someone reads is no log either, and is not written to
    ScratchFolder folder;
    fs::path log = folder.path() / errorLogName;
    ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
    int reader = open(log.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(openErrorLog(log.c_str()), -1);
    close(reader);
}

}  // namespace
}  // namespace orvanel::terminal
