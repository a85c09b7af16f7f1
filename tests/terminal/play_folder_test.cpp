// The folder a program plays in: the current one wherever it holds any of the data files, the
// executable's own where only that one does.
#include "console/terminal/play_folder.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_folder.h"

namespace orvanel::terminal {
namespace {

namespace fs = std::filesystem;

// The "DOSSIER" and "Tome" cases below expect these lower-case names to match whatever the case of
// the letters on disk.
const std::vector<std::string> dataFiles = {"dossier", "tome"};

struct Case {
    const char* what;
    std::vector<std::string> inCurrent;  // "name>target" makes a link
    std::vector<std::string> inOwn;
    bool changes;
};

void fill(const ScratchFolder& folder, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        auto link = entry.find('>');
        if (link == std::string::npos) {
            folder.write(entry, "bytes");
        } else {
            // For "dossier>nowhere" the split at index 7 makes a link named dossier to the
            // relative target nowhere, which is not created, so the link dangles.
            fs::create_symlink(entry.substr(link + 1), folder.path() / entry.substr(0, link));
        }
    }
}

TEST(PlayFolder, TheCurrentFolderWinsWhereItHoldsAnyDataFile) {
    // The last field is true where the program's own folder is expected instead. A name must match
    // whole: "tome.bak" does not count as "tome", so that case moves to the folder holding
    // "dossier".
    const Case cases[] = {
        {"a data file here", {"tome"}, {"tome", "dossier"}, false},
        {"a data file here in other letters", {"DOSSIER"}, {"tome", "dossier"}, false},
        {"a dangling link under a data file's name", {"dossier>nowhere"}, {"tome"}, false},
        {"only other files here", {"notes.txt", "tome.bak"}, {"dossier"}, true},
        {"an empty folder, the data beside the program", {}, {"Tome"}, true},
        {"no data files anywhere", {}, {"Orvanel"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder current;
        ScratchFolder own;
        fill(current, c.inCurrent);
        fill(own, c.inOwn);
        auto instead = playFolderInstead(current.path(), own.path(), dataFiles);
        // The test stops here on a mismatch, so the dereference below cannot read an empty
        // optional.
        ASSERT_EQ(instead.has_value(), c.changes);
        if (c.changes) {
            EXPECT_EQ(*instead, own.path());
        }
    }
}

TEST(PlayFolder, AProgramStartedInItsOwnFolderStaysThere) {
    ScratchFolder own;
    EXPECT_FALSE(playFolderInstead(own.path(), own.path(), dataFiles).has_value());
    own.write("tome", "bytes");
    // The added "." spells the same folder differently, and this time it holds a data file.
    EXPECT_FALSE(playFolderInstead(own.path(), own.path() / ".", dataFiles).has_value());
}

TEST(PlayFolder, AFolderThatCannotBeReadIsNoPlayFolder) {
    ScratchFolder own;
    own.write("tome", "bytes");
    // This folder is not created. As the program's own folder it is not offered; as the current
    // one it gives way to the folder with the data.
    const fs::path missing = own.path() / "gone";
    EXPECT_FALSE(playFolderInstead(own.path(), missing, dataFiles).has_value());
    auto instead = playFolderInstead(missing, own.path(), dataFiles);
    ASSERT_TRUE(instead.has_value());
    EXPECT_EQ(*instead, own.path());
}

}  // namespace
}  // namespace orvanel::terminal
