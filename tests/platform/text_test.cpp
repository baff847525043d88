// Tests of font lookup and text drawing.
#include <gtest/gtest.h>

#include "platform/font_lookup.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

using test_support::rgba_picture;

namespace {

std::string file_name(const std::string& path) {
    // Without a slash, find_last_of gives npos, and adding 1 wraps it to 0, so the whole path is
    // returned.
    return path.substr(path.find_last_of('/') + 1);
}

TEST(FontLookup, WindowsFaceNamesFindTheirMetricTwins) {
    struct face_case {
        const char* face;
        const char* file;
    };
    // Spelling variants, in capitals or with the spaces left out, must reach the same file. An
    // empty face and an unknown one both end at the fallback, DejaVu Sans.
    const face_case cases[] = {
        {"ARIAL", "LiberationSans-Regular.ttf"},
        {"Arial", "LiberationSans-Regular.ttf"},
        {"TimesNewRoman", "LiberationSerif-Regular.ttf"},
        {"Times New Roman", "LiberationSerif-Regular.ttf"},
        {"", "DejaVuSans.ttf"},
        {"NoSuchFaceAnywhere", "DejaVuSans.ttf"},
        {"DejaVu Sans", "DejaVuSans.ttf"},
    };
    for (const face_case& c : cases) {
        SCOPED_TRACE(c.face);
        EXPECT_EQ(file_name(plat::font_file_for_face(c.face)), c.file);
    }
}

class PlatformText : public test_support::engine_fixture {
protected:
    PlatformText() : engine_fixture({.screen_w = 80, .screen_h = 30}) {}
    // Number of pixels in the frame whose channel c is above 100.
    int lit_pixels(int c) {
        const rgba_picture shot = drawn_frame();
        int lit = 0;
        for (int y = 0; y < shot.h; ++y)
            for (int x = 0; x < shot.w; ++x) lit += shot.at(x, y, c) > 100;
        return lit;
    }
};

TEST_F(PlatformText, MeasuresAndDrawsInTheGivenColour) {
    ASSERT_TRUE(plat::load_font(0, "ARIAL", 16));
    EXPECT_TRUE(plat::font_loaded(0));
    EXPECT_FALSE(plat::font_loaded(1));
    // The height is checked as a range, since line height depends on the face's own metrics and
    // need not equal the requested 16.
    EXPECT_GE(plat::font_height(0), 16);
    EXPECT_LE(plat::font_height(0), 24);
    const int short_width = plat::text_width(0, "Hi");
    EXPECT_GT(short_width, 0);
    EXPECT_GT(plat::text_width(0, "Hi there"), short_width);
    EXPECT_EQ(plat::text_width(0, ""), 0);

    plat::clear(0);
    for (int frame = 0; frame < 3; ++frame)
        plat::draw_text(0, 2, 2, "Hi", 0x0000FF);  // rendered once, then from the cache
    // Colours carry red in the lowest byte: 0x0000FF lights channel 0 here, and 0xFF0000 lights
    // channel 2 below.
    EXPECT_GT(lit_pixels(0), 10);   // red
    plat::clear(0);
    plat::draw_text(0, 2, 2, "Hi", 0xFF0000);
    // The same text was cached in red a moment ago. Any red pixel here would mean that the
    // rendering was reused without regard to the colour.
    EXPECT_EQ(lit_pixels(0), 0);
    EXPECT_GT(lit_pixels(2), 10);   // blue
}

TEST_F(PlatformText, TheDefaultFontIsDejaVuSans) {
    ASSERT_TRUE(plat::load_default_font(1, 14));
    ASSERT_TRUE(plat::load_font(2, "DejaVu Sans", 14));
    ASSERT_TRUE(plat::load_font(3, "ARIAL", 14));
    const std::string text = "Velmoor, 1234";
    // Slots 1 and 2 reach one face at one size by two routes, so their measurements must agree
    // exactly.
    EXPECT_EQ(plat::text_width(1, text), plat::text_width(2, text));
    EXPECT_EQ(plat::font_height(1), plat::font_height(2));
    EXPECT_NE(plat::text_width(1, text), plat::text_width(3, text));  // the widths tell faces apart
    // Slots count from 0, so font_slots is the first number past the end.
    EXPECT_FALSE(plat::load_default_font(plat::font_slots, 14));
}

// A font opens on its first use, with what the slot was last asked for; a shutdown forgets it.
TEST_F(PlatformText, FontsOpenOnFirstUseWithTheLatestRequest) {
    ASSERT_TRUE(plat::load_font(4, "TimesNewRoman", 30));
    ASSERT_TRUE(plat::load_font(4, "DejaVu Sans", 10));  // replaced before any use
    ASSERT_TRUE(plat::load_font(5, "DejaVu Sans", 10));
    // Slot 5 is the yardstick: it was only ever asked for DejaVu Sans at 10. Had slot 4 kept its
    // first request, Times at 30, both width and height would differ.
    EXPECT_EQ(plat::text_width(4, "Same"), plat::text_width(5, "Same"));
    EXPECT_EQ(plat::font_height(4), plat::font_height(5));
    ASSERT_TRUE(plat::load_font(6, "DejaVu Sans", 10));
    restart({.screen_w = 80, .screen_h = 30});
    EXPECT_FALSE(plat::font_loaded(6));
    // Slot 6 was requested but never used before the restart. Measuring with it now must not open
    // the font late from the old request.
    EXPECT_EQ(plat::text_width(6, "Same"), 0);
}

TEST_F(PlatformText, EmptyAndInvalidSlotsDrawNothing) {
    EXPECT_FALSE(plat::load_font(-1, "ARIAL", 12));
    EXPECT_FALSE(plat::load_font(plat::font_slots, "ARIAL", 12));
    EXPECT_TRUE(plat::load_font(7, "", 0));  // fallback face, size raised to 1
    // Slot -1 is out of range, while 3 and 8 get no font in this test. Another test loads slot 3,
    // so this also relies on fonts not outlasting the test that loaded them.
    for (int slot : {-1, 3, 8}) {
        EXPECT_FALSE(plat::font_loaded(slot));
        EXPECT_EQ(plat::text_width(slot, "abc"), 0);
        EXPECT_EQ(plat::font_height(slot), 0);
    }
    plat::clear(0);
    plat::draw_text(3, 0, 0, "abc", 0xFFFFFF);
    EXPECT_EQ(lit_pixels(0), 0);
}

TEST_F(PlatformText, ReloadingASlotReplacesItsFont) {
    ASSERT_TRUE(plat::load_font(2, "TimesNewRoman", 10));
    const int small_width = plat::text_width(2, "Same");
    plat::clear(0);
    plat::draw_text(2, 0, 0, "Same", 0xFFFFFF);
    const int small_lit = lit_pixels(0);
    ASSERT_TRUE(plat::load_font(2, "TimesNewRoman", 20));
    EXPECT_GT(plat::text_width(2, "Same"), small_width);
    plat::clear(0);
    plat::draw_text(2, 0, 0, "Same", 0xFFFFFF);  // must not reuse the cached small rendering
    // Twice the size covers roughly four times the area, so asking for more than double leaves
    // room for hinting and antialiasing. A reused small rendering would give the same count as
    // before and fail.
    EXPECT_GT(lit_pixels(0), 2 * small_lit);
}

}  // namespace
