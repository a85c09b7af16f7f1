/*
 * Runs lookOf over a table of attribute bytes and compares the whole CellLook each time, so a flag
 * that a row leaves out must have its default value.
 */
#include "console/cell_look.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

using Kind = CellLook::Kind;

TEST(CellLook, TheAttributeValuesTheProgramsUse) {
    struct Case {
        std::uint8_t attribute;
        CellLook look;
    };
    // The flags add up by bits: 138 is 128 + 8 + 2 and expects the flags for 128 and 8. Over 112
    // the 8 changes nothing, so 120 matches 112, while 240, which is 112 + 128, still sets the
    // last flag.
    const Case cases[] = {
        {0, {Kind::dark}},
        {8, {Kind::dark}},
        {128, {Kind::dark}},
        {136, {Kind::dark}},
        {1, {Kind::light, false, true, false}},
        {6, {Kind::light}},
        {7, {Kind::light}},
        {16, {Kind::light}},
        {18, {Kind::light}},
        {32, {Kind::light}},
        {64, {Kind::light}},
        {10, {Kind::light, true}},
        {15, {Kind::light, true}},
        {24, {Kind::light, true}},
        {42, {Kind::light, true}},
        {9, {Kind::light, true, true}},
        {132, {Kind::light, false, false, true}},
        {138, {Kind::light, true, false, true}},
        {141, {Kind::light, true, false, true}},
        {112, {Kind::reverse}},
        {120, {Kind::reverse}},
        {240, {Kind::reverse, false, false, true}},
        {248, {Kind::reverse, false, false, true}},
        {0x71, {Kind::light, false, true, false}},  // another background has no effect
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lookOf(c.attribute), c.look) << int(c.attribute);
    }
}

}  // namespace
}  // namespace orvanel
