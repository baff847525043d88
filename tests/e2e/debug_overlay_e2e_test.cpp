// The debug overlay and the donation page through the real binary: the column drawn at the right
// edge of the screenshot, F12 switching the virtual buffer, and the page where the default run
// looks for it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "support/pictures.h"
#include "support/test_support.h"

using json = nlohmann::json;
using test_support::read_file;
using test_support::rgba_picture;
using test_support::temp_dir;

TEST(DebugOverlayE2e, TheColumnIsDrawnAtTheRightEdgeAndF12SwitchesTheBuffer) {
    temp_dir tree;
    test_support::write_minimal_tree(tree, "SHOW_DEBUG\nYES\nENGINE_INTERNAL_SCREEN_W\n320\nENGINE_INTERNAL_SCREEN_H\n200\n");
    tree.write("input.txt", "2 key F12 down\n3 key F12 up\n");
    const auto r = test_support::run_velmoor("--headless --frames 6 --input input.txt --dump dump.json "
                                             "--screenshot shot.png",
                                             tree.dir(), tree / "profile");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const json dump = json::parse(read_file(tree / "dump.json"));
    EXPECT_EQ(dump["settings"]["use_virtual_buffer"], 1);

    // The empty title world is black; only the overlay's column, from x 224, is lit.
    const rgba_picture pic = test_support::read_picture(tree / "shot.png");
    ASSERT_EQ(pic.w, 320);
    int left = pic.w, lit_lines = 0;
    for (int y = 8; y + 16 <= pic.h; y += 16) {
        bool lit = false;
        for (int row = y; row < y + 16; ++row)
            for (int x = 0; x < pic.w; ++x)
                if (pic.at(x, row, 0) + pic.at(x, row, 1) + pic.at(x, row, 2) > 0) {
                    lit = true;
                    left = std::min(left, x);
                }
        lit_lines += lit;
    }
    EXPECT_EQ(lit_lines, 12);  // the lines at y 8 to 184 fit in full
    EXPECT_GE(left, 224);
    EXPECT_LE(left, 227);
}

TEST(DebugOverlayE2e, TheDefaultRunFindsItsDonationPage) {
    // ./play starts the game in the source tree, which is then the working directory the page is
    // opened from.
    const std::string page = read_file(std::string(VELMOOR_SOURCE_DIR) + "/velmoor.html");
    EXPECT_NE(page.find("<html"), std::string::npos);
    EXPECT_NE(page.find("free"), std::string::npos);
}
