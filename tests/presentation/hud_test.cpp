// The heads-up display checked by the pixels of the presented frame: bars, texts, label, message.
#include <gtest/gtest.h>

#include "engine/engine_state.h"
#include "events/screen_message.h"
#include "player/player.h"
#include "presentation/hud.h"
#include "presentation/hud_fixture.h"

using namespace velmoor;
using namespace hud_test;

// These tests set up the global state g, have the HUD drawn and judge it only by reading the
// presented frame back. Bar values reach the screen in two steps: update_bars turns player and
// quest values into bar sizes, and draw_hud draws them, so a test that changes such a value calls
// both in that order. Tests that look for text load the fonts first. Loops over cases clear the
// frame before each drawing, since pixels of the case before would otherwise be counted again.
TEST_F(Hud, BarsDrawAtTheirAnchorsWithTheirWidths) {
    draw_hud();
    const rgba_picture pic = drawn_frame();
    struct probe {
        const char* what;
        int x, y;
        colour c;
    };
    // Most probes come as neighbours, the last pixel inside a bar and the first one outside, so a
    // wrong position fails as well as a wrong size. The health bar is red at 119 and black at 120
    // and at 19: 100 columns from x 20.
    const probe probes[] = {
        {"health bar, left end", 22, 42, red},
        {"health bar, right end", 119, 45, red},
        {"right of the health bar", 120, 42, black},
        {"left of the health bar", 19, 42, black},
        {"health back above the bar", 60, 38, grey},
        {"health back below the bar", 60, 47, grey},
        {"below the health back", 60, 48, black},
        {"shield bar at its natural size, half its height above", 23, 37, green},
        {"right of the shield bar, on the back", 24, 38, grey},
        {"symbol on the anchor", 21, 41, white},
        {"xp bar", 99, 73, blue},
        {"right of the xp bar", 100, 71, black},
        {"xp back of intensity 0", 60, 74, black},
        {"no quest bar without the quest system", 110, 12, black},
    };
    for (const probe& p : probes) EXPECT_TRUE(pixel_is(pic, p.x, p.y, p.c, 2)) << p.what;
}

TEST_F(Hud, BarsShrinkToTheirFractionAfterTheBarUpdate) {
    g.player.hp = 5;
    g.player.shield = 5;
    g.player.xp = 25;
    g.world.switches.quest_system_active = 1;
    g.world.switches.quests_done_shown = 1;
    g.world.switches.quests_total = 5;
    // Needed before drawing: the test above skips it and gets the shield bar only 4 pixels wide,
    // its picture's own size.
    update_bars();
    draw_hud();
    const rgba_picture pic = drawn_frame();
    // Half of the 100 columns from x 20 are left, so 69 is the last red one and 70 already shows
    // the back.
    EXPECT_TRUE(pixel_is(pic, 69, 42, red, 2));
    EXPECT_TRUE(pixel_is(pic, 70, 42, grey, 2));    // the back stays full
    EXPECT_TRUE(pixel_is(pic, 49, 37, green, 2));   // 60 x 0.5, 6 high from y 37
    EXPECT_TRUE(pixel_is(pic, 50, 37, black, 2));
    // Row 42 is the last of the shield bar's six. The health bar is red here too, up to column 69,
    // so green also proves that the shield bar is drawn over it.
    EXPECT_TRUE(pixel_is(pic, 49, 42, green, 2));
    EXPECT_TRUE(pixel_is(pic, 39, 71, blue, 2));    // 80 x 0.25
    EXPECT_TRUE(pixel_is(pic, 40, 71, black, 2));
    // One quest of five done gives 10 of the 50 columns from x 100, so 109 is the last one filled.
    EXPECT_TRUE(pixel_is(pic, 109, 12, magenta, 2));  // 50 x 0.2 over the full back
    EXPECT_TRUE(pixel_is(pic, 110, 12, cyan, 2));
    EXPECT_TRUE(pixel_is(pic, 149, 14, cyan, 2));
    EXPECT_TRUE(pixel_is(pic, 150, 12, black, 2));
}

// Positions and sizes round ties to even, as everything else is drawn: a bar at x 2.5 that is
// 20.5 wide covers columns 2 to 21.
TEST_F(Hud, BarPositionsAndSizesRoundTiesToEven) {
    // Rounding halves up would give x 3 and width 21, columns 3 to 23, and the probes at columns 2
    // and 22 would both fail.
    g.player_core.player_health_bar_position_x = 2.5f;
    g.player_core.player_health_bar_width = 20.5f;
    update_bars();
    draw_hud();
    const rgba_picture pic = drawn_frame();
    // Row 44 lies below the shield bar, which ends at row 42 and would otherwise hide the health
    // bar.
    EXPECT_TRUE(pixel_is(pic, 1, 44, black, 2));
    EXPECT_TRUE(pixel_is(pic, 2, 44, red, 2));
    EXPECT_TRUE(pixel_is(pic, 21, 44, red, 2));
    EXPECT_TRUE(pixel_is(pic, 22, 44, grey, 2));  // the back, still at its loaded width
}

TEST_F(Hud, NothingOfTheHudInTheIntroOrWithoutTheBarFlag) {
    load_fonts();
    // The quest system, a multiplier of at least 2 and a message give the HUD more to draw, so an
    // empty frame in the intro case means something.
    g.world.switches.quest_system_active = 1;
    g.fight.xp_multiplier.multiplier = 3;
    raise_screen_message("Hallo", "Hello", false);
    struct case_t {
        const char* name;
        uint8_t hud_enabled;
        int8_t show;
        bool texts;
    };
    const case_t cases[] = {
        {"intro: nothing at all, not even the message", 0, 1, false},
        {"bars off: texts, label and message stay", 1, 0, true},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        plat::clear(0);
        g.run.hud_enabled = c.hud_enabled;
        g.player_core.player_health_bar_show = c.show;
        // Drawing the label raises this count, and past its maximum the label is hidden, so each
        // case starts from 0.
        g.fight.xp_multiplier.label_risen = 0;
        draw_hud();
        const rgba_picture pic = drawn_frame();
        // Pure bar colours; text is white, yellow or dark brown and never one of these.
        auto bar_colour = [](const rgba_picture& p, int x, int y) {
            for (colour c : {red, blue, green, magenta, cyan})
                if (pixel_is(p, x, y, c, 40)) return true;
            return false;
        };
        EXPECT_EQ(count(pic, 0, 0, screen_w, screen_h, bar_colour), 0);
        // Without this check an empty frame would pass the bar count above even where texts are
        // due.
        EXPECT_EQ(count(pic, 0, 0, screen_w, screen_h, lit) > 0, c.texts);
    }
}

TEST_F(Hud, IntensitiesOfTheBars) {
    // Despite the field names, 0 is invisible and larger values are more opaque. No update_bars is
    // needed, as drawing picks these values up directly.
    g.player_core.player_health_bar_back_transparency = 0;  // invisible back
    g.player_core.player_health_bar_transparency = 200;
    g.player_core.player_shield_bar_transparency = 0;
    draw_hud();
    const rgba_picture pic = drawn_frame();
    // With the back invisible the bar lies on black, so intensity 200 leaves 200 of the full red
    // 255.
    EXPECT_TRUE(pixel_is(pic, 60, 42, colour{200, 0, 0}, 2));
    EXPECT_TRUE(pixel_is(pic, 60, 38, black, 2));
    EXPECT_TRUE(pixel_is(pic, 23, 37, black, 2));
}

TEST_F(Hud, NumberTextsFollowTheGuiTextSwitch) {
    load_fonts();
    // This also removes the white symbol at (21, 41), which lies inside the HP box and would count
    // as text.
    g.player_core.player_health_bar_show = 0;  // texts only
    struct case_t {
        const char* name;
        int8_t show_gui_text;
        uint8_t quests;
        int8_t version_info;
        bool hp, level, shield_axe, quest, credits;
    };
    // The last case leaves quests and credits switched on, to show that the text switch overrules
    // both.
    const case_t cases[] = {
        {"texts on", 1, 0, 0, true, true, true, false, false},
        {"with quests and credits", 1, 1, 1, true, true, true, true, true},
        {"credits only when exactly 1", 1, 0, 2, true, true, true, false, false},
        {"texts off", 0, 1, 1, false, false, false, false, false},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        plat::clear(0);
        g.settings.show_gui_text = c.show_gui_text;
        g.world.switches.quest_system_active = c.quests;
        g.settings.show_version_info = c.version_info;
        draw_hud();
        const rgba_picture pic = drawn_frame();
        // HP at (20, 40), LEVEL at (20, 70), SHIELD and AXE at y 40 - 12, QUEST at (100, 10),
        // credits at (12, 102).
        EXPECT_EQ(count(pic, 20, 40, 90, 52, whitish) > 0, c.hp);
        EXPECT_EQ(count(pic, 20, 70, 90, 82, whitish) > 0, c.level);
        EXPECT_EQ(count(pic, 20, 28, 160, 39, whitish) > 0, c.shield_axe);
        // SHIELD alone would satisfy the wider box above, so this one starts at x 72 to catch AXE
        // by itself.
        EXPECT_EQ(count(pic, 72, 28, 160, 39, whitish) > 0, c.shield_axe);  // AXE half-way along
        EXPECT_EQ(count(pic, 100, 10, 160, 22, whitish) > 0, c.quest);
        EXPECT_EQ(count(pic, 12, 102, 160, 120, whitish) > 0, c.credits);
    }
}

TEST_F(Hud, MultiplierLabelFromTwoUpAndRisingToItsMaximum) {
    load_fonts();
    g.player_core.player_health_bar_show = 0;
    g.settings.show_gui_text = 0;
    xp_multiplier_t& m = g.fight.xp_multiplier;
    struct case_t {
        float multiplier;
        bool shown;
    };
    for (const case_t& c : {case_t{1.9f, false}, case_t{2, true}, case_t{7.5f, true}}) {
        SCOPED_TRACE(c.multiplier);
        plat::clear(0);
        m.multiplier = c.multiplier;
        m.label_x = 30;
        m.label_y = 60;
        m.label_risen = 0;
        draw_multiplier_label();
        const rgba_picture pic = drawn_frame();
        EXPECT_EQ(count(pic, 29, 59, 110, 75, yellowish) > 0, c.shown);
        // A shown label moves up by 2 with the drawing, from 60 to 58, while a hidden one keeps
        // its place and its count.
        EXPECT_FLOAT_EQ(m.label_y, c.shown ? 58 : 60);
        EXPECT_FLOAT_EQ(m.label_risen, c.shown ? 2 : 0);
    }
    // Rise 2 per frame up to 5: drawn at risen 0, 2, 4 and then 6 > 5 hides it.
    m.multiplier = 2;
    m.label_y = 60;
    m.label_risen = 0;
    std::vector<bool> drawn;
    // Six frames, three more than are shown, so that a label coming back by itself would be
    // noticed.
    for (int k = 0; k < 6; ++k) {
        plat::clear(0);
        draw_multiplier_label();
        drawn.push_back(count(drawn_frame(), 0, 0, screen_w, screen_h, yellowish) > 0);
    }
    EXPECT_EQ(drawn, (std::vector<bool>{true, true, true, false, false, false}));
    // It stays hidden until the next growth anchors it at the player again.
    m.label_x = 30;
    // Only the anchor is set, not label_risen, so hiding the label must leave that count in a
    // state from which a new anchor alone shows it again.
    m.label_y = 60;
    plat::clear(0);
    draw_multiplier_label();
    EXPECT_GT(count(drawn_frame(), 0, 0, screen_w, screen_h, yellowish), 0);
}

TEST_F(Hud, PlayerMessageInTheChosenLanguageUntilItExpires) {
    load_fonts();
    g.player_core.player_health_bar_show = 0;
    g.settings.show_gui_text = 0;
    struct case_t {
        const char* name;
        int language;
        int32_t hide_after;  // hide_at - now
        bool wide;           // the long English text is drawn
        bool narrow;         // the short German text is drawn
    };
    const case_t cases[] = {
        {"English", language_english, 3000, true, false},
        {"German", language_german, 3000, false, true},
        {"unknown language shows English", 3, 3000, true, false},
        {"last millisecond", language_english, 1, true, false},
        {"expired", language_english, 0, false, false},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        plat::clear(0);
        g.settings.language = c.language;
        // The German text comes first. One narrow letter against eight wide ones lets the
        // rightmost yellow pixel tell which language was drawn.
        raise_screen_message("I", "WWWWWWWW", false);
        // Set after the raise, so the case's deadline holds whatever the raise put there. With 1
        // ms left, the test relies on the clock standing still until draw_hud has run.
        g.screen_message.hide_at = plat::clock_ms() + c.hide_after;
        draw_hud();
        const rgba_picture pic = drawn_frame();
        // Player at (60, 100): the text starts at (60, 68), its shadow one pixel up and left.
        const int right = rightmost(pic, yellowish);
        EXPECT_EQ(right > 90, c.wide);
        // The lower bound matters for the expired case, where neither range may match because no
        // yellow pixel is there.
        EXPECT_EQ(right >= 59 && right <= 90, c.narrow);
        EXPECT_EQ(count(pic, 0, 0, screen_w, 66, yellowish), 0);
        EXPECT_EQ(count(pic, 0, 82, screen_w, screen_h, yellowish), 0);
        // Drawing also takes the message down once it is due: a deadline equal to the current time
        // already counts as expired.
        EXPECT_EQ(g.screen_message.raised, c.hide_after > 0 ? 1 : 0);
    }
}
