// Tests of the headless backend: drawing into the off-screen frame, sprites, scripted keyboard,
// controller, window events and message boxes, and the virtual clock.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"
#include "support/engine_fixture.h"

using test_support::pixel_is;
using test_support::rgba_picture;
using test_support::write_picture;

namespace {

// The backend's own start-up is under test here, so the fixture leaves it to each case.
class HeadlessBackend : public test_support::engine_fixture {
protected:
    HeadlessBackend() : engine_fixture({.backend = false}) {}

    // Starts the headless backend with this script text (none when empty) and the default clock
    // step unless one is given.
    bool start(const std::string& script = "", uint32_t step_ms = 0) {
        plat::init_options options;
        options.backend = plat::backend_kind::headless;
        if (step_ms > 0) options.headless_step_ms = step_ms;
        if (!script.empty()) {
            dir.write("input.txt", script);
            options.input_script = dir.file("input.txt");
        }
        return plat::init(options);
    }
    void start_with_screen(const std::string& script = "") {
        ASSERT_TRUE(start(script)) << plat::last_error();
        ASSERT_TRUE(plat::open_screen(64, 48, 0, 0, false, "test"));
    }
    rgba_picture frame() { return drawn_frame(); }
};

TEST_F(HeadlessBackend, StartsWithoutAnyDevice) {
    ASSERT_TRUE(start());
    EXPECT_TRUE(plat::is_headless());
    EXPECT_FALSE(plat::screen_open());
    ASSERT_TRUE(plat::open_screen(0, -5, 0, 0, true, "t"));  // sizes below 1 become 1
    EXPECT_TRUE(plat::screen_open());
    EXPECT_FALSE(plat::window_minimised());
    EXPECT_TRUE(plat::window_maximised());
    plat::hide_cursor();
    EXPECT_EQ(plat::dpi_scale(), 1.0);
    EXPECT_TRUE(plat::keyboard_init());
    EXPECT_EQ(plat::controller_init(), 0);
    EXPECT_FALSE(plat::controller_poll());
    plat::shutdown();
    plat::shutdown();  // twice is harmless
    EXPECT_FALSE(plat::screen_open());
}

TEST_F(HeadlessBackend, ScreenshotIsTheLastPresentedFrameAtInternalSize) {
    start_with_screen();
    plat::clear(0x0000FF);  // red
    plat::flip();
    plat::clear(0xFF0000);  // blue, drawn but not presented
    const rgba_picture shot = presented_frame();
    ASSERT_EQ(shot.w, 64);
    ASSERT_EQ(shot.h, 48);
    EXPECT_TRUE(pixel_is(shot, 0, 0, {255, 0, 0}));
    EXPECT_TRUE(pixel_is(shot, 63, 47, {255, 0, 0}));
    EXPECT_EQ(shot.at(5, 5, 3), 255);
    EXPECT_TRUE(pixel_is(frame(), 10, 10, {0, 0, 255}));
}

TEST_F(HeadlessBackend, DrawsSpritesWithIntensityTintAndAlpha) {
    start_with_screen();
    // Left half opaque white, right half fully transparent red.
    std::vector<uint8_t> px;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            px.insert(px.end(), x < 4 ? std::initializer_list<uint8_t>{255, 255, 255, 255}
                                      : std::initializer_list<uint8_t>{255, 0, 0, 0});
    test_support::write_picture_rgba(dir / "half.png", 8, 8, px);

    struct draw_case {
        const char* name;
        bool with_alpha;
        int intensity;
        uint32_t tint;
        int left[3];   // expected colour in the opaque half
        int right[3];  // expected colour in the transparent half
    };
    const draw_case cases[] = {
        {"plain", true, 255, plat::no_tint, {255, 255, 255}, {0, 0, 0}},
        {"half intensity", true, 128, plat::no_tint, {128, 128, 128}, {0, 0, 0}},
        {"invisible", true, 0, plat::no_tint, {0, 0, 0}, {0, 0, 0}},
        {"green tint", true, 255, 0x00FF00, {0, 255, 0}, {0, 0, 0}},
        {"packed tint order", true, 255, 0x804020, {0x20, 0x40, 0x80}, {0, 0, 0}},
        {"opaque picture", false, 255, plat::no_tint, {255, 255, 255}, {255, 0, 0}},
        {"opaque picture faded", false, 128, plat::no_tint, {128, 128, 128}, {128, 0, 0}},
    };
    for (const draw_case& c : cases) {
        SCOPED_TRACE(c.name);
        const plat::sprite s = plat::load_sprite(dir.file("half.png"), c.with_alpha);
        ASSERT_NE(s, 0);
        plat::clear(0);
        plat::draw_sprite(s, 10, 20, c.intensity, c.tint);
        const rgba_picture shot = frame();
        EXPECT_TRUE(pixel_is(shot, 11, 21, {c.left[0], c.left[1], c.left[2]}, 2));
        EXPECT_TRUE(pixel_is(shot, 16, 27, {c.right[0], c.right[1], c.right[2]}, 2));
        EXPECT_TRUE(pixel_is(shot, 9, 21, {0, 0, 0}));    // left of the sprite
        EXPECT_TRUE(pixel_is(shot, 18, 21, {0, 0, 0}));   // right of the sprite
        plat::free_sprite(s);
    }
}

// One picture drawn with more tints in a frame than the software renderer keeps tinted copies of:
// every draw shows its own tint, also the ones whose copy made way for a later one.
TEST_F(HeadlessBackend, ManyTintsOfOnePictureInOneFrame) {
    start_with_screen();
    write_picture(dir.file("white.png"), 4, 4, {255, 255, 255}, 255);
    const plat::sprite s = plat::load_sprite(dir.file("white.png"), true);
    const uint32_t tints[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x0000FF, 0x00FFFF};  // packed 0xBBGGRR
    const test_support::colour shown[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 0, 0}, {255, 255, 0}};
    for (int round = 0; round < 2; ++round) {
        plat::clear(0);
        for (int k = 0; k < 5; ++k) plat::draw_sprite(s, k * 6, 0, k == 4 ? 128 : 255, tints[k]);
        const rgba_picture shot = frame();
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(k);
            const test_support::colour want = k == 4 ? test_support::colour{128, 128, 0} : shown[k];
            EXPECT_TRUE(pixel_is(shot, k * 6 + 1, 1, want, 2));
        }
    }
}

TEST_F(HeadlessBackend, FilledRectanglesBlendAndClipToTheSurface) {
    start_with_screen();  // 64 x 48
    struct probe {
        int x, y;
        int r, g, b;
    };
    struct fill_case {
        const char* name;
        int x, y, w, h;
        uint32_t colour;
        int intensity;
        std::vector<probe> probes;  // on a blue background
    };
    const uint32_t red = 0x0000FF;
    const fill_case cases[] = {
        {"opaque", 10, 20, 5, 4, red, 255,
         {{10, 20, 255, 0, 0}, {14, 23, 255, 0, 0}, {9, 20, 0, 0, 255}, {15, 20, 0, 0, 255},
          {10, 19, 0, 0, 255}, {10, 24, 0, 0, 255}}},
        {"packed colour order", 0, 0, 2, 2, 0x804020, 255, {{1, 1, 0x20, 0x40, 0x80}}},
        {"half intensity", 0, 0, 4, 4, red, 128, {{2, 2, 128, 0, 127}}},
        {"invisible", 0, 0, 4, 4, red, 0, {{2, 2, 0, 0, 255}}},
        {"intensity above 255 is opaque", 0, 0, 4, 4, red, 300, {{2, 2, 255, 0, 0}}},
        {"over the top-left corner", -5, -3, 10, 6, red, 255,
         {{0, 0, 255, 0, 0}, {4, 2, 255, 0, 0}, {5, 2, 0, 0, 255}, {4, 3, 0, 0, 255}}},
        {"over the bottom-right corner", 60, 46, 100, 100, red, 255,
         {{63, 47, 255, 0, 0}, {60, 46, 255, 0, 0}, {59, 47, 0, 0, 255}, {63, 45, 0, 0, 255}}},
        {"sizes too large for int sums", 10, 10, INT_MAX, INT_MAX, red, 255,
         {{63, 47, 255, 0, 0}, {10, 10, 255, 0, 0}, {9, 47, 0, 0, 255}}},
        {"wholly outside", 64, 0, 10, 10, red, 255, {{63, 0, 0, 0, 255}}},
        {"no width", 10, 10, 0, 5, red, 255, {{10, 10, 0, 0, 255}}},
        {"negative height", 10, 10, 5, -3, red, 255, {{10, 10, 0, 0, 255}, {10, 8, 0, 0, 255}}},
    };
    for (const fill_case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::clear(0xFF0000);
        plat::fill_rect(c.x, c.y, c.w, c.h, c.colour, c.intensity);
        const rgba_picture shot = frame();
        for (const probe& p : c.probes) EXPECT_TRUE(pixel_is(shot, p.x, p.y, {p.r, p.g, p.b}, 2));
    }
}

// Sizes come from data files. A sprite far larger than the surface costs what its visible part
// costs: no scratch picture of its whole size, and its texels stay where they belong.
TEST_F(HeadlessBackend, OversizedSpritesAreCutToTheSurface) {
    start_with_screen();
    // Left half red, right half blue, so that the cut can be seen to keep the picture's layout.
    std::vector<uint8_t> halves(4 * 2 * 4, 255);
    for (int px = 0; px < 8; ++px) {
        const bool left = px % 4 < 2;
        halves[px * 4 + 0] = left ? 255 : 0;
        halves[px * 4 + 1] = 0;
        halves[px * 4 + 2] = left ? 0 : 255;
    }
    test_support::write_picture_rgba(dir.file("halves.png"), 4, 2, halves);
    const plat::sprite s = plat::load_sprite(dir.file("halves.png"), true);
    ASSERT_TRUE(plat::sprite_valid(s));
    const uint64_t before = plat::resident_memory();

    struct { const char* name; float size; int x, y; float angle; int probe_x; test_support::colour c; } cases[] = {
        // 200 wide at x -68: red covers -68..31, blue 32..131 (the pixels near the seam are left
        // to the rasteriser's rounding).
        {"three times the surface, partly visible", 200, -68, -10, 0, 20, {255, 0, 0}},
        {"three times the surface, the other half", 200, -68, -10, 0, 50, {0, 0, 255}},
        {"a size no screen has: the left half fills the surface", 9223372.0f, -100, -100, 0, 63, {255, 0, 0}},
        {"the same turned half round: the right half is on the left", 9223372.0f, -9223272, -100, 180, 0,
         {255, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::zoom_sprite(s, c.size, c.size);
        plat::rotate_sprite(s, c.angle);
        plat::clear(0);
        plat::draw_sprite(s, c.x, c.y, 255);
        const rgba_picture shot = frame();
        EXPECT_TRUE(pixel_is(shot, c.probe_x, 20, c.c));
    }
    // A scratch picture of the whole size would be terabytes; the surface is 12 KB.
    if (before > 0) {
        EXPECT_LT(plat::resident_memory(), before + (64u << 20));
    }
}

TEST_F(HeadlessBackend, ZoomAndRotationChangeTheDrawnArea) {
    start_with_screen();
    write_picture(dir.file("bar.png"), 8, 2, {255, 255, 255});
    const plat::sprite s = plat::load_sprite(dir.file("bar.png"), true);
    EXPECT_EQ(plat::sprite_width(s), 8);
    EXPECT_EQ(plat::sprite_height(s), 2);

    plat::zoom_sprite(s, 16.4f, 3.6f);
    EXPECT_EQ(plat::sprite_width(s), 16);
    EXPECT_EQ(plat::sprite_height(s), 4);
    plat::clear(0);
    plat::draw_sprite(s, 0, 0, 255);
    rgba_picture shot = frame();
    EXPECT_TRUE(pixel_is(shot, 15, 3, {255, 255, 255}));
    EXPECT_TRUE(pixel_is(shot, 16, 3, {0, 0, 0}));
    EXPECT_TRUE(pixel_is(shot, 15, 4, {0, 0, 0}));

    // A 16x4 bar turned a quarter about its centre (8, 2) stands 4 wide and 16 high.
    plat::rotate_sprite(s, 45);
    plat::rotate_sprite_by(s, 45);
    EXPECT_FLOAT_EQ(plat::sprite_angle(s), 90);
    plat::clear(0);
    plat::draw_sprite(s, 20, 20, 255);
    shot = frame();
    EXPECT_TRUE(pixel_is(shot, 28, 16, {255, 255, 255}));
    EXPECT_TRUE(pixel_is(shot, 28, 27, {255, 255, 255}));
    EXPECT_TRUE(pixel_is(shot, 21, 22, {0, 0, 0}));
    EXPECT_TRUE(pixel_is(shot, 34, 22, {0, 0, 0}));

    plat::zoom_sprite(s, 0.4f, 10);  // rounds below 1: not drawn
    EXPECT_EQ(plat::sprite_width(s), 0);
    plat::clear(0);
    plat::draw_sprite(s, 0, 0, 255);
    shot = frame();
    for (int y = 0; y < 12; ++y) EXPECT_TRUE(pixel_is(shot, 0, y, {0, 0, 0}));
}

TEST_F(HeadlessBackend, CopiesSharePixelsButKeepTheirOwnSizeAndAngle) {
    start_with_screen();
    write_picture(dir.file("red.png"), 4, 4, {255, 0, 0});
    const plat::sprite a = plat::load_sprite(dir.file("red.png"), false);
    plat::rotate_sprite(a, 30);
    const plat::sprite b = plat::copy_sprite(a);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_FLOAT_EQ(plat::sprite_angle(b), 30);
    plat::zoom_sprite(b, 10, 6);
    plat::rotate_sprite(b, 0);
    EXPECT_EQ(plat::sprite_width(a), 4);
    EXPECT_FLOAT_EQ(plat::sprite_angle(a), 30);
    EXPECT_EQ(plat::sprite_width(b), 10);

    plat::free_sprite(a);
    EXPECT_FALSE(plat::sprite_valid(a));
    EXPECT_TRUE(plat::sprite_valid(b));
    plat::clear(0);
    plat::draw_sprite(b, 0, 0, 255);
    EXPECT_TRUE(pixel_is(frame(), 9, 5, {255, 0, 0}));

    // A freed handle is reused by the next sprite.
    EXPECT_EQ(plat::load_sprite(dir.file("red.png"), false), a);
}

// Every load of a file shares one decoded picture, as copies do, with the handle's own size; the
// alpha choice and a file written anew each give a picture of their own.
TEST_F(HeadlessBackend, LoadsOfOneFileShareItsPictureUntilTheFileChanges) {
    start_with_screen();
    write_picture(dir.file("tile.png"), 4, 4, {0, 0, 255}, 128);
    const plat::sprite opaque = plat::load_sprite(dir.file("tile.png"), false);
    const plat::sprite shared = plat::load_sprite(dir.file("tile.png"), false);
    const plat::sprite with_alpha = plat::load_sprite(dir.file("tile.png"), true);
    plat::zoom_sprite(shared, 8, 8);
    EXPECT_EQ(plat::sprite_width(opaque), 4);
    plat::clear(0xFFFFFF);
    plat::draw_sprite(opaque, 0, 0, 255);
    plat::draw_sprite(shared, 10, 0, 255);
    plat::draw_sprite(with_alpha, 20, 0, 255);
    rgba_picture shot = frame();
    EXPECT_TRUE(pixel_is(shot, 1, 1, {0, 0, 255}));
    EXPECT_TRUE(pixel_is(shot, 17, 7, {0, 0, 255}));
    EXPECT_TRUE(pixel_is(shot, 21, 1, {127, 127, 255}, 2));

    write_picture(dir.file("tile.png"), 6, 6, {0, 255, 0});
    const plat::sprite fresh = plat::load_sprite(dir.file("tile.png"), false);
    EXPECT_EQ(plat::sprite_width(fresh), 6);
    plat::clear(0);
    plat::draw_sprite(fresh, 0, 0, 255);
    plat::draw_sprite(opaque, 10, 0, 255);
    shot = frame();
    EXPECT_TRUE(pixel_is(shot, 5, 5, {0, 255, 0}));
    EXPECT_TRUE(pixel_is(shot, 11, 1, {0, 0, 255}));  // handles of the old file keep its pixels
}

// A picture whose last handle was freed stays decoded for the next load, but never outlives its
// file's content or the renderer its texture was made for.
TEST_F(HeadlessBackend, FreedPicturesComeBackAsTheirFileAndScreenNowAre) {
    start_with_screen();
    write_picture(dir.file("tile.png"), 4, 4, {0, 0, 255});
    plat::sprite s = plat::load_sprite(dir.file("tile.png"), false);
    plat::draw_sprite(s, 0, 0, 255);
    plat::free_sprite(s);
    s = plat::load_sprite(dir.file("tile.png"), false);
    plat::clear(0);
    plat::draw_sprite(s, 0, 0, 255);
    EXPECT_TRUE(pixel_is(frame(), 3, 3, {0, 0, 255}));

    plat::free_sprite(s);
    write_picture(dir.file("tile.png"), 6, 6, {0, 255, 0});
    s = plat::load_sprite(dir.file("tile.png"), false);
    EXPECT_EQ(plat::sprite_width(s), 6);
    plat::draw_sprite(s, 0, 0, 255);  // makes its texture
    EXPECT_TRUE(pixel_is(frame(), 5, 5, {0, 255, 0}));
    plat::free_sprite(s);

    ASSERT_TRUE(plat::open_screen(64, 48, 0, 0, false, "again"));  // a new renderer
    s = plat::load_sprite(dir.file("tile.png"), false);
    plat::clear(0);
    plat::draw_sprite(s, 0, 0, 255);
    EXPECT_TRUE(pixel_is(frame(), 5, 5, {0, 255, 0}));
}

TEST_F(HeadlessBackend, InvalidSpritesAreHarmless) {
    start_with_screen();
    EXPECT_EQ(plat::load_sprite(dir.file("missing.png"), true), 0);
    EXPECT_NE(plat::last_error().find("missing.png"), std::string::npos);
    dir.write("junk.png", "not a picture");
    EXPECT_EQ(plat::load_sprite(dir.file("junk.png"), true), 0);
    for (plat::sprite s : {0, -1, 99}) {
        EXPECT_FALSE(plat::sprite_valid(s));
        EXPECT_EQ(plat::copy_sprite(s), 0);
        EXPECT_EQ(plat::sprite_width(s), 0);
        EXPECT_EQ(plat::sprite_height(s), 0);
        plat::zoom_sprite(s, 3, 3);
        plat::rotate_sprite_by(s, 3);
        EXPECT_EQ(plat::sprite_angle(s), 0);
        plat::draw_sprite(s, 0, 0, 255);
        plat::free_sprite(s);
    }
}

TEST_F(HeadlessBackend, SpritesLoadBeforeTheScreenOpens) {
    ASSERT_TRUE(start());
    write_picture(dir.file("blue.png"), 4, 4, {0, 0, 255});
    const plat::sprite s = plat::load_sprite(dir.file("blue.png"), true);
    ASSERT_NE(s, 0);
    plat::draw_sprite(s, 0, 0, 255);  // no screen yet: nothing happens
    ASSERT_TRUE(plat::open_screen(32, 32, 0, 0, false, "t"));
    plat::draw_sprite(s, 1, 1, 255);
    EXPECT_TRUE(pixel_is(frame(), 2, 2, {0, 0, 255}));
}

using SpriteOverlap = test_support::engine_fixture;

TEST_F(SpriteOverlap, RectanglesAtCurrentSizes) {
    write_picture(dir.file("a.png"), 10, 10, {1, 2, 3});
    const plat::sprite a = plat::load_sprite(dir.file("a.png"), true);
    const plat::sprite b = plat::copy_sprite(a);
    plat::zoom_sprite(b, 4, 2);  // b is 4x2
    struct overlap_case {
        int ax, ay, bx, by;
        bool overlap;
    };
    const overlap_case cases[] = {
        {0, 0, 0, 0, true},     {0, 0, 9, 9, true},     {0, 0, 10, 0, false},  {0, 0, 0, 10, false},
        {0, 0, -4, 0, false},   {0, 0, -3, 0, true},    {0, 0, 0, -2, false},  {0, 0, 0, -1, true},
        {5, 5, 2, 4, true},     {100, 100, 0, 0, false}, {-10, -10, -11, -3, true},
    };
    for (const overlap_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bx) + "," + std::to_string(c.by));
        EXPECT_EQ(plat::sprites_overlap(a, c.ax, c.ay, b, c.bx, c.by), c.overlap);
        EXPECT_EQ(plat::sprites_overlap(b, c.bx, c.by, a, c.ax, c.ay), c.overlap);
    }
    EXPECT_FALSE(plat::sprites_overlap(a, 0, 0, 0, 0, 0));
    plat::zoom_sprite(b, 0, 0);
    EXPECT_FALSE(plat::sprites_overlap(a, 0, 0, b, 5, 5));
}

TEST_F(HeadlessBackend, VirtualClockAdvancesOnePerPass) {
    ASSERT_TRUE(start("", 10));
    EXPECT_EQ(plat::pass_number(), 0u);
    EXPECT_EQ(plat::clock_ms(), 0);
    const int32_t expected[] = {10, 20, 30, 40};  // the first pass moves it too
    for (int32_t ms : expected) {
        plat::begin_pass();
        EXPECT_EQ(plat::clock_ms(), ms);
        EXPECT_EQ(plat::clock_ms(), ms);  // reading does not advance it
    }
    EXPECT_EQ(plat::pass_number(), 4u);
    plat::shutdown();

    // By default every pass runs the engine's step, which needs the clock past the step before
    // plus its usual interval of 16 ms; the first step's deadline is 0.
    ASSERT_TRUE(start());
    int32_t deadline = 0;
    for (int pass = 1; pass <= 100; ++pass) {
        plat::begin_pass();
        ASSERT_EQ(plat::clock_ms(), 17 * pass);
        ASSERT_GT(plat::clock_ms(), deadline) << "pass " << pass << " runs no step";
        deadline = plat::clock_ms() + 16;
    }
}

// The engine's pass-budget callback ends the program; here it leaves the loop under test.
struct budget_spent {};
void leave_run() {
    throw budget_spent{};
}
int budget_calls = 0;
void count_budget_call() {
    ++budget_calls;
}

TEST_F(HeadlessBackend, TheBudgetLetsExactlyItsPassesStart) {
    for (uint64_t last_pass : {0u, 1u, 3u}) {
        SCOPED_TRACE("last pass " + std::to_string(last_pass));
        ASSERT_TRUE(start());
        plat::set_pass_limit(last_pass, leave_run);
        uint64_t started = 0;
        EXPECT_THROW(
            for (;;) {
                plat::begin_pass();
                ++started;
            },
            budget_spent);
        EXPECT_EQ(started, last_pass);
        EXPECT_EQ(plat::pass_number(), last_pass);
        plat::shutdown();
    }

    // A callback that returns lets the pass start, and is asked again before every later pass.
    ASSERT_TRUE(start());
    budget_calls = 0;
    plat::set_pass_limit(1, count_budget_call);
    for (int k = 0; k < 4; ++k) plat::begin_pass();
    EXPECT_EQ(plat::pass_number(), 4u);
    EXPECT_EQ(budget_calls, 3);
    plat::set_pass_limit(1, nullptr);  // no budget any more
    plat::begin_pass();
    EXPECT_EQ(budget_calls, 3);

    plat::set_pass_limit(0, leave_run);
    ASSERT_TRUE(start());  // a new run starts without a budget
    EXPECT_NO_THROW(plat::begin_pass());
}

TEST_F(HeadlessBackend, ModalTurnsArePassesAndTheBudgetEndsAWaitThatNeverLeaves) {
    ASSERT_TRUE(start("3 key SPACE down\n4 window dblclick\n5 key SPACE up\n", 10));
    ASSERT_TRUE(plat::open_screen(16, 16, 0, 0, false, "t"));
    plat::set_pass_limit(5, leave_run);
    plat::begin_pass();  // the main loop's passes 1 and 2, then a wait begins
    plat::begin_pass();
    std::vector<int32_t> clock{plat::clock_ms()};
    std::vector<bool> space;
    std::vector<plat::window_event> events;
    auto wait_forever = [&] {
        for (bool redraw = false;; redraw = !redraw) {
            plat::modal_turn(redraw);
            plat::keyboard_snapshot();
            clock.push_back(plat::clock_ms());
            space.push_back(plat::key_held(plat::key::space));
            events.push_back(plat::take_window_event());
        }
    };
    EXPECT_THROW(wait_forever(), budget_spent);
    EXPECT_EQ(plat::pass_number(), 5u);  // turns were passes 3, 4 and 5; the sixth was refused
    ASSERT_EQ(clock.size(), 4u);
    for (size_t k = 1; k < clock.size(); ++k) EXPECT_EQ(clock[k] - clock[k - 1], 10) << "turn " << k;
    EXPECT_EQ(space, (std::vector<bool>{true, true, false}));
    using plat::window_event;
    EXPECT_EQ(events, (std::vector<window_event>{window_event::none, window_event::left_double_click,
                                                 window_event::none}));
}

TEST_F(HeadlessBackend, KeyReleasedFiresOnceAfterAQuerySawTheKeyDown) {
    ASSERT_TRUE(start(
        "2 key SPACE down\n"
        "4 key SPACE up\n"
        "6 key A down\n"
        "7 key A up\n"
        "8 key B down\n"
        "9 key B up\n"));
    enum query { held, released };
    struct step {
        int pass;
        int code;
        query ask;
        bool answer;
    };
    const int a = plat::key::a, b = plat::key::b, space = plat::key::space;
    const step steps[] = {
        {1, space, held, false},    {1, space, released, false},
        {2, space, held, true},     {2, space, released, false},
        {3, space, held, true},
        {4, space, held, false},    {4, space, released, true},
        {4, space, released, false},  // only once
        {5, space, released, false},
        {6, a, released, false},    // key_released itself sees A down...
        {7, a, released, true},     // ...so it reports the release
        {9, b, held, false},        // B went down and up unseen
        {9, b, released, false},
    };
    int pass = 0;
    for (const step& s : steps) {
        while (pass < s.pass) {
            plat::begin_pass();
            plat::keyboard_snapshot();
            ++pass;
        }
        SCOPED_TRACE("pass " + std::to_string(s.pass) + " key " + std::to_string(s.code));
        EXPECT_EQ(s.ask == held ? plat::key_held(s.code) : plat::key_released(s.code), s.answer);
    }
}

TEST_F(HeadlessBackend, KeysChangeOnlyWithASnapshot) {
    ASSERT_TRUE(start("0 key UP down\n2 key UP up\n2 key 87 down\n"));
    EXPECT_FALSE(plat::key_held(plat::key::up));  // no snapshot taken yet
    plat::keyboard_snapshot();
    EXPECT_TRUE(plat::key_held(plat::key::up));   // pass 0 lines apply at start-up
    plat::begin_pass();
    plat::begin_pass();
    EXPECT_TRUE(plat::key_held(plat::key::up));
    plat::keyboard_snapshot();
    EXPECT_FALSE(plat::key_held(plat::key::up));
    EXPECT_TRUE(plat::key_held(87));
    for (int code : {-1, 0, 256, 1000}) {
        EXPECT_FALSE(plat::key_held(code));
        EXPECT_FALSE(plat::key_released(code));
    }
}

TEST_F(HeadlessBackend, ScriptedControllerIsConnectedFromTheStart) {
    ASSERT_TRUE(start(
        "1 button 1 down\n"
        "1 axis left 500 -250\n"
        "2 button 5 down\n"
        "2 button 8 down\n"
        "3 axis hat 0 -1000\n"
        "4 button 1 up\n"
        "4 axis left 0 0\n"));
    EXPECT_EQ(plat::controller_init(), 1);
    struct expectation {
        bool a, up;
        int left_x, left_y, hat_x, hat_y;
    };
    const expectation passes[] = {
        {true, false, 500, -250, 0, 0},
        {true, true, 500, -250, 1000, 1000},   // the hat follows the D-pad (y up positive)
        {true, true, 500, -250, 0, -1000},     // unless the script sets it
        {false, true, 0, 0, 0, -1000},
    };
    for (const expectation& e : passes) {
        plat::begin_pass();
        SCOPED_TRACE("pass " + std::to_string(plat::pass_number()));
        ASSERT_TRUE(plat::controller_poll());
        EXPECT_EQ(plat::controller_button(1), e.a);
        EXPECT_EQ(plat::controller_button(5), e.up);
        EXPECT_FALSE(plat::controller_button(2));
        EXPECT_EQ(plat::controller_axis_x(plat::stick::left), e.left_x);
        EXPECT_EQ(plat::controller_axis_y(plat::stick::left), e.left_y);
        EXPECT_EQ(plat::controller_axis_x(plat::stick::right), 0);
        EXPECT_EQ(plat::controller_axis_x(plat::stick::hat), e.hat_x);
        EXPECT_EQ(plat::controller_axis_y(plat::stick::hat), e.hat_y);
    }
    EXPECT_FALSE(plat::controller_button(0));
    EXPECT_FALSE(plat::controller_button(11));
}

TEST_F(HeadlessBackend, ScriptedControllerComesAndGoes) {
    struct expectation {
        int controllers;  // controller_init
        bool polled;      // controller_poll
        bool a;           // button 1 after the poll
    };
    struct script_case {
        const char* script;
        std::vector<expectation> passes;  // from pass 1
    };
    const script_case cases[] = {
        {"1 button 1 down\n3 controller disconnect\n5 controller connect\n",
         {{1, true, true}, {1, true, true}, {0, false, false}, {0, false, false}, {1, true, true}}},
        {"3 controller connect\n4 controller disconnect\n", {{0, false, false}, {0, false, false},
                                                              {1, true, false}, {0, false, false}}},
        {"2 controller disconnect\n", {{0, false, false}, {0, false, false}}},
    };
    for (const script_case& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_TRUE(start(c.script));
        for (const expectation& e : c.passes) {
            plat::begin_pass();
            SCOPED_TRACE("pass " + std::to_string(plat::pass_number()));
            EXPECT_EQ(plat::controller_init(), e.controllers);
            EXPECT_EQ(plat::controller_poll(), e.polled);
            EXPECT_EQ(plat::controller_button(1), e.a);
        }
        plat::shutdown();
    }
}

TEST_F(HeadlessBackend, TheWindowIsMinimisedAndRestoredByScriptAndByTheEngine) {
    start_with_screen("0 window minimise\n1 window restore\n2 window minimise\n3 window minimise\n"
                      "4 window restore\n4 window dblclick\n");
    using plat::window_event;
    struct expectation {
        bool minimised;
        std::vector<window_event> events;  // queued up to this pass
    };
    const expectation passes[] = {  // from pass 0
        {true, {window_event::other}},  // minimised at start-up, before the screen opened
        {false, {window_event::other}},
        {true, {window_event::other}},
        {true, {}},                     // no change, no event
        {false, {window_event::other, window_event::left_double_click}},
    };
    auto check = [](const expectation& e) {
        EXPECT_EQ(plat::window_minimised(), e.minimised);
        EXPECT_EQ(plat::window_maximised(), !e.minimised);
        std::vector<window_event> events;
        for (window_event w; (w = plat::take_window_event()) != window_event::none;) events.push_back(w);
        EXPECT_EQ(events, e.events);
    };
    for (const expectation& e : passes) {
        if (&e != passes) plat::begin_pass();
        SCOPED_TRACE("pass " + std::to_string(plat::pass_number()));
        check(e);
    }
    plat::minimise_window();
    check({true, {window_event::other}});
    plat::maximise_window();
    check({false, {window_event::other}});
    plat::maximise_window();
    check({false, {}});
}

TEST_F(HeadlessBackend, ScriptedWindowEventsAreQueuedInTheirPass) {
    std::string script = "2 window dblclick\n2 window close\n";
    for (int i = 0; i < 70; ++i) script += "3 window dblclick\n";
    script += "3 window close\n";
    ASSERT_TRUE(start(script));
    plat::begin_pass();
    EXPECT_EQ(plat::take_window_event(), plat::window_event::none);
    plat::begin_pass();
    EXPECT_EQ(plat::take_window_event(), plat::window_event::left_double_click);
    EXPECT_EQ(plat::take_window_event(), plat::window_event::close);
    EXPECT_EQ(plat::take_window_event(), plat::window_event::none);
    plat::begin_pass();
    int taken = 0;
    plat::window_event last = plat::window_event::none;
    for (plat::window_event e; (e = plat::take_window_event()) != plat::window_event::none; ++taken) last = e;
    EXPECT_EQ(taken, 64);  // the oldest ones were dropped
    EXPECT_EQ(last, plat::window_event::close);
}

TEST_F(HeadlessBackend, MessageBoxesAreAnsweredFromTheScript) {
    ASSERT_TRUE(start("0 answer yes\n3 answer no\n3 answer ok\n5 answer ok\n"));
    using plat::box_answer;
    using plat::box_buttons;
    struct box_case {
        int pass;
        box_buttons buttons;
        box_answer answer;
    };
    const box_case cases[] = {
        {0, box_buttons::yes_no, box_answer::yes},  // answers of pass 0 serve start-up boxes
        {1, box_buttons::yes_no, box_answer::no},   // nothing scripted yet: No
        {1, box_buttons::ok, box_answer::ok},       // OK where it is the only button
        {3, box_buttons::yes_no, box_answer::no},
        {3, box_buttons::yes_no, box_answer::yes},  // "ok" chooses the default button
        {4, box_buttons::yes_no, box_answer::no},
        {5, box_buttons::ok, box_answer::ok},
        {5, box_buttons::yes_no, box_answer::no},   // every answer used up
    };
    for (const box_case& c : cases) {
        while (plat::pass_number() < static_cast<uint64_t>(c.pass)) plat::begin_pass();
        SCOPED_TRACE("pass " + std::to_string(c.pass));
        testing::internal::CaptureStderr();
        EXPECT_EQ(plat::message_box("Title", "line one\rline two", c.buttons), c.answer);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "velmoor: note: message box: Title: line one | line two\n");
    }
}

TEST_F(HeadlessBackend, DocumentsAreRecordedNotOpened) {
    ASSERT_TRUE(start());
    // Without any opener on the PATH, only a request that never tries to start one succeeds.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", "/nonexistent-velmoor-bin", 1);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(plat::open_document("manual.pdf"));
    EXPECT_TRUE(plat::open_document("https://example.org/help"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "velmoor: note: open document: manual.pdf\nvelmoor: note: open document: https://example.org/help\n");
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(plat::opened_documents(), (std::vector<std::string>{"manual.pdf", "https://example.org/help"}));
    ASSERT_TRUE(start());
    EXPECT_TRUE(plat::opened_documents().empty());  // a new run starts with none
}

TEST_F(HeadlessBackend, BadScriptsStopStartUp) {
    EXPECT_FALSE(start("1 key A down\n2 key A sideways\n"));
    EXPECT_EQ(plat::last_error(), "input script line 2: expected down or up, found 'sideways'");
    plat::init_options options;
    options.backend = plat::backend_kind::headless;
    options.input_script = dir.file("missing.txt");
    EXPECT_FALSE(plat::init(options));
    EXPECT_NE(plat::last_error().find("missing.txt"), std::string::npos);
    EXPECT_TRUE(start("# nothing but a comment\n"));
}

}  // namespace

namespace {
int termination_seen = 0;
}

// Ctrl+C and kill reach the program at the next pass boundary, in the main loop or a modal wait,
// instead of being taken for a closed window that the game ignores.
TEST_F(HeadlessBackend, TerminationSignalsEndAtTheNextPass) {
    ASSERT_TRUE(start("2 window close\n"));
    termination_seen = 0;
    plat::set_termination_handler([](int signal) { termination_seen = signal; });
    plat::begin_pass();
    EXPECT_EQ(termination_seen, 0);
    plat::begin_pass();  // the scripted close is a window event, not a termination
    EXPECT_EQ(termination_seen, 0);
    EXPECT_EQ(plat::take_window_event(), plat::window_event::close);
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_EQ(plat::termination_requested(), SIGTERM);
    EXPECT_EQ(termination_seen, 0);  // nothing happens inside the signal handler
    plat::modal_turn(false);
    EXPECT_EQ(termination_seen, SIGTERM);
}
