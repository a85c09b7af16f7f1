/*
 * Prepares real replacement files in a scratch folder and checks that the target can be found
 * again from the temporary name alone. Lookalike names must give no target.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "console/file_replacement.h"
#include "tests/support/scratch_folder.h"

namespace orvanel {
namespace {

TEST(ReplacedBy, NamesTheFileAReplacementIsWrittenFor) {
    ScratchFolder folder;
    for (const char* name : {"dossier", "DOSSIER", ".new", "a.b"}) {
        FileReplacement replacement = prepareReplacement(folder.path() / name);
        EXPECT_EQ(replacedBy(replacement.temporary), folder.path() / name) << name;
        // The file is closed before its name is removed, as some systems refuse to delete an open
        // file.
        replacement.file.reset();
        std::filesystem::remove(replacement.temporary);
    }
}

TEST(ReplacedBy, OtherFilesReplaceNothing) {
    for (const char* name : {"dossier", ".dossier", "dossier.new", ".dossier.new",
                             ".dossier.abc.new", ".dossier.ab-def.new", "..abcdef.new", "tome"}) {
        EXPECT_EQ(replacedBy(name), std::nullopt) << name;
    }
}

}  // namespace
}  // namespace orvanel
