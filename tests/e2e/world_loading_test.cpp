// The real binary loads worlds from a fixture tree and reports their placed objects in the dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/test_support.h"

using json = nlohmann::json;
using test_support::read_file;
using test_support::run_velmoor;
using test_support::temp_dir;

namespace {

// Keys and values stand on alternating lines, but the banner is a single line, so the pairs after
// it are found only if an unknown line is skipped by itself. The text also holds a source before
// any NEXTELEMENT:, negative numbers, a $ number and a world key after the last record.
const char* const town_world =
    "a banner line that is no key\r\n"
    "WORLD_VIEW_W\r\n64\r\nWORLD_VIEW_H\r\n48\r\n"
    "WORLD_START:\r\n"
    "MAP_CAN_PAUSE\r\nNO\r\nOFFSETX:\r\n-32\r\nOFFSETY:\r\n16\r\n"
    "OBJECTSOURCE:\r\nbefore_any_element.def\r\n"  // no record yet: ignored
    "NEXTELEMENT:\r\nOBJECTSOURCE:\r\nrock.def\r\nOBJECT_X:\r\n100\r\nOBJECT_Y:\r\n$20\r\n"
    "OBJECTLAYER:\r\n10\r\nOBJECT_W:\r\n32\r\nOBJECT_H:\r\n16\r\n"
    "NEXTELEMENT:\r\nOBJECTSOURCE:\r\nground.def\r\nOBJECT_X:\r\n-5\r\nOBJECT_Y:\r\n7\r\nOBJECTLAYER:\r\n-3\r\n"
    "QUESTBOOK_CHAPTERS\r\n2\r\n";

}  // namespace

// Loads the text above through the binary. GRAPHIC_PATH is set because the world names bare files
// such as rock.def, while the dump is expected to give data/gfx/rock.def.
TEST(WorldLoading, PlacedObjectsAppearWithTheWorldFileValues) {
    temp_dir tree;
    test_support::write_minimal_tree(tree, "GRAPHIC_PATH\ndata/gfx/\n");
    tree.write("data/worlds/town.worldmap", town_world);
    std::string dump_path = tree / "dump.json";
    auto r = run_velmoor("--headless --frames 2 --world town.worldmap --dump '" + dump_path + "'", tree.dir(),
                         tree / "profile");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    json dump = json::parse(read_file(dump_path));
    EXPECT_EQ(dump["current_world"], "town.worldmap");
    EXPECT_EQ(dump["offset_x"], -32.0);
    EXPECT_EQ(dump["offset_y"], 16.0);
    EXPECT_EQ(dump["settings"]["engine_internal_screen_w"], 64);
    ASSERT_EQ(dump["objects"].size(), 2u);
    // OBJECT_Y $20 is hexadecimal and becomes 32. The ground record gives no width or height, so
    // its 64 by 64 is the default size, while the rock keeps its own 32 by 16.
    struct { const char* source; int x, y, layer; double w, h; } expected[] = {
        {"data/gfx/ground.def", -5, 7, -3, 64, 64},  // sorted by layer when drawn; placed in file order
        {"data/gfx/rock.def", 100, 32, 10, 32, 16},
    };
    // Records are looked up by source, so the test does not depend on their order in the dump; the
    // found flag turns an absent record into a failure instead of a silent pass.
    for (const auto& e : expected) {
        bool found = false;
        for (const json& o : dump["objects"]) {
            if (o["source"] != e.source) continue;
            found = true;
            EXPECT_EQ(o["x"], e.x);
            EXPECT_EQ(o["y"], e.y);
            EXPECT_EQ(o["layer"], e.layer);
            EXPECT_EQ(o["w"], e.w);
            EXPECT_EQ(o["h"], e.h);
            EXPECT_EQ(o["is_active"], 1);
        }
        EXPECT_TRUE(found) << e.source;
    }
}

// Without --world the run starts in intro.worldmap, which is overwritten here with a record whose
// x has 100000 digits, followed by noise. The run must still end with code 0.
TEST(WorldLoading, TheIntroWorldLoadsFirstAndBrokenWorldsLoadEmpty) {
    temp_dir tree;
    test_support::write_minimal_tree(tree);
    std::string binary;
    // 97 is odd, so any 256 steps in a row give every byte value once, zero bytes and line breaks
    // included; the sequence starts 3, 100, 197 and is the same on each run.
    for (int k = 0; k < 5000; ++k) binary.push_back(static_cast<char>((k * 97 + 3) & 0xFF));
    tree.write("data/worlds/intro.worldmap", "WORLD_START:\nNEXTELEMENT:\nOBJECT_X:\n" + std::string(100000, '9') +
                                                 "\n" + binary);
    std::string dump_path = tree / "dump.json";
    auto r = run_velmoor("--headless --frames 2 --dump '" + dump_path + "'", tree.dir(), tree / "profile");
    ASSERT_EQ(r.exit_code, 0) << r.output.substr(0, 2000);
    json dump = json::parse(read_file(dump_path));
    EXPECT_EQ(dump["current_world"], "intro.worldmap");
    // NEXTELEMENT: opens a record before the unusable number is reached, so at least one object
    // must remain; its x is left unchecked.
    EXPECT_GE(dump["objects"].size(), 1u);
    for (const json& o : dump["objects"]) EXPECT_EQ(o["is_active"], 1);
}
