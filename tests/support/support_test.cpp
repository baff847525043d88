// The shared test environment itself: the CR LF splitter's strictness, the pixel check's tolerance
// and the engine fixture's tear-down, which every other suite relies on.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/engine_state.h"
#include "support/engine_fixture.h"

using namespace velmoor;
using test_support::split_crlf;

// Checks the test helpers against known input: text split at CR LF, a picture written and read
// back, and an engine restarted and stopped. The first two need only the helpers. The last changes
// the state of a running engine before the restart, so that anything left over would show.
TEST(SupportSplitCrlf, ReturnsCompleteLinesAndReportsAMissingFinalLineEnd) {
    struct split_case {
        const char* text;
        std::vector<std::string> lines;
    };
    const split_case complete[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\r\n", {"a\nb"}},  // a bare LF is part of the line
    };
    for (const split_case& c : complete) EXPECT_EQ(split_crlf(c.text), c.lines) << testing::PrintToString(c.text);

    for (const char* unterminated : {"a\r\nb", "a\r\nb\r", "a\r\nb\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(unterminated)));
        std::vector<std::string> lines;
        // Passes only if the call raises exactly one non-fatal failure containing this text, which
        // ties the wording to the message in split_crlf.
        EXPECT_NONFATAL_FAILURE(lines = split_crlf(unterminated), "every line ends with CR LF");
        EXPECT_EQ(lines, std::vector<std::string>{"a"});
    }
}

TEST(SupportPixels, EachChannelWithinTheTolerance) {
    test_support::temp_dir dir;
    // The nested folders do not exist yet, so this covers their creation too.
    test_support::write_picture(dir / "deep/folder/p.png", 2, 1, {100, 150, 200});
    const test_support::rgba_picture pic = test_support::read_picture(dir / "deep/folder/p.png");
    ASSERT_EQ(pic.w, 2);
    EXPECT_TRUE(test_support::pixel_is(pic, 1, 0, {100, 150, 200}));
    EXPECT_TRUE(test_support::pixel_is(pic, 1, 0, {102, 148, 200}, 2));
    EXPECT_FALSE(test_support::pixel_is(pic, 1, 0, {100, 150, 203}, 2));
    // x equals the width, and a tolerance of 255 accepts any 8-bit colour, so only the bounds
    // check can make this false.
    EXPECT_FALSE(test_support::pixel_is(pic, 2, 0, {100, 150, 200}, 255));  // outside the picture
}

using SupportEngineFixture = test_support::engine_fixture;

TEST_F(SupportEngineFixture, RestartGivesAFreshEngineOnTheSameTree) {
    EXPECT_TRUE(plat::screen_open());
    EXPECT_EQ(drawn_frame().w, 64);
    test_support::write_picture(dir / "tile.png", 4, 4, {9, 9, 9});
    map_object& o = place("a.def", 3, 4);
    o.d().sprite = plat::load_sprite(dir / "tile.png", true);
    ASSERT_TRUE(plat::sprite_valid(o.d().sprite));
    // Made non-empty so that the check after the restart proves a reset.
    g.run.base_dir = dir.dir();

    restart({.screen_w = 8, .screen_h = 6, .step_ms = 40});
    EXPECT_TRUE(g.world.objects.empty());
    EXPECT_TRUE(g.run.base_dir.empty());
    EXPECT_TRUE(std::filesystem::exists(dir / "tile.png"));
    EXPECT_EQ(drawn_frame().w, 8);
    begin_passes(1);
    const int32_t first = plat::clock_ms();
    begin_passes(2);
    // Two passes of 40 ms each move the clock by 80.
    EXPECT_EQ(plat::clock_ms() - first, 80);

    stop();
    EXPECT_FALSE(plat::screen_open());
    stop();  // the fixture's own tear-down runs it once more
}
