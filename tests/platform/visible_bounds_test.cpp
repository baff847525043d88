// Sprites are cut to their picture's visible bounds where that is exact, and every frame comes out
// the same as with whole quads.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/hidden_sprites.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

namespace {

struct VisibleBounds : test_support::engine_fixture {
    // The surface has the size of the ground picture, 96 x 64, so the ground covers it exactly and
    // adds 6144 to every area measured.
    VisibleBounds() : engine_fixture({.screen_w = 96, .screen_h = 64}) {}
    // The margin cut alone: the cuts by row and by cover would shrink the areas further.
    void SetUp() override {
        engine_fixture::SetUp();
        plat::cut_sprite_rows(false);
        plat::cut_covered_parts(false);
        plat::count_opaque_rows_as_cover(false);
    }
    // The switches belong to the platform, not to the fixture, so they are turned back on here for
    // later tests. Filtering is reset too: a failed ASSERT ends the test early and could leave the
    // bilinear setting of the case before.
    void TearDown() override {
        plat::cut_sprite_rows(true);
        plat::cut_covered_parts(true);
        plat::count_opaque_rows_as_cover(true);
        plat::cut_sprite_margins(true);
        plat::set_filtering(false);
        engine_fixture::TearDown();
    }
};

// A 32 x 24 picture, transparent but for the block [x0, x1) x [y0, y1): colours that change
// from texel to texel, and see-through texels at the block's edges.
std::vector<uint8_t> block_picture(int x0, int y0, int x1, int y1) {
    // All zero bytes means transparent everywhere, so an empty block (x0 == x1) leaves a picture
    // with nothing to see.
    std::vector<uint8_t> rgba(32 * 24 * 4, 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Rows of 32 texels, 4 bytes each: texel (9, 5) starts at byte (5 * 32 + 9) * 4 = 676.
            uint8_t* p = &rgba[(static_cast<size_t>(y) * 32 + x) * 4];
            p[0] = static_cast<uint8_t>(x * 7 + 20);
            p[1] = static_cast<uint8_t>(y * 11 + 5);
            p[2] = static_cast<uint8_t>((x ^ y) * 9);
            // The left column and the bottom row of the block get alpha 90, the rest is opaque, so
            // blending at a cut edge is tested as well.
            p[3] = x == x0 || y == y1 - 1 ? 90 : 255;
        }
    return rgba;
}

TEST_F(VisibleBounds, CutSpritesDrawTheFrameOfWholeOnes) {
    // Ground under every case, so that a wrong blend or a shifted texel shows.
    std::vector<uint8_t> ground(96 * 64 * 4);
    // Every fourth byte is alpha and stays 255; the colour bytes run through 0 to 250 and differ
    // between neighbours.
    for (size_t k = 0; k < ground.size(); ++k) ground[k] = k % 4 == 3 ? 255 : static_cast<uint8_t>(k * 37 % 251);
    test_support::write_picture_rgba(dir / "ground.png", 96, 64, ground);
    const plat::sprite ground_sprite = plat::load_sprite(dir / "ground.png", false);

    struct case_t {
        const char* what;
        int x0, y0, x1, y1;          // the picture's block of visible texels
        int x, y;                    // where it is drawn
        int intensity;
        uint32_t tint;
        float angle, zoom;           // zoom 1: its own size
        bool bilinear;
        // A cut quad keeps one transparent texel around the block where the picture has room:
        // columns 9 to 20 and rows 5 to 16 give (12 + 2) * (12 + 2) = 196. A block touching the
        // picture's edge gets no extra texel there, so a left margin of 10 leaves 32 - 9 = 23
        // columns.
        int64_t cut_area;            // the sprite's quad when cut; -1: drawn whole
    };
    const uint32_t white = plat::rgb(255, 255, 255);
    // Parts off the surface still count: drawn at x = -15, the 14 columns from 8 to 21 land on -7
    // to 6, yet the expected area stays 14 * 14. Turned or scaled sprites expect the whole quad,
    // even with nothing visible; without a turn, the empty picture expects an area of 0.
    const case_t cases[] = {
        {"margin on the left", 10, 0, 32, 24, 20, 10, 255, white, 0, 1, false, 23 * 24},
        {"margin on the right", 0, 0, 20, 24, 20, 10, 255, white, 0, 1, false, 21 * 24},
        {"margin at the top", 0, 7, 32, 24, 20, 10, 255, white, 0, 1, false, 32 * 18},
        {"margin at the bottom", 0, 0, 32, 15, 20, 10, 255, white, 0, 1, false, 32 * 16},
        {"margins all round", 9, 5, 21, 17, 20, 10, 255, white, 0, 1, false, 14 * 14},
        {"one visible texel", 30, 1, 31, 2, 20, 10, 255, white, 0, 1, false, 3 * 3},
        {"margins, partly off the surface", 9, 5, 21, 17, -15, -10, 255, white, 0, 1, false, 14 * 14},
        {"margins, partly off the far edges", 9, 5, 21, 17, 80, 50, 255, white, 0, 1, false, 14 * 14},
        {"tinted", 9, 5, 21, 17, 20, 10, 255, plat::rgb(200, 90, 30), 0, 1, false, 14 * 14},
        {"faded", 9, 5, 21, 17, 20, 10, 120, white, 0, 1, false, 14 * 14},
        {"faded and tinted", 9, 5, 21, 17, 20, 10, 60, plat::rgb(10, 200, 250), 0, 1, false, 14 * 14},
        {"own size with bilinear filtering", 9, 5, 21, 17, 20, 10, 255, white, 0, 1, true, 14 * 14},
        {"whole turns are no turn", 9, 5, 21, 17, 20, 10, 255, white, 720, 1, false, 14 * 14},
        {"nothing visible: nothing drawn", 0, 0, 0, 0, 20, 10, 255, white, 0, 1, false, 0},
        {"turned", 9, 5, 21, 17, 20, 10, 255, white, 30, 1, false, -1},
        {"turned, nothing visible", 0, 0, 0, 0, 20, 10, 255, white, 30, 1, false, -1},
        {"scaled", 9, 5, 21, 17, 20, 10, 255, white, 0, 1.5f, false, -1},
        {"scaled with bilinear filtering", 9, 5, 21, 17, 20, 10, 255, white, 0, 1.5f, true, -1},
        {"shrunk, tinted", 9, 5, 21, 17, 20, 10, 200, plat::rgb(90, 255, 90), 0, 0.5f, false, -1},
        {"no margin", 0, 0, 32, 24, 20, 10, 255, white, 0, 1, false, -1},
    };
    int n = 0;
    for (const case_t& t : cases) {
        SCOPED_TRACE(t.what);
        const std::string file = dir / ("block" + std::to_string(n++) + ".png");
        test_support::write_picture_rgba(file, 32, 24, block_picture(t.x0, t.y0, t.x1, t.y1));
        const plat::sprite s = plat::load_sprite(file, true);
        ASSERT_TRUE(plat::sprite_valid(s));
        plat::rotate_sprite(s, t.angle);
        // A zoom of 1.5 asks for 48 x 36, and a zoom of 1 for the picture's own 32 x 24, which is
        // what allows the cut.
        plat::zoom_sprite(s, 32 * t.zoom, 24 * t.zoom);
        plat::set_filtering(t.bilinear);
        // Both frames come from this one function, so the margin switch is the only thing that
        // differs between them.
        const auto draw = [&] {
            plat::clear(plat::rgb(9, 9, 9));
            plat::draw_sprite(ground_sprite, 0, 0, 255);
            plat::draw_sprite(s, t.x, t.y, t.intensity, t.tint);
            return drawn_frame();
        };
        plat::cut_sprite_margins(false);
        const test_support::rgba_picture whole = draw();
        // The area is that of the latest frame, not a running sum, so it must be read before the
        // second draw.
        const uint64_t whole_area = plat::sprite_area_drawn();
        plat::cut_sprite_margins(true);
        const test_support::rgba_picture cut = draw();
        const uint64_t cut_area = plat::sprite_area_drawn();
        // Compares every byte of the two frames, alpha included, with no tolerance.
        EXPECT_EQ(cut.px, whole.px);
        const uint64_t sprite_area = static_cast<uint64_t>(plat::sprite_width(s)) * plat::sprite_height(s);
        EXPECT_EQ(whole_area, 96 * 64 + sprite_area);
        // For a 32 x 24 sprite with margins all round, the whole frame counts 6144 + 768 = 6912
        // and the cut one 6144 + 196 = 6340. The ground is opaque to its edges, so its share is
        // the same in both.
        EXPECT_EQ(cut_area, 96 * 64 + (t.cut_area < 0 ? sprite_area : static_cast<uint64_t>(t.cut_area)));
        plat::free_sprite(s);
    }
}

}  // namespace
