// The world pass: visibility, blinking, life time and fading, resources following the view, the
// draw list, gates, animation, interface pictures, prices and what ends up on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "player/prices.h"
#include "presentation/interface_settings.h"
#include "presentation/world_pass.h"
#include "support/engine_fixture.h"

using namespace velmoor;
using test_support::colour;
using test_support::pixel_is;

namespace {

constexpr int view_w = 64;
constexpr int view_h = 48;

constexpr colour red{255, 0, 0};
constexpr colour green{0, 255, 0};
constexpr colour blue{0, 0, 255};
constexpr colour white{255, 255, 255};
constexpr colour black{0, 0, 0};

// Definition text from key and value pairs; keys without "#" get the "." a key line needs.
std::string definition(std::initializer_list<std::pair<std::string, std::string>> pairs) {
    std::string text;
    for (const auto& [key, value] : pairs)
        text += (key.find('#') == std::string::npos ? key + "." : key) + "\r\n" + value + "\r\n";
    return text;
}

// A record starts at intensity 0, so a definition that is to be seen says how opaque it is.
std::string opaque(std::initializer_list<std::pair<std::string, std::string>> pairs) {
    return definition({{"object_transparency", "0"}}) + definition(pairs);
}

class WorldPass : public test_support::engine_fixture {
protected:
    WorldPass() : engine_fixture({.screen_w = view_w, .screen_h = view_h}) {}

    void SetUp() override {
        engine_fixture::SetUp();
        g.run.base_dir = dir.dir();
        g.settings.graphic_path = dir.dir();
        g.settings.anim_path = "anim/";
        g.run.engine_internal_screen_w = view_w;
        g.run.engine_internal_screen_h = view_h;
        g.settings.gfx_place_holder = dir / "placeholder.png";
        picture("placeholder", 4, 4, white);
        // An 8 x 8 red tile that takes part in the updates, and a white ground over the whole view.
        picture("red", 8, 8, red);
        write("tile.def", opaque({{"object_file#", "red"}, {"object_type#", "png"}, {"object_use_indexer", "1"}}));
        picture("white", view_w, view_h, white);
        write("ground.def", opaque({{"object_file#", "white"}, {"object_type#", "png"}}));
        random_seed(1);
    }

    void write(const std::string& name, const std::string& text) { dir.write(name, text); }
    void picture(const std::string& name, int w, int h, colour c) {
        test_support::write_picture(dir / (name + ".png"), w, h, c);
    }

    // A record naming a file of the data tree, appended at the end of the list.
    map_object& place(const std::string& source, int64_t x, int64_t y, float w = 8, float h = 8) {
        return engine_fixture::place(dir / source, x, y, w, h);
    }
    // One main-loop pass: the clock moves on (17 ms on the first), the world is drawn and shown.
    void pass() {
        plat::begin_pass();
        world_pass();
        plat::flip();
    }
    test_support::rgba_picture screen() { return presented_frame(); }

    bool listed(const map_object* o) const {
        for (const map_object& record : g.world.objects.items())
            if (&record == o) return true;
        return false;
    }
    std::vector<const map_object*> draw_list() const {
        std::vector<const map_object*> refs;
        for (object_ref ref : g.world.draw_list) refs.push_back(&*ref);
        return refs;
    }
};

// Handles in use, to see that releasing frees them.
int live_sprites() {
    int count = 0;
    for (plat::sprite s = 1; s < 1024; ++s) count += plat::sprite_valid(s);
    return count;
}

// ----- visibility -----

struct view_case {
    const char* what;
    int64_t x, y;
    float offset_x, offset_y;
    flag area_no_limit, is_active, shown;
    flag in_view, in_view_strict;
};

TEST_F(WorldPass, VisibilityHasAOnePixelMarginAroundTheView) {
    const view_case cases[] = {
        {"right edge exactly at -1", -9, 10, 0, 0, 0, 1, 1, 0, 0},
        {"right edge one pixel further right", -8, 10, 0, 0, 0, 1, 1, 1, 1},
        {"right edge half a pixel into the margin", -9, 10, 0.5f, 0, 0, 1, 1, 1, 1},
        {"left edge at the view width + 1", view_w + 1, 10, 0, 0, 0, 1, 1, 0, 0},
        {"left edge at the view width", view_w, 10, 0, 0, 0, 1, 1, 1, 1},
        {"bottom edge exactly at -1", 10, -9, 0, 0, 0, 1, 1, 0, 0},
        {"bottom edge one pixel lower", 10, -8, 0, 0, 0, 1, 1, 1, 1},
        {"top edge at the view height + 1", 10, view_h + 1, 0, 0, 0, 1, 1, 0, 0},
        {"top edge at the view height", 10, view_h, 0, 0, 0, 1, 1, 1, 1},
        {"far away, scrolled into view", 5000, -3000, -4990, 3010, 0, 1, 1, 1, 1},
        {"on the map origin, scrolled away", 0, 0, -100, 0, 0, 1, 1, 0, 0},
        {"unlimited area far away", 5000, 5000, 0, 0, 1, 1, 1, 1, 0},
        {"unlimited area on screen", 10, 10, 0, 0, 1, 1, 1, 1, 1},
        {"inactive on screen", 10, 10, 0, 0, 0, 0, 1, 0, 0},
        {"blinked out on screen", 10, 10, 0, 0, 0, 1, 0, 0, 0},
        {"inactive with unlimited area", 10, 10, 0, 0, 1, 0, 1, 0, 0},
    };
    for (const view_case& c : cases) {
        SCOPED_TRACE(c.what);
        g.world.objects.clear();
        g.world.offset_x = c.offset_x;
        g.world.offset_y = c.offset_y;
        map_object& o = place("missing.def", c.x, c.y);
        o.area_no_limit = c.area_no_limit;
        o.is_active = c.is_active;
        o.shown = c.shown;
        // Flags of an earlier pass must not survive.
        o.in_view = o.in_view_strict = 1;
        pass();
        EXPECT_EQ(o.in_view, c.in_view);
        EXPECT_EQ(o.in_view_strict, c.in_view_strict);
        EXPECT_EQ(g.pass.objects_drawn, c.in_view);
    }
}

TEST_F(WorldPass, BlinkingTogglesOncePerPeriodAndHidesTheObject) {
    map_object& blinker = place("tile.def", 10, 10);
    blinker.blink_timer = 40;
    map_object& steady = place("tile.def", 30, 10);
    // The clock reads 0, 16, 32, ... ms; a toggle needs the clock past the deadline.
    const flag shown_after[] = {0, 0, 0, 1, 1, 1, 0, 0};
    for (size_t k = 0; k < std::size(shown_after); ++k) {
        SCOPED_TRACE("pass " + std::to_string(k + 1));
        pass();
        EXPECT_EQ(blinker.shown, shown_after[k]);
        EXPECT_EQ(blinker.in_view, shown_after[k]);
        EXPECT_EQ(steady.shown, 1);
        const std::vector<const map_object*> expected =
            shown_after[k] ? std::vector<const map_object*>{&blinker, &steady} : std::vector<const map_object*>{&steady};
        EXPECT_EQ(draw_list(), expected);
    }
    // A blinked-out object keeps what it loaded.
    EXPECT_EQ(blinker.definition_loaded, 1);
    EXPECT_TRUE(pixel_is(screen(), 12, 12, black, 2));
}

// ----- life time, removal and fading -----

struct removal_case {
    const char* what;
    flag do_not_save;
    int32_t life_time, life_end_at;
    flag remove;
    bool stays;
};

TEST_F(WorldPass, ExpiredAndMarkedObjectsAreRemovedUnlessSaved) {
    const removal_case cases[] = {
        {"life time over", 0, 100, 10, 0, false},
        {"life time over, not saved", 1, 100, 10, 0, false},
        {"life time still running", 0, 100, 1000, 0, true},
        {"marked for removal, saved", 0, 0, 0, 1, true},
        {"marked for removal, not saved", 1, 0, 0, 1, false},
        {"not saved, not marked", 1, 0, 0, 0, true},
    };
    for (const removal_case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        map_object& keep = place("tile.def", 40, 10);
        map_object& o = place("tile.def", 10, 10);
        o.d().do_not_save = c.do_not_save;
        o.d().life_time = c.life_time;
        o.d().life_end_at = c.life_end_at;
        o.remove = c.remove;
        pass();  // clock 17: no life time is over yet
        pass();  // clock 34
        EXPECT_EQ(listed(&o), c.stays);
        // The draw list never refers to a removed record.
        const std::vector<const map_object*> expected =
            c.stays ? std::vector<const map_object*>{&keep, &o} : std::vector<const map_object*>{&keep};
        EXPECT_EQ(draw_list(), expected);
        if (c.stays && c.remove) {
            // Released instead: no resources, defined again while it stays in view.
            EXPECT_EQ(o.definition_loaded, 0);
            EXPECT_EQ(o.d().sprite, 0);
        }
        EXPECT_EQ(keep.definition_loaded, 1);
    }
}

TEST_F(WorldPass, AnObjectWhoseLifeIsOverAtBirthReplacesItselfOncePerPass) {
    // Its alternative is itself: each generation is made by the one before it.
    for (const char* life : {"-1", "2147483647"}) {
        SCOPED_TRACE(life);
        write("phoenix.def", opaque({{"object_file#", "red"},
                                     {"object_type#", "png"},
                                     {"object_life_time", life},
                                     {"object_alternative_gfx_ai", "phoenix.def"}}));
        g.world.objects.clear();
        place("phoenix.def", 10, 10);
        for (size_t k = 1; k <= 3; ++k) {
            pass();
            EXPECT_LE(g.world.objects.size(), k + 1);
        }
    }
}

TEST_F(WorldPass, FadingOutRemovesTheObjectOnceItIsBelowOne) {
    map_object& o = place("missing.def", 10, 10);
    o.d().remove_on_fade_out = 1;
    o.d().fade_out = 100;
    o.d().intensity = 250;
    o.d().do_not_save = 1;
    pass();
    EXPECT_FLOAT_EQ(o.d().intensity, 150);
    pass();
    EXPECT_FLOAT_EQ(o.d().intensity, 50);
    EXPECT_EQ(o.remove, 0);
    pass();
    EXPECT_TRUE(g.world.objects.empty());
    EXPECT_TRUE(g.world.draw_list.empty());
}

// Once per simulation step, told by the step's deadline moving on: passes without a step leave the
// text as it is, so it fades at the step rate however fast frames are drawn (in play a step has
// always just run when the world is drawn, and fading only while one was due never faded at all).
TEST_F(WorldPass, ScreenTextsAreDefinedAnywhereAndFadeOncePerStep) {
    write("text.def", definition({{"object_file#", "red"}, {"object_type#", "png"}, {"object_transparency", "135"}}));
    map_object& text = place("text.def", 5000, 5000);
    text.is_screen_text = 1;
    text.d().fade_out_per_frame = 30;
    text.d().fade_out_per_tick = 20;
    g.frame.next_step_at = 0;
    g.pass.faded_for_step = 0;
    pass();  // no step ran yet
    EXPECT_EQ(text.definition_loaded, 1);
    EXPECT_FLOAT_EQ(text.d().intensity, 120);
    g.frame.next_step_at = 33;  // a step ran: 120 - 30 - 20
    pass();
    EXPECT_FLOAT_EQ(text.d().intensity, 70);
    pass();  // no step in this pass
    EXPECT_FLOAT_EQ(text.d().intensity, 70);
    g.frame.next_step_at = 50;
    pass();
    EXPECT_FLOAT_EQ(text.d().intensity, 20);
    EXPECT_EQ(text.is_active, 1);
    g.frame.next_step_at = 67;
    pass();
    EXPECT_FLOAT_EQ(text.d().intensity, 0);
    EXPECT_EQ(text.is_active, 0);
    EXPECT_TRUE(g.world.draw_list.empty());
}

// ----- resources and the draw list -----

TEST_F(WorldPass, DrawListHoldsTheInViewObjectsThatAskForUpdatesInListOrder) {
    map_object& in_view = place("missing.def", 10, 10);
    map_object& no_indexer = place("missing.def", 20, 10);
    map_object& off_view = place("missing.def", 500, 10);
    map_object& inactive = place("missing.def", 30, 10);
    map_object& unlimited = place("missing.def", 900, 900);
    map_object& blinked_out = place("missing.def", 40, 10);
    for (map_object* o : {&in_view, &off_view, &inactive, &unlimited, &blinked_out}) o->d().use_indexer = 1;
    no_indexer.d().use_indexer = 0;
    inactive.is_active = 0;
    unlimited.area_no_limit = 1;
    blinked_out.shown = 0;
    pass();
    EXPECT_EQ(draw_list(), (std::vector<const map_object*>{&in_view, &unlimited}));
    EXPECT_EQ(g.pass.objects_drawn, 3);
    // Rebuilt, not appended to, on the next pass.
    g.world.offset_x = -60;
    pass();
    EXPECT_EQ(draw_list(), (std::vector<const map_object*>{&unlimited}));
}

TEST_F(WorldPass, ObjectsLeavingTheViewAreReleasedAndDefinedAgainLater) {
    map_object& saved = place("tile.def", 10, 10);
    map_object& not_saved = place("tile.def", 20, 10);
    map_object& spawned = place("tile.def", 30, 10);
    map_object& inactive = place("tile.def", 40, 10);
    pass();
    for (map_object* o : {&saved, &not_saved, &spawned, &inactive}) {
        EXPECT_EQ(o->definition_loaded, 1);
        EXPECT_TRUE(plat::sprite_valid(o->d().sprite));
    }
    const int sprites_in_view = live_sprites();
    const plat::sprite old_handle = saved.d().sprite;
    not_saved.d().do_not_save = 1;
    spawned.spawned = 1;
    inactive.is_active = 0;

    g.world.offset_x = -200;
    pass();
    EXPECT_TRUE(listed(&saved));
    EXPECT_EQ(saved.definition_loaded, 0);
    EXPECT_EQ(saved.d().sprite, 0);
    EXPECT_FALSE(plat::sprite_valid(old_handle));
    EXPECT_EQ(saved.x, 10);
    EXPECT_FALSE(listed(&not_saved));
    EXPECT_TRUE(listed(&spawned));
    EXPECT_EQ(spawned.is_active, 0);
    EXPECT_EQ(spawned.definition_loaded, 0);
    // Inactive objects keep what they loaded.
    EXPECT_EQ(inactive.definition_loaded, 1);
    EXPECT_EQ(live_sprites(), sprites_in_view - 3);
    EXPECT_TRUE(g.world.draw_list.empty());

    g.world.offset_x = 0;
    pass();
    EXPECT_EQ(saved.definition_loaded, 1);
    EXPECT_TRUE(plat::sprite_valid(saved.d().sprite));
    EXPECT_EQ(spawned.definition_loaded, 0);  // spawned objects end when they leave the view
    EXPECT_TRUE(pixel_is(screen(), 12, 12, red, 2));
}

TEST_F(WorldPass, AnUnloadedObjectKeepsItsPlacedPartOnlyAndIsDefinedAfreshInView) {
    write("crate.def", opaque({{"object_file#", "red"},
                               {"object_type#", "png"},
                               {"object_internal_name", "#CRATE"},
                               {"object_hp", "7"},
                               {"object_use_indexer", "1"}}));
    map_object& crate = place("crate.def", 10, 10);
    crate.layer = 3;
    // A blinker whose first toggle comes after it has left the view.
    crate.blink_timer = 40;
    crate.next_blink_at = 40;
    map_object& far = place("crate.def", 5000, 10);
    pass();
    ASSERT_EQ(crate.definition_loaded, 1);
    crate.d().hp = 2;  // hurt while in view

    g.world.offset_x = -200;
    pass();
    EXPECT_EQ(crate.definition_loaded, 0);
    EXPECT_FALSE(crate.details);
    EXPECT_EQ(crate.cd().hp, 0);
    EXPECT_EQ(crate.x, 10);
    EXPECT_EQ(crate.y, 10);
    EXPECT_EQ(crate.layer, 3);
    EXPECT_EQ(crate.is_active, 1);
    EXPECT_EQ(crate.shown, 1);
    EXPECT_EQ(crate.blink_timer, 40);
    EXPECT_EQ(crate.next_blink_at, 40);
    // Out of view and unloaded it blinks on, with nothing but its placed part.
    pass();
    EXPECT_EQ(crate.shown, 0);
    EXPECT_EQ(crate.next_blink_at, plat::clock_ms() + 40);
    EXPECT_FALSE(crate.details);

    // Back in view it is defined as a newly placed object would be, once blinked in again.
    g.world.offset_x = 0;
    int passes = 0;
    while (crate.definition_loaded == 0 && passes++ < 8) pass();
    EXPECT_EQ(crate.shown, 1);
    ASSERT_TRUE(crate.details);
    EXPECT_EQ(crate.cd().internal_name.view(), "#CRATE");
    EXPECT_EQ(crate.cd().hp, 7);
    EXPECT_TRUE(plat::sprite_valid(crate.cd().sprite));
    EXPECT_EQ(crate.layer, 3);
    EXPECT_EQ(draw_list(), std::vector<const map_object*>{&crate});
    // A record that was never in view was never given a definition part.
    EXPECT_FALSE(far.details);
    EXPECT_EQ(far.definition_loaded, 0);
}

TEST_F(WorldPass, ReleasingAnObjectThatWasNeverDefinedChangesNothing) {
    map_object& o = place("tile.def", 5000, 10);
    g.world.objects.select(g.world.objects.items().begin());
    EXPECT_FALSE(unload_object());
    EXPECT_TRUE(listed(&o));
    EXPECT_EQ(o.x, 5000);
    EXPECT_EQ(o.definition_loaded, 0);
    EXPECT_EQ(o.is_active, 1);
}

TEST_F(WorldPass, ObjectsMarkedByTheStepAreRemovedWithTheirDrawListEntries) {
    map_object& faded = place("tile.def", 10, 10);
    map_object& other = place("tile.def", 20, 10);
    pass();
    ASSERT_EQ(draw_list(), (std::vector<const map_object*>{&faded, &other}));
    // As the simulation step leaves an object that faded away.
    faded.is_active = 0;
    faded.remove = 1;
    faded.d().do_not_save = 1;
    pass();
    EXPECT_FALSE(listed(&faded));
    EXPECT_EQ(draw_list(), (std::vector<const map_object*>{&other}));
}

// ----- gates and walls -----

TEST_F(WorldPass, AKeyUseSwitchesTheFirstGateInViewOnly) {
    map_object& first = place("missing.def", 10, 10);
    map_object& second = place("missing.def", 20, 10);
    map_object& loot_switch = place("missing.def", 30, 10);
    first.d().internal_name = second.d().internal_name = "#GATE_A";
    loot_switch.d().internal_name = "#LOOT_SWITCH";
    pass();  // the gate step reads the flags of the pass before
    g.world.switches.gate_key = "#GATE_A";
    pass();
    EXPECT_EQ(first.is_active, 0);
    EXPECT_EQ(second.is_active, 1);
    EXPECT_EQ(g.world.switches.gate_key, "NOGATE");
    // The open gate is no longer in view, so a second use finds the other one.
    g.world.switches.gate_key = "#GATE_A";
    pass();
    EXPECT_EQ(first.is_active, 0);
    EXPECT_EQ(second.is_active, 0);

    g.world.switches.gate_key = "#LOOT_SWITCH";
    pass();
    EXPECT_EQ(loot_switch.d().collision, 1);
    EXPECT_EQ(loot_switch.is_active, 1);
    EXPECT_EQ(g.world.switches.gate_key, "NOGATE");
}

TEST_F(WorldPass, WallsFollowTheWallMode) {
    write("wall.def", opaque({{"object_file#", "red"}, {"object_type#", "png"}, {"object_internal_name", "#WALL"}}));
    map_object& wall = place("wall.def", 10, 10);
    pass();
    EXPECT_EQ(wall.d().do_not_show, 1);
    EXPECT_TRUE(pixel_is(screen(), 12, 12, black, 2));
    g.pass.wall_mode = 1;
    wall.d().intensity = 10;
    pass();
    EXPECT_EQ(wall.d().do_not_show, 0);
    EXPECT_FLOAT_EQ(wall.d().intensity, 255);
    EXPECT_TRUE(pixel_is(screen(), 12, 12, red, 2));
}

// ----- drawing -----

TEST_F(WorldPass, AnObjectIsDrawnAtItsMapPositionPlusTheOffsetRounded) {
    place("tile.def", 10, 5);
    g.world.offset_x = 3.4f;  // 13.4 -> 13
    g.world.offset_y = 4.6f;  // 9.6 -> 10
    pass();
    const test_support::rgba_picture pic = screen();
    EXPECT_TRUE(pixel_is(pic, 13, 10, red, 2));
    EXPECT_TRUE(pixel_is(pic, 20, 17, red, 2));
    EXPECT_TRUE(pixel_is(pic, 12, 10, black, 2));
    EXPECT_TRUE(pixel_is(pic, 13, 9, black, 2));
    EXPECT_TRUE(pixel_is(pic, 21, 17, black, 2));
    EXPECT_TRUE(pixel_is(pic, 13, 18, black, 2));
}

TEST_F(WorldPass, AShadowIsDrawnAtItsOffsetWithItsIntensity) {
    write("shaded.def", opaque({{"object_file#", "red"},
                                    {"object_type#", "png"},
                                    {"object_use_shadow", "1"},
                                    {"object_shadow_intense", "128"},
                                    {"object_shadow_offset_x", "4"},
                                    {"object_shadow_offset_y", "6"}}));
    place("ground.def", 0, 0, view_w, view_h);
    map_object& o = place("shaded.def", 10, 10);
    o.layer = 1;
    pass();
    const test_support::rgba_picture pic = screen();
    // Object over 10..17, shadow over 14..21 x 16..23 (the sway of 0.1 rounds away).
    EXPECT_TRUE(pixel_is(pic, 12, 12, red, 2));
    EXPECT_TRUE(pixel_is(pic, 16, 17, red, 2));  // the object covers its own shadow
    const int shaded = 255 - 128;
    EXPECT_TRUE(pixel_is(pic, 19, 20, {shaded, shaded, shaded}, 3));
    EXPECT_TRUE(pixel_is(pic, 21, 23, {shaded, shaded, shaded}, 3));
    EXPECT_TRUE(pixel_is(pic, 22, 20, white, 2));
    EXPECT_TRUE(pixel_is(pic, 19, 24, white, 2));
    EXPECT_TRUE(pixel_is(pic, 13, 20, white, 2));

    // A coloured shadow is the picture tinted with the colour.
    o.d().shadow_color = 255 * 65536;  // blue
    o.d().shadow_intense = 255;
    pass();
    EXPECT_TRUE(pixel_is(screen(), 19, 20, black, 2));  // red tinted blue has no light left
}

struct hidden_case {
    const char* what;
    void (*hide)(map_object&);
};

TEST_F(WorldPass, HiddenObjectsAreNotDrawn) {
    const hidden_case cases[] = {
        {"do not show", [](map_object& o) { o.d().do_not_show = 1; }},
        {"inactive", [](map_object& o) { o.is_active = 0; }},
        {"blinked out", [](map_object& o) { o.shown = 0; }},
        {"scrolled out", [](map_object& o) { o.x = -50; }},
    };
    for (const hidden_case& c : cases) {
        SCOPED_TRACE(c.what);
        g.world.objects.clear();
        map_object& o = place("tile.def", 10, 10);
        pass();
        EXPECT_TRUE(pixel_is(screen(), 12, 12, red, 2));
        c.hide(o);
        pass();
        EXPECT_TRUE(pixel_is(screen(), 12, 12, black, 2));
    }
}

TEST_F(WorldPass, FullScreenPicturesCoverTheViewWhileActive) {
    map_object& o = place("ground.def", 5000, 5000);
    o.full_screen = 1;
    pass();
    EXPECT_EQ(o.definition_loaded, 1);
    EXPECT_TRUE(pixel_is(screen(), 1, 1, white, 2));
    EXPECT_TRUE(pixel_is(screen(), view_w - 1, view_h - 1, white, 2));
    EXPECT_TRUE(g.world.draw_list.empty());
    o.is_active = 0;
    pass();
    EXPECT_TRUE(pixel_is(screen(), 1, 1, black, 2));
}

TEST_F(WorldPass, AnimatedObjectsStepThroughTheFramesOfTheirDirection) {
    picture("anim/#BAT/LEFT/0", 4, 4, red);
    picture("anim/#BAT/LEFT/1", 4, 4, green);
    picture("anim/#BAT/DEFAULT/0", 4, 4, blue);
    write("bat.def", opaque({{"object_internal_name", "#BAT"},
                                 {"object_file#", "red"},
                                 {"object_type#", "png"},
                                 {"object_is_anim", "1"}}));
    map_object& bat = place("bat.def", 10, 10);
    pass();  // defined: standing, default set, 500 ms per frame
    ASSERT_EQ(bat.d().has_frames_left, 1);
    EXPECT_EQ(bat.d().direction, dir_none);
    EXPECT_TRUE(pixel_is(screen(), 11, 11, blue, 2));

    bat.d().direction = bat.d().anim_direction = dir_left;
    bat.d().frame_interval = 20;
    bat.d().next_frame_at = plat::clock_ms() + 20;
    // Clock 17, deadline 37: the next pass (34 ms) keeps the current frame.
    const struct {
        int index;
        test_support::colour colour;
    } frames[] = {{0, red}, {1, green}, {0, red}, {1, green}};
    for (size_t k = 0; k < std::size(frames); ++k) {
        SCOPED_TRACE("pass " + std::to_string(k));
        pass();
        if (k > 0) pass();  // 34 ms per pair of passes: one frame step each
        EXPECT_EQ(bat.d().frame_left, frames[k].index);
        EXPECT_TRUE(pixel_is(screen(), 11, 11, frames[k].colour, 2));
    }

    // Moving up without UP frames shows nothing on a frame step, then the facing frame between.
    bat.d().direction = dir_up;
    bat.d().next_frame_at = plat::clock_ms();  // clock 17 ms later is past it
    pass();
    EXPECT_TRUE(pixel_is(screen(), 11, 11, black, 2));
    bat.d().next_frame_at = plat::clock_ms() + 1000;
    pass();
    EXPECT_TRUE(pixel_is(screen(), 11, 11, green, 2));
}

// ----- interface pictures -----

TEST_F(WorldPass, InterfaceSettingsLoadTheFightSymbolAndTheQuestMarker) {
    picture("gui/fight", 6, 4, blue);
    picture("gui/quest", 8, 10, green);
    write("interface.ini", "  INTERFACE_GFX_PATH \r\n" + dir.dir() + "gui/\r\nFIGHTING\r\n fight.png \r\n"
                           "UNKNOWN_KEY\r\nits value\r\nINTERFACE_TRANSPARENCY\r\n200\r\n"
                           "QUEST_OBJECT\r\nquest.png\r\nQUEST_OBJECT_TRANSPARENCY\r\n$40\r\n");
    g.settings.interface_sfx_ini = dir / "interface.ini";
    read_interface_settings();
    const world_pass_t& p = g.pass;
    ASSERT_EQ(p.interface_elements.size(), 1u);
    EXPECT_EQ(p.interface_elements[0].name, "#FIGHT");
    EXPECT_EQ(p.interface_elements[0].path, "fight.png");
    EXPECT_TRUE(plat::sprite_valid(p.interface_elements[0].sprite));
    EXPECT_FLOAT_EQ(p.interface_elements[0].half_width, 3);
    EXPECT_FLOAT_EQ(p.interface_elements[0].half_height, 2);
    EXPECT_EQ(p.interface_transparency, 200);
    EXPECT_EQ(p.quest_object_loaded, 1);
    EXPECT_FLOAT_EQ(p.quest_object_w, 8);
    EXPECT_FLOAT_EQ(p.quest_object_h, 10);
    EXPECT_EQ(p.quest_object_transparency, 64);

    reset_engine_state();
    g.settings.interface_sfx_ini = dir / "missing.ini";
    read_interface_settings();
    EXPECT_TRUE(g.pass.interface_elements.empty());
    EXPECT_EQ(g.pass.quest_object_loaded, 0);
}

TEST_F(WorldPass, TheFightSymbolTurnsCentredOnThePlayerDuringAFight) {
    picture("gui/fight", 16, 16, blue);
    write("interface.ini", "INTERFACE_GFX_PATH\r\n" + dir.dir() + "gui/\r\nFIGHTING\r\nfight.png\r\n"
                           "INTERFACE_TRANSPARENCY\r\n255\r\n");
    g.settings.interface_sfx_ini = dir / "interface.ini";
    read_interface_settings();
    map_object& player = place("tile.def", 20, 20);
    player.d().is_player = 1;
    pass();
    EXPECT_TRUE(pixel_is(screen(), 23, 23, red, 2));

    g.player.fight_symbol = "#FIGHT";
    g.player.fight_symbol_on = 1;
    g.frame.fight_symbol_tick = 1;
    pass();
    const plat::sprite symbol = g.pass.interface_elements[0].sprite;
    EXPECT_FLOAT_EQ(plat::sprite_angle(symbol), 6);
    EXPECT_EQ(g.frame.fight_symbol_tick, 0);
    // Centred on the player, 20 - 8 + 8 / 2 = 16 .. 31, and under it. Turned by 6 degrees, the
    // square still covers the middles of its edges.
    const test_support::rgba_picture pic = screen();
    EXPECT_TRUE(pixel_is(pic, 17, 24, blue, 2));
    EXPECT_TRUE(pixel_is(pic, 24, 17, blue, 2));
    EXPECT_TRUE(pixel_is(pic, 30, 24, blue, 2));
    EXPECT_TRUE(pixel_is(pic, 23, 23, red, 2));
    EXPECT_TRUE(pixel_is(pic, 24, 14, black, 2));
    pass();  // no step in between: no further turn
    EXPECT_FLOAT_EQ(plat::sprite_angle(symbol), 6);
}

TEST_F(WorldPass, QuestObjectsCarryAMarkerUntilTheQuestIsDone) {
    picture("gui/quest", 16, 16, green);
    write("interface.ini", "INTERFACE_GFX_PATH\r\n" + dir.dir() + "gui/\r\nQUEST_OBJECT\r\nquest.png\r\n"
                           "QUEST_OBJECT_TRANSPARENCY\r\n255\r\n");
    g.settings.interface_sfx_ini = dir / "interface.ini";
    read_interface_settings();
    map_object& o = place("tile.def", 10, 10);
    o.d().add_to_quest = 1;
    g.world.switches.quest_system_active = 1;
    g.world.switches.quests_total = 2;
    pass();
    // 16 / 8 = 2 pixels above and left of the object, and under it.
    const test_support::rgba_picture pic = screen();
    EXPECT_TRUE(pixel_is(pic, 8, 8, green, 2));
    EXPECT_TRUE(pixel_is(pic, 23, 23, green, 2));
    EXPECT_TRUE(pixel_is(pic, 12, 12, red, 2));
    EXPECT_TRUE(pixel_is(pic, 7, 8, black, 2));

    g.world.switches.quests_done_shown = 2;
    pass();
    EXPECT_TRUE(pixel_is(screen(), 8, 8, black, 2));
}

struct price_case {
    const char* name;
    int64_t need_gold;
    float axe, hp_max, shield_max;
    int64_t price;
};

TEST_F(WorldPass, PricesScaleWithThePlayerValueTheCrateRaises) {
    const price_case cases[] = {
        {"#LOOT_CRATE_ATTACK_UP", 10, 3, 50, 70, 30},
        {"#LOOT_CRATE_POWER_UP", 10, 3, 12.5f, 70, 125},
        {"#LOOT_CRATE_SHIELD_UP", 4, 3, 50, 2.5f, 10},
        {"#LOOT_CRATE", 10, 3, 50, 70, 10},
        {"#LOOT_CRATE_ATTACK_UP", 3, 2.5f, 50, 70, 8},   // 7.5 rounds to even
        {"#LOOT_CRATE_ATTACK_UP", 5, 2.5f, 50, 70, 12},  // 12.5 rounds to even
    };
    for (const price_case& c : cases) {
        SCOPED_TRACE(c.name);
        map_object o;
        o.d().internal_name = c.name;
        o.d().need_gold = c.need_gold;
        g.player.axe = c.axe;
        g.player.hp_max = c.hp_max;
        g.player.shield_max = c.shield_max;
        EXPECT_EQ(price_of(o), c.price);
    }
}

TEST_F(WorldPass, APriceTagStandsOnTopOfItsObject) {
    picture("tag", 6, 4, green);
    write("crate.def", opaque({{"object_file#", "red"},
                                   {"object_type#", "png"},
                                   {"object_use_price_tag", "tag.png"},
                                   {"object_need_gold", "5"}}));
    place("crate.def", 10, 20);
    pass();
    const test_support::rgba_picture pic = screen();
    EXPECT_TRUE(pixel_is(pic, 10, 16, green, 2));
    EXPECT_TRUE(pixel_is(pic, 15, 19, green, 2));
    EXPECT_TRUE(pixel_is(pic, 10, 20, red, 2));
    EXPECT_TRUE(pixel_is(pic, 10, 15, black, 2));
}

}  // namespace
