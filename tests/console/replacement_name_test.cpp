/*
 * Checks the naming rule in both directions without touching the disk: target to hidden ".new"
 * name, and back.
 */
#include "console/replacement_name.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

TEST(ReplacementName, AHiddenFileBesideTheOneItReplaces) {
    EXPECT_EQ(replacementOf("./dossier"), std::filesystem::path("./.dossier.new"));
    EXPECT_EQ(replacementOf("dossier"), std::filesystem::path(".dossier.new"));
    // The target ".new" becomes "..new.new", which must still lead back to it.
    for (const char* target : {"./dossier", "dossier", "/a/b/DOSSIER", "./.new"}) {
        EXPECT_EQ(replacedBy(replacementOf(target)), std::filesystem::path(target)) << target;
    }
}

TEST(ReplacementName, OtherFilesReplaceNothing) {
    // "..new" has the right shape but an empty name inside.
    for (const char* name : {"./dossier", ".dossier", "dossier.new", "./..new", ".new", "./tome"}) {
        EXPECT_EQ(replacedBy(name), std::nullopt) << name;
    }
}

}  // namespace
}  // namespace orvanel
