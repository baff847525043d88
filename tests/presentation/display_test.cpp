// The frame display: the game screen, finish_frame's overlays by game state, the frame counter
// and the shared player message.
#include <gtest/gtest.h>

#include "engine/engine_state.h"
#include "events/screen_message.h"
#include "presentation/display.h"
#include "presentation/hud_fixture.h"

using namespace velmoor;
using namespace hud_test;

namespace {

class Display : public Hud {
protected:
    // Names the overlay's picture file as start-up does; the picture itself is read when shown.
    void overlay(screen_picture& holder, const char* name, colour c) {
        picture(name, c, screen_w, screen_h);
        holder = {.file = dir / (std::string("hud/") + name)};
    }
    // A modal screen's dialog waits for an answer; these tests look at its picture, so its first
    // wait turn answers it with "go on".
    static void end_dialogs_at_next_turn() {
        plat::set_pass_limit(plat::pass_number(), [] { g.run.game_state = state_playing; });
    }
};

}  // namespace

TEST_F(Display, GameScreenAndTextWindowMetrics) {
    restart({.screen_w = 0, .screen_h = 0});  // the game screen opens the one screen
    g.settings.engine_internal_screen_w_f = 1280;
    g.settings.engine_internal_screen_h_f = 720;
    open_game_screen(0, 0);
    ASSERT_TRUE(plat::screen_open());
    const rgba_picture pic = drawn_frame();
    EXPECT_EQ(pic.w, 1280);
    EXPECT_EQ(pic.h, 720);
    EXPECT_EQ(g.display.text_window_x, 0);
    EXPECT_EQ(g.display.text_window_y, 600);
    EXPECT_EQ(g.display.text_window_w, 1280);
    EXPECT_EQ(g.display.text_window_h, 120);
}

TEST_F(Display, FinishFrameDrawsTheOverlayOfTheState) {
    overlay(g.screens.pause, "pause.png", colour{0, 0, 200});
    overlay(g.screens.game_over, "gameover.png", colour{200, 0, 0});
    overlay(g.screens.no_controller, "controller.png", colour{0, 200, 0});
    struct case_t {
        const char* name;
        uint8_t state;
        uint8_t pause_loaded;
        colour at_corner;  // (150, 110): only an overlay covers it
        bool hud;          // the health bar at (60, 42)
    };
    const case_t cases[] = {
        {"playing: the HUD", state_playing, 1, black, true},
        // An answered dialog goes back to play, so the HUD is drawn over its picture.
        {"pause question at intensity 240", state_pause_question, 1, colour{0, 0, 188}, true},
        {"pause without its picture: no question", state_pause_question, 0, black, false},
        {"game over at intensity 240", state_game_over, 1, colour{188, 0, 0}, true},
        {"controller lost, opaque", state_controller_lost, 1, colour{0, 200, 0}, true},
        {"NPC text: no HUD", state_npc_text, 1, black, false},
    };
    const screen_picture pause = g.screens.pause;
    end_dialogs_at_next_turn();
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        plat::clear(0);
        g.run.game_state = c.state;
        g.screens.pause = c.pause_loaded ? pause : screen_picture{.file = dir / "hud/no_such_pause.png"};
        const int32_t frames_before = g.display.fps_frames;
        finish_frame();
        const rgba_picture pic = presented_frame();  // finish_frame flipped
        EXPECT_TRUE(pixel_is(pic, 150, 110, c.at_corner, 3));
        EXPECT_EQ(static_cast<bool>(pixel_is(pic, 60, 42, red, 2)), c.hud);
        EXPECT_EQ(g.display.fps_frames, frames_before + 1);
        if (c.state == state_pause_question) {
            EXPECT_EQ(g.run.pause_graphic_loaded, c.pause_loaded);
        }
    }
}

// Each screen picture is read the first time its screen shows, and a missing one is reported
// then, once, with the platform's usual warning; until then nothing is read or said.
TEST_F(Display, ScreenPicturesAreReadWhenFirstShownAndAMissingOneIsReportedOnce) {
    overlay(g.screens.game_over, "gameover.png", colour{200, 0, 0});
    const std::string missing = dir / "hud/no_such_pause.png";
    g.screens.pause = {.file = missing};
    end_dialogs_at_next_turn();
    auto frame_output = [](uint8_t state) {
        g.run.game_state = state;
        testing::internal::CaptureStderr();
        finish_frame();
        return testing::internal::GetCapturedStderr();
    };

    EXPECT_EQ(frame_output(state_playing), "");
    EXPECT_EQ(g.screens.pause.tried, 0);
    EXPECT_EQ(g.screens.game_over.sprite, 0);

    const std::string first = frame_output(state_pause_question);
    EXPECT_NE(first.find("platform: picture " + missing + " cannot be loaded"), std::string::npos) << first;
    EXPECT_EQ(g.run.pause_graphic_loaded, 0);
    EXPECT_EQ(frame_output(state_pause_question), "");  // said once
    EXPECT_EQ(g.screens.pause.tried, 1);

    EXPECT_EQ(frame_output(state_game_over), "");
    EXPECT_TRUE(plat::sprite_valid(g.screens.game_over.sprite));
    EXPECT_TRUE(pixel_is(presented_frame(), 150, 110, colour{188, 0, 0}, 3));
}

TEST_F(Display, NothingIsDrawnOrFlippedWhileTheWorldIsBuilt) {
    plat::clear(0x0000FF);
    plat::flip();
    g.run.world_ready = 0;
    plat::clear(0x00FF00);
    display_frame();
    const rgba_picture pic = presented_frame();
    EXPECT_TRUE(pixel_is(pic, 5, 5, red, 0));  // the earlier frame stays
    EXPECT_EQ(g.display.fps_frames, 0);
}

TEST_F(Display, AFrameIsTheWorldPassThenTheHudThenTheFlip) {
    plat::clear(0x00FF00);  // left over from before: the world pass clears it
    g.run.world_ready = 1;
    g.player.hp = 5;
    g.player.bars_dirty = 1;
    display_frame();
    const rgba_picture pic = presented_frame();
    EXPECT_TRUE(pixel_is(pic, 150, 110, black, 0));
    EXPECT_TRUE(pixel_is(pic, 60, 42, red, 2));
    EXPECT_TRUE(pixel_is(pic, 70, 42, grey, 2));  // the pass re-zoomed the bar before the HUD drew it
    EXPECT_EQ(g.display.fps_frames, 1);
}

TEST_F(Display, FramesPerSecondArePublishedOnceASecond) {
    // Pass k runs at 100 * (k - 1) ms. A window start of 0 means none, so the frame at 0 ms
    // opens no window and the first one starts at 100 ms; it closes on the first frame more than
    // 999 ms later (1100 ms) with the 12 frames from 0 ms on. The next starts on the next frame.
    std::vector<int32_t> published;
    for (int pass = 1; pass <= 24; ++pass) {
        if (pass > 1) plat::begin_pass();
        count_frames();
        published.push_back(g.run.fps);
    }
    EXPECT_EQ(published[10], 0);   // 1000 ms
    EXPECT_EQ(published[11], 12);  // 1100 ms
    EXPECT_EQ(published[21], 12);  // 2100 ms: unchanged while the next window runs
    EXPECT_EQ(published[22], 11);  // 2200 ms: the frames at 1200 .. 2200 ms
    EXPECT_EQ(g.display.fps_frames, 1);  // 2300 ms opened the third window
}

TEST_F(Display, ScreenMessagesReplaceEachOtherWithTheirDuration) {
    struct case_t {
        const char* name;
        int32_t duration;
        bool short_message;
        int32_t shown_for;
    };
    const case_t cases[] = {
        {"normal", 3000, false, 3000},
        {"short", 3000, true, 1500},
        {"short of an odd duration", 3001, true, 1500},
    };
    for (int pass = 0; pass < 5; ++pass) plat::begin_pass();  // clock 500
    EXPECT_EQ(g.screen_message.duration_ms, 3000);
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        g.screen_message.duration_ms = c.duration;
        raise_screen_message("alt", "old", false);
        g.screen_message.raised = 0;
        raise_screen_message("Schild zerbrochen!", "Shield broken!", c.short_message);
        EXPECT_EQ(g.screen_message.raised, 1);
        EXPECT_EQ(g.screen_message.hide_at, 500 + c.shown_for);
        EXPECT_EQ(g.screen_message.text_de, "Schild zerbrochen!");
        EXPECT_EQ(g.screen_message.text_en, "Shield broken!");
    }
    g.settings.language = language_german;
    EXPECT_EQ(screen_message_text(), "Schild zerbrochen!");
    g.settings.language = language_english;
    EXPECT_EQ(screen_message_text(), "Shield broken!");
}
