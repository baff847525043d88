// Tests of the sdl backend on SDL's off-screen video driver and dummy audio driver: the same
// drawing scaled to the window, a real clock and sound on a (silent) device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/engine_fixture.h"

using test_support::rgba_picture;

namespace {

// The sdl backend is under test, so the fixture starts no backend of its own; it still tears
// down in its one order.
class SdlBackend : public test_support::engine_fixture {
protected:
    SdlBackend() : engine_fixture({.backend = false}) {}
    void SetUp() override {
        engine_fixture::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    bool start(bool windowed, const std::string& script = "") {
        plat::init_options options;
        options.backend = plat::backend_kind::sdl;
        options.windowed = windowed;
        if (!script.empty()) {
            dir.write("input.txt", script);
            options.input_script = dir.file("input.txt");
        }
        return plat::init(options);
    }
    void TearDown() override {
        engine_fixture::TearDown();
        unsetenv("SDL_VIDEODRIVER");
    }
};

TEST_F(SdlBackend, DrawsAtTheInternalSizeInBothWindowKinds) {
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "borderless");
        ASSERT_TRUE(start(windowed)) << plat::last_error();
        EXPECT_FALSE(plat::is_headless());
        ASSERT_TRUE(plat::open_screen(40, 30, 0, 0, false, "velmoor test"));
        test_support::write_picture(dir / "g.png", 5, 5, {0, 255, 0});
        const plat::sprite s = plat::load_sprite(dir.file("g.png"), true);
        plat::clear(0x000080);
        plat::draw_sprite(s, 3, 4, 255);
        plat::flip();
        const rgba_picture shot = presented_frame();
        ASSERT_EQ(shot.w, 40);
        ASSERT_EQ(shot.h, 30);
        EXPECT_EQ(shot.at(5, 6, 1), 255);
        EXPECT_EQ(shot.at(5, 6, 0), 0);
        EXPECT_EQ(shot.at(20, 20, 0), 0x80);
        EXPECT_EQ(shot.at(20, 20, 1), 0);
        EXPECT_GE(plat::dpi_scale(), 0.5);
        EXPECT_LE(plat::dpi_scale(), 4.0);
        plat::shutdown();
    }
}

TEST_F(SdlBackend, RealClockStartsAtTheFirstQueryAndNeverGoesBack) {
    ASSERT_TRUE(start(true));
    const int32_t first = plat::clock_ms();
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 1000);
    int32_t last = first;
    for (int i = 0; i < 1000; ++i) {
        const int32_t now = plat::clock_ms();
        EXPECT_GE(now, last);
        last = now;
    }
}

TEST_F(SdlBackend, ScriptedInputAndAnswersWorkHereToo) {
    ASSERT_TRUE(start(true, "1 key X down\n1 answer yes\n2 window close\n1 button 9 down\n"));
    ASSERT_TRUE(plat::open_screen(16, 16, 0, 0, false, "t"));
    plat::begin_pass();
    plat::keyboard_snapshot();
    EXPECT_TRUE(plat::key_held(plat::key::x));
    EXPECT_EQ(plat::controller_init(), 1);  // no real controller: the scripted one
    EXPECT_TRUE(plat::controller_poll());
    EXPECT_TRUE(plat::controller_button(9));
    testing::internal::CaptureStderr();
    EXPECT_EQ(plat::message_box("Quit", "Really?", plat::box_buttons::yes_no), plat::box_answer::yes);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "velmoor: note: message box: Quit: Really?\n");
    plat::begin_pass();
    plat::flip();
    plat::window_event e = plat::take_window_event();
    while (e == plat::window_event::other) e = plat::take_window_event();
    EXPECT_EQ(e, plat::window_event::close);
}

TEST_F(SdlBackend, ModalTurnsArePassesThatKeepThePicture) {
    ASSERT_TRUE(start(true, "2 key X down\n2 window close\n"));
    ASSERT_TRUE(plat::open_screen(16, 16, 0, 0, false, "t"));
    plat::clear(0x00FF00);
    plat::flip();
    plat::modal_turn(true);
    plat::modal_turn(false);
    EXPECT_EQ(plat::pass_number(), 2u);
    plat::keyboard_snapshot();
    EXPECT_TRUE(plat::key_held(plat::key::x));
    plat::window_event e = plat::take_window_event();
    while (e == plat::window_event::other) e = plat::take_window_event();
    EXPECT_EQ(e, plat::window_event::close);
    const rgba_picture shot = presented_frame();
    EXPECT_EQ(shot.at(8, 8, 1), 255);
}

TEST_F(SdlBackend, SoundsPlayOnTheDummyDevice) {
    ASSERT_TRUE(start(true));
    // Two seconds: long enough to be playing when asked right after the start.
    dir.write("quiet.wav", test_support::wav_bytes(2000));
    const plat::sound s = plat::load_sound(dir.file("quiet.wav"), false);
    ASSERT_GT(s, 0);
    EXPECT_EQ(plat::sound_state(s), plat::sound_status::stopped);
    plat::play_sound(s, 100);
    plat::play_sound(s, 30);
    EXPECT_EQ(plat::sound_state(s), plat::sound_status::playing);
    plat::set_sound_volume(s, 0);
    plat::stop_sound(s);
    EXPECT_EQ(plat::sound_state(s), plat::sound_status::stopped);
    plat::loop_sound(s, 100);
    EXPECT_EQ(plat::sound_state(s), plat::sound_status::playing);
    plat::free_sound(s);
    EXPECT_EQ(plat::sound_state(s), plat::sound_status::stopped);
}

// A window smaller than the game (1024 x 576 for 1280 x 720, as a laptop shows it; and the smaller
// share of 800 x 450, here 1024 x 576 for 1600 x 900) is scaled down as a whole with linear
// filtering: every stroke of the HUD's letters is still there. Point sampling per picture dropped
// whole rows and columns ("SIIIELD" for "SHIELD").
TEST_F(SdlBackend, AWindowSmallerThanTheGameKeepsEveryStrokeOfItsLetters) {
    struct size_case {
        int w, h;
    };
    for (const size_case c : {size_case{1280, 720}, size_case{1600, 900}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        ASSERT_TRUE(start(true)) << plat::last_error();
        ASSERT_TRUE(plat::open_screen(c.w, c.h, 0, 0, false, "velmoor test"));
        ASSERT_TRUE(plat::load_default_font(3, 14));
        plat::set_filtering(false);  // QUALITY other than BEST: the worst case for scaled pictures
        plat::clear(0);
        plat::draw_text(3, 40, 40, "SHIELD:40   AXE:1   HP:10 / 10   LEVEL:3   QUEST:2/4", plat::rgb(255, 255, 255));
        int w = 0, h = 0;
        std::vector<uint8_t> window;
        ASSERT_TRUE(plat::read_window_rgba(w, h, window));
        ASSERT_EQ(w, 1024);  // SDL's off-screen display is 1024 x 768: the window shrinks to fit
        ASSERT_EQ(h, 576);
        const rgba_picture game = drawn_frame();
        ASSERT_EQ(game.w, c.w);
        // The game's own frame averaged over each window pixel's area is what the window should
        // show; where a stroke covers a quarter of that area or more, the window shows at least a
        // third of it. Point sampling loses whole rows there (a fifth of these pixels at 0.8).
        const double scale = static_cast<double>(c.w) / w;
        int strokes = 0, lost = 0;
        for (int y = static_cast<int>(30 / scale); y < static_cast<int>(70 / scale); ++y)
            for (int x = 0; x < w; ++x) {
                double sum = 0, area = 0;
                for (int sy = static_cast<int>(y * scale); sy < static_cast<int>(std::ceil((y + 1) * scale)); ++sy)
                    for (int sx = static_cast<int>(x * scale); sx < static_cast<int>(std::ceil((x + 1) * scale)); ++sx) {
                        const double cover_x = std::min<double>(sx + 1, (x + 1) * scale) - std::max<double>(sx, x * scale);
                        const double cover_y = std::min<double>(sy + 1, (y + 1) * scale) - std::max<double>(sy, y * scale);
                        sum += game.at(sx, sy, 1) * cover_x * cover_y;
                        area += cover_x * cover_y;
                    }
                const double expected = sum / area;
                if (expected < 64) continue;
                ++strokes;
                if (window[(static_cast<size_t>(y) * w + x) * 4 + 1] < expected / 3) ++lost;
            }
        EXPECT_GT(strokes, 400);
        EXPECT_LE(lost, strokes / 100) << "of " << strokes << " stroke pixels";
        plat::shutdown();
    }
}

TEST_F(SdlBackend, FullScreenAndWindowSwitchBothWays) {
    ASSERT_TRUE(start(true));
    ASSERT_TRUE(plat::open_screen(64, 48, 0, 0, false, "velmoor test"));
    EXPECT_FALSE(plat::window_full_screen());
    plat::set_window_full_screen(true);
    EXPECT_TRUE(plat::window_full_screen());
    plat::set_window_full_screen(false);
    EXPECT_FALSE(plat::window_full_screen());
    plat::clear(0x00FF00);
    const rgba_picture shot = drawn_frame();
    EXPECT_EQ(shot.at(10, 10, 1), 255);  // still drawing, at the internal size
    plat::shutdown();
    // The borderless window of start-up counts as full screen and becomes a normal window.
    ASSERT_TRUE(start(false));
    ASSERT_TRUE(plat::open_screen(64, 48, 0, 0, false, "velmoor test"));
    EXPECT_TRUE(plat::window_full_screen());
    plat::set_window_full_screen(false);
    EXPECT_FALSE(plat::window_full_screen());
}

TEST_F(SdlBackend, PadMappingFilesGoToSdl) {
    ASSERT_TRUE(start(true));
    dir.write("gamecontrollerdb.txt",
              "# Game Controller DB\n"
              "030000003412000001ab000001000000,Velmoor Test Pad,a:b0,b:b1,x:b2,y:b3,platform:Linux,\n"
              "030000003412000002ab000001000000,Velmoor Other Pad,a:b1,b:b0,platform:Linux,\n"
              "030000003412000003ab000001000000,Velmoor Windows Pad,a:b0,platform:Windows,\n");
    EXPECT_EQ(plat::add_controller_mappings(dir / "gamecontrollerdb.txt"), 2);
    EXPECT_EQ(plat::controller_init(), 0);  // no pad on this machine: the mappings wait for one
    EXPECT_EQ(plat::add_controller_mappings(dir / "none.txt"), -1);
    test_support::write_picture(dir / "icon.png", 32, 32, {200, 100, 0});
    ASSERT_TRUE(plat::open_screen(16, 16, 0, 0, false, "t"));
    EXPECT_TRUE(plat::set_window_icon(dir / "icon.png"));
}

}  // namespace

namespace {

// One scene for both renderers: opaque and translucent pictures, faded, tinted, magnified, runs of
// one picture, and filled rectangles.
void draw_comparison_scene(const test_support::temp_dir& dir) {
    const plat::sprite opaque = plat::load_sprite(dir.file("gradient.png"), false);
    const plat::sprite see_through = plat::load_sprite(dir.file("gradient.png"), true);
    const plat::sprite magnified = plat::copy_sprite(opaque);
    plat::zoom_sprite(magnified, 16, 16);
    plat::set_filtering(false);
    plat::clear(0x403020);
    plat::draw_sprite(opaque, 2, 2, 255);
    plat::draw_sprite(opaque, 12, 2, 128);
    plat::draw_sprite(see_through, 22, 2, 255);
    plat::draw_sprite(opaque, 32, 2, 255, 0x40FF80);
    plat::draw_sprite(magnified, 2, 14, 255);
    plat::fill_rect(40, 14, 10, 10, 0x00C0FF, 255);
    plat::fill_rect(44, 18, 10, 10, 0xFF2000, 100);
    for (int k = 0; k < 6; ++k) plat::draw_sprite(k % 2 ? see_through : opaque, 2 + k * 9, 36, 80 + k * 35);
    // Overlapping pictures in turn: their order decides the picture.
    for (int k = 0; k < 4; ++k) plat::draw_sprite(k % 2 ? see_through : opaque, 20 + k * 4, 20 + k, 200);
}

}  // namespace

// A GL renderer blends every sprite and draws runs of a picture as one call; the pictures must not
// change for it. Needs an X display (its own CTest entry runs it in a virtual one).
TEST_F(SdlBackend, GpuRendererShowsWhatTheSoftwareRendererShows) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint8_t alpha = static_cast<uint8_t>(x < 4 ? 255 : 60 + y * 20);
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 32), static_cast<uint8_t>(y * 32), 200, alpha});
        }
    test_support::write_picture_rgba(dir.file("gradient.png"), 8, 8, rgba);

    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(start(true)) << plat::last_error();
    ASSERT_TRUE(plat::open_screen(64, 48, 0, 0, false, "velmoor test"));
    const std::string renderer = plat::renderer_name();
    if (renderer == "software") GTEST_SKIP() << "no GL renderer on this display";
    draw_comparison_scene(dir);
    plat::flip();
    const rgba_picture gpu = presented_frame();
    plat::shutdown();

    ASSERT_TRUE(plat::start_headless(64, 48));
    draw_comparison_scene(dir);
    plat::flip();
    const rgba_picture software = presented_frame();

    ASSERT_EQ(gpu.w, software.w);
    ASSERT_EQ(gpu.h, software.h);
    // Opaque copies, magnification by point sampling and opaque fills match exactly; blending
    // rounds differently in the two: by two steps at most, three where a translucent picture is
    // also faded (two roundings in a row).
    struct area { const char* what; int x0, y0, x1, y1, tolerance; };
    const area areas[] = {{"opaque", 2, 2, 10, 10, 0},     {"faded", 12, 2, 20, 10, 2},
                          {"translucent", 22, 2, 30, 10, 2}, {"tinted", 32, 2, 40, 10, 2},
                          {"magnified", 2, 14, 18, 30, 0},   {"opaque fill", 40, 14, 44, 18, 0},
                          {"blended fill", 44, 18, 54, 28, 2}, {"run of sprites", 2, 36, 56, 44, 3},
                          {"overlapping run", 20, 20, 40, 31, 3},
                          {"background", 56, 0, 64, 12, 0}};
    for (const area& a : areas)
        for (int y = a.y0; y < a.y1; ++y)
            for (int x = a.x0; x < a.x1; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(gpu.at(x, y, c), software.at(x, y, c), a.tolerance)
                        << a.what << " at (" << x << ", " << y << ") on " << renderer;
}
