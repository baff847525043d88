// Tests of the sdl backend on SDL's off-screen video driver and dummy audio driver: the same
// drawing through a render target, a real clock and sound on a (silent) device.
#include <gtest/gtest.h>

#include <cstdlib>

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

TEST_F(SdlBackend, DrawsThroughTheRenderTargetInBothWindowKinds) {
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
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "message box: Quit: Really?\n");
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

}  // namespace
