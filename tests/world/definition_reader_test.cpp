// The definition reader: key lines, values, key actions, finish steps, creation modes, reapplying, damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"
#include "world/definition_reader.h"

using namespace velmoor;
using test_support::wav_bytes;
using test_support::write_picture;

namespace {

// Definition text from key and value lines.
std::string lines(std::initializer_list<std::string> text) {
    // Ends every text with "\r\n", the last one too, so {"object_hp.", "12"} becomes
    // "object_hp.\r\n12\r\n". An empty text still makes a line of its own, which is how cases give
    // a key a blank value.
    std::string joined;
    for (const std::string& line : text) joined += line + "\r\n";
    return joined;
}

// The key lines that give a record the 10 x 20 tree picture.
std::string tree_picture() { return lines({"object_file#", "tree", "object_type#", "png"}); }

// Probes the handle numbers 1 to 4095 and adds 1 for each valid one. A handle numbered 4096 or
// higher would not be counted, so the result is meant for comparing two moments of a test.
int live_sprites() {
    int count = 0;
    for (plat::sprite s = 1; s < 4096; ++s) count += plat::sprite_valid(s);
    return count;
}
// Works like live_sprites(), over sound handles 1 to 4095.
int live_sounds() {
    int count = 0;
    for (plat::sound s = 1; s < 4096; ++s) count += plat::sound_valid(s);
    return count;
}

// Frees everything a defined record holds, as releasing it does.
void release(map_object& o) {
    // Each handle is set to 0 right after it is freed. Handle numbers can be handed out again, so
    // a number left behind could make a later release free a sprite that belongs to another
    // record.
    for (plat::sprite* s : {&o.d().sprite, &o.d().health_bar_sprite, &o.d().health_bar_back_sprite, &o.d().price_tag_sprite,
                            &o.d().danger_sprite}) {
        plat::free_sprite(*s);
        *s = 0;
    }
    // The five frame arrays decay to pointers in this list, so their length is lost and the inner
    // loop has to take it from frame_slots.
    for (plat::sprite* set : {o.d().frames_left, o.d().frames_right, o.d().frames_up, o.d().frames_down, o.d().frames_default})
        for (int n = 0; n < frame_slots; ++n) {
            plat::free_sprite(set[n]);
            set[n] = 0;
        }
    // Every sound field that a definition can fill has to be listed here. A field left out would
    // keep its handle, and the live counts would drift between cases.
    for (plat::sound* s : {&o.d().sound_path, &o.d().sound_on_random_path, &o.d().sound_on_remove_path,
                           &o.d().sound_on_collision_path, &o.d().sound_on_rotate_path, &o.d().sound_on_move_path,
                           &o.d().sound_on_create_path, &o.d().create_child_sound}) {
        plat::free_sound(*s);
        *s = 0;
    }
    // With the flag back at 0, define_current reads the file again. While it is 1 the reader
    // returns 1 and leaves the record as it is.
    o.definition_loaded = 0;
}

// Releases the records while they still hold their handle numbers. After clear() there is no
// record left to read the numbers from.
void clear_world() {
    for (map_object& o : g.world.objects.items()) release(o);
    g.world.objects.clear();
}

// Gives each test a scratch directory with pictures, frames and a sound, and settings that point
// into it. configure() is apart from SetUp() because KeyActions has to run it again after each
// reset of the engine state.
class DefinitionReader : public test_support::engine_fixture {
protected:
    // The base fixture goes first, because configure() writes into its directory and changes the
    // state it has set up.
    void SetUp() override {
        engine_fixture::SetUp();
        configure();
    }

    // Settings and fixture files every case starts from.
    void configure() {
        // Names are appended to these paths as plain text, so the folder settings end in a slash:
        // "gfx/" and "tree.png" give the picture path. The world name matters too, as it becomes
        // part of an expanded NPC text path.
        g.run.base_dir = dir.dir();
        g.log.log_path = dir / "engine_log.txt";
        g.run.current_world = "town.worldmap";
        g.settings.graphic_path = dir.dir() + "gfx/";
        g.settings.soundpath = dir.dir() + "snd/";
        g.settings.anim_path = "anim/";
        g.settings.npc_txt = "data/npc/";
        g.settings.gfx_place_holder = dir.dir() + "gfx/placeholder.png";
        // The size a full-screen picture takes. The height of 48 differs from both the 64 of a
        // placed record and the 20 of the tree, so it shows which size was applied.
        g.run.engine_internal_screen_w = 64;
        g.run.engine_internal_screen_h = 48;
        // The pictures differ in size, apart from the two bars, so a test can tell from a sprite's
        // width and height which picture was loaded and whether it was scaled.
        write_picture(dir / "gfx/tree.png", 10, 20, {180, 180, 180});
        write_picture(dir / "gfx/placeholder.png", 4, 4, {180, 180, 180});
        write_picture(dir / "gfx/bar.png", 8, 2, {180, 180, 180});
        write_picture(dir / "gfx/barback.png", 8, 2, {180, 180, 180});
        write_picture(dir / "gfx/tag.png", 6, 3, {180, 180, 180});
        write_picture(dir / "gfx/danger.png", 5, 5, {180, 180, 180});
        // Frames lie under the object's internal name and a direction. Only LEFT exists, with
        // frames 0 to 2, which is what the animation test expects to find.
        for (int n = 0; n < 3; ++n) write_picture(dir / ("anim/#BAT/LEFT/" + std::to_string(n) + ".png"), 3, 3, {180, 180, 180});
        dir.write("snd/hit.wav", wav_bytes(10));
        // A fixed seed makes the random draws of a test the same in each run.
        random_seed(1);
        begin_passes(3);  // a clock away from 0
    }

    // Writes gfx/<name> and places a record naming it, as a world file does.
    map_object& place(const std::string& name, const std::string& body) {
        // The new record becomes the current one, which is the record
        // read_object_definition(define_current) works on. Tests therefore place a record and read
        // it straight away, and placing another moves the reader on to that one.
        dir.write("gfx/" + name, body);
        map_object& o = g.world.objects.add_after_current();
        o.source = g.settings.graphic_path + name;
        // 64 x 64 stands for the size given by the world file. It differs from the tree's 10 x 20,
        // so a test sees whether the picture's size replaced it.
        o.w = o.h = 64;
        return o;
    }
    // Counts the lines of the whole log file, so a test that wants the lines of one step has to
    // remove the file first. A last line without a line break counts as well.
    int log_lines() {
        std::istringstream log(test_support::read_file(g.log.log_path));
        int count = 0;
        for (std::string line; std::getline(log, line);) ++count;
        return count;
    }
};

}  // namespace

TEST(DefinitionKeys, KeyLinesReduceToKeys) {
    // Spaces are trimmed first. A line with a "#" is then kept whole, and of other lines the text
    // before the first "." is the key, so "a.b.c" gives "a". An empty key means that the line
    // matches nothing.
    struct { std::string line, key; } cases[] = {
        {"object_hp.", "object_hp"},
        {"object_hp.anything at all", "object_hp"},
        {"   object_hp.x   ", "object_hp"},
        {"object_hp", ""},                       // no "." and no "#": matches nothing
        {"object_type#", "object_type#"},
        {"object_type#.png", "object_type#.png"},  // a "#" line counts whole
        {"  object_file#  ", "object_file#"},
        {"\tobject_hp.", "\tobject_hp"},         // only spaces are trimmed
        {"a.b.c", "a"},
        {".", ""},
        {"", ""},
    };
    // The quotes in the failure message make leading and trailing blanks of the line visible.
    for (const auto& c : cases) EXPECT_EQ(definition_key_of(c.line), c.key) << '"' << c.line << '"';
}

// Walks the whole key table, then looks up single names, including near misses such as a different
// case or a trailing space.
TEST(DefinitionKeys, TableKnowsEachKeyOnce) {
    std::set<std::string_view> keys;
    for (const definition_key& entry : definition_keys()) {
        // insert() reports false for a key already in the set, so a key listed twice in the table
        // fails here by name.
        EXPECT_TRUE(keys.insert(entry.key).second) << entry.key;
        EXPECT_EQ(entry.key.substr(0, 7), "object_");
        EXPECT_NE(entry.apply, nullptr);
        // Compares addresses: the lookup has to return the table's own entry. With a key listed
        // twice it could match one of them at most.
        EXPECT_EQ(find_definition_key(entry.key), &entry);
    }
    // The total is pinned, so adding or removing a key in the table fails here until the number is
    // changed with it.
    EXPECT_EQ(keys.size(), 145u);
    struct { std::string key; bool known; } cases[] = {
        {"object_hp", true},
        {"object_type#", true},
        {"object_NPC_text_path", true},
        {"object_npc_text_path", false},  // case matters
        {"object_HP", false},
        // Read by the procedural step; known here so that their values are not taken for keys.
        {"object_procedural_new_object_0", true},
        {"object_procedural_new_random_object_max", true},
        {"object_hp ", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_definition_key(c.key), c.known) << c.key;
}

TEST(DefinitionValues, NumbersFollowTheEngineRules) {
    // Leading blanks and a sign are accepted, "$" starts hexadecimal and "%" binary, and reading
    // stops at the first character that does not fit, so "\t-7x" is -7. 18446744073709551617 is
    // 2^64 + 1 and keeps its low 64 bits, which is 1.
    struct { std::string text; int64_t value; } integers[] = {
        {"12", 12}, {" \t 42", 42}, {"\t-7x", -7}, {"+5", 5}, {"$ff", 255}, {"%101", 5},
        {"", 0}, {"abc", 0}, {"18446744073709551617", 1},  // beyond 64 bits wraps
    };
    for (const auto& c : integers) EXPECT_EQ(definition_integer(c.text), c.value) << c.text;

    const double inf = std::numeric_limits<double>::infinity();
    // The infinity word counts in any case and with blanks around it, but it needs a sign and
    // nothing after it: "Infinity" and "+Infinityx" both give 0.
    struct { std::string text; double value; } floats[] = {
        {"2.5", 2.5}, {" \t-0.25", -0.25}, {"1e3", 1000}, {"abc", 0}, {"", 0},
        {"+Infinity", inf}, {"-infinity", -inf}, {" +INFINITY ", inf}, {"Infinity", 0}, {"+Infinityx", 0},
    };
    for (const auto& c : floats) EXPECT_EQ(definition_float(c.text), c.value) << c.text;
    // NaN is not equal to itself, so it cannot stand in the table above, whose rows are compared
    // with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(definition_float("NaN")));
    EXPECT_TRUE(std::isnan(definition_float("nan")));

    // Halves go to the even neighbour: 2.5 and 4.5 go down to 2 and 4, 3.5 goes up to 4. Values
    // beyond the 64-bit range stop at its ends, and NaN becomes 0, so a caller gets a defined
    // integer for each of these inputs.
    struct { double value; int64_t rounded; } roundings[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.49, 0}, {30.4, 30}, {4.5, 4}, {1e300, INT64_MAX}, {-inf, INT64_MIN},
        {std::nan(""), 0},
    };
    for (const auto& c : roundings) EXPECT_EQ(round_even(c.value), c.rounded) << c.value;
}

// One row per key rule. Each row writes a small definition, may change the record or the world
// before reading, and then looks at the result. The shared loop at the end gives each row a
// freshly reset engine.
TEST_F(DefinitionReader, KeyActions) {
    // prepare may be null when the fresh record is good enough. check is called without a test for
    // null, so each row has to supply one.
    struct key_case {
        const char* name;
        std::string body;
        std::function<void(map_object&)> prepare;
        std::function<void(const map_object&)> check;
    };
    // A float, because the fields it is compared with are floats. The row that needs it captures
    // it by value.
    const float inf = std::numeric_limits<float>::infinity();
    // The is_active rows show that an empty value means 1 while 2 leaves the present state alone.
    // do_not_show differs: an empty value clears it and 3 is stored as it is. A rule seen for one
    // key therefore cannot be assumed for another.
    const key_case cases[] = {
        {"is_active empty activates", lines({"object_is_active.", ""}), [](map_object& o) { o.is_active = 0; },
         [](const map_object& o) { EXPECT_EQ(o.is_active, 1); }},
        {"is_active 2 keeps inactive", lines({"object_is_active.", "2"}), [](map_object& o) { o.is_active = 0; },
         [](const map_object& o) { EXPECT_EQ(o.is_active, 0); }},
        {"is_active 2 keeps active", lines({"object_is_active.", "2"}), nullptr,
         [](const map_object& o) { EXPECT_EQ(o.is_active, 1); }},
        {"is_active 0", lines({"object_is_active.", "0"}), nullptr,
         [](const map_object& o) { EXPECT_EQ(o.is_active, 0); }},
        {"do_not_show empty", lines({"object_do_not_show.", ""}), [](map_object& o) { o.d().do_not_show = 1; },
         [](const map_object& o) { EXPECT_EQ(o.cd().do_not_show, 0); }},
        {"do_not_show 3", lines({"object_do_not_show.", "3"}), nullptr,
         [](const map_object& o) { EXPECT_EQ(o.cd().do_not_show, 3); }},
        {"child sound volume 0 is 50", lines({"object_create_child_sound_volume.", "0"}), nullptr,
         [](const map_object& o) { EXPECT_EQ(o.cd().create_child_sound_volume, 50); }},
        {"child sound volume 70", lines({"object_create_child_sound_volume.", "70"}), nullptr,
         [](const map_object& o) { EXPECT_EQ(o.cd().create_child_sound_volume, 70); }},
        {"transparency", lines({"object_transparency.", "55"}), nullptr, [](const map_object& o) {
             // Transparency is turned into intensity as 255 - 55 = 200, and the base value is set
             // along with it.
             EXPECT_EQ(o.cd().intensity, 200);
             EXPECT_EQ(o.cd().base_intensity, 200);
         }},
        {"hp", lines({"object_hp.", "12"}), nullptr, [](const map_object& o) {
             // A single key sets both the current and the greatest hit points, so a newly defined
             // object starts at full health.
             EXPECT_EQ(o.cd().hp, 12.0f);
             EXPECT_EQ(o.cd().hp_max, 12.0f);
         }},
        {"do_not_save positive", lines({"object_do_not_save.", "5"}), nullptr,
         [](const map_object& o) { EXPECT_EQ(o.cd().do_not_save, 1); }},
        {"do_not_save negative", lines({"object_do_not_save.", "-3"}), [](map_object& o) { o.d().do_not_save = 1; },
         [](const map_object& o) { EXPECT_EQ(o.cd().do_not_save, 0); }},
        {"does_attack", lines({"object_does_attack.", "2"}), nullptr,
         [](const map_object& o) { EXPECT_EQ(o.cd().does_attack, 1); }},
        {"flag keeps 8 bits", lines({"object_collision.", "257", "object_is_enemy.", "256"}), nullptr,
         [](const map_object& o) {
             // These flags keep the low 8 bits of the number: 257 is 256 + 1 and leaves 1, while
             // 256 leaves 0. The use_indexer row after this one gives 1 for the same 256, so the
             // two kinds of flag must not be swapped.
             EXPECT_EQ(o.cd().collision, 1);
             EXPECT_EQ(o.cd().is_enemy, 0);
         }},
        {"0/1 flag", lines({"object_use_indexer.", "256"}), nullptr,
         [](const map_object& o) { EXPECT_EQ(o.cd().use_indexer, 1); }},
        {"later key wins", lines({"object_use_ai.", "#AI_STATIC_MOVE", "object_use_ai.", "#AI_RANDOM_MOVE"}), nullptr,
         [](const map_object& o) { EXPECT_EQ(o.cd().ai_kind, 2); }},
        {"ai name as read", lines({"object_use_ai.", "#AI_RANDOM_MOVE "}), nullptr,
         [](const map_object& o) { EXPECT_EQ(o.cd().ai_kind, 0); }},
        {"trimmed and untrimmed texts",
         lines({"object_internal_name.", "  #BAT  ", "object_ingame_name.", " Bat "}), nullptr,
         [](const map_object& o) {
             // The internal name loses its outer spaces, the name shown in the game keeps them.
             // The internal name has to match names such as the frame folder "#BAT".
             EXPECT_EQ(o.cd().internal_name.view(), "#BAT");
             EXPECT_EQ(o.cd().ingame_name.view(), " Bat ");
         }},
        {"the name in both languages",
         lines({"object_ingame_name_de.", "Fledermaus", "object_ingame_name.", "Bat"}), nullptr,
         [](const map_object& o) {
             // Each language has a field of its own. The German name comes first in the file and
             // is still there after the plain name has been read.
             EXPECT_EQ(o.cd().ingame_name.view(), "Bat");
             EXPECT_EQ(o.cd().ingame_name_de.view(), "Fledermaus");
             EXPECT_EQ(ingame_name_in(o.cd(), language_german), "Fledermaus");
             EXPECT_EQ(ingame_name_in(o.cd(), language_english), "Bat");
         }},
        {"integers",
         lines({"object_attack.", "\t 42", "object_defence.", "$ff", "object_gold_value.", "18446744073709551617"}),
         nullptr,
         [](const map_object& o) {
             // The same number rules as definition_integer(), seen through three fields: blanks
             // before the number, hexadecimal, and wrapping beyond 64 bits.
             EXPECT_EQ(o.cd().attack, 42);
             EXPECT_EQ(o.cd().defence, 255);
             EXPECT_EQ(o.cd().gold_value, 1);
         }},
        {"float words",
         lines({"object_move_x.", "+Infinity", "object_move_y.", "nan", "object_auto_move_x.", "-INFINITY",
                "object_auto_move_y.", "1e40", "object_fade_out.", "2.5"}),
         nullptr,
         [inf](const map_object& o) {
             // Both infinity words reach the fields with their sign. 1e40 fits a double but not a
             // float, so it becomes infinity when it is stored in auto_move_y.
             EXPECT_EQ(o.cd().move_x, inf);
             EXPECT_TRUE(std::isnan(o.cd().move_y));
             EXPECT_EQ(o.cd().auto_move_x, -inf);
             EXPECT_EQ(o.cd().auto_move_y, inf);
             EXPECT_EQ(o.cd().fade_out, 2.5f);
         }},
        {"fading when positive", lines({"object_fade_out_per_frame.", "0.5"}), nullptr,
         [](const map_object& o) { EXPECT_EQ(o.cd().fading, 1); }},
        {"no fading otherwise", lines({"object_fade_out_per_frame.", "-1"}), nullptr,
         [](const map_object& o) { EXPECT_EQ(o.cd().fading, 0); }},
        {"auto scroll reaches the world", lines({"object_is_auto_scroll_x.", "1.5", "object_is_auto_scroll_y.", "0"}),
         [](map_object&) { g.world.switches.auto_scroll_y = 3; },
         [](const map_object&) {
             // These keys write to the world's switches and not to the record. The value 0 for y
             // does not switch scrolling off: the 3 set before reading stays.
             EXPECT_EQ(g.world.switches.auto_scroll_x, 1.5f);
             EXPECT_EQ(g.world.switches.auto_scroll_y, 3);
         }},
        {"loot key sets the pick", lines({"object_loot2_ai42.", "coin.txt"}), nullptr,
         [](const map_object& o) { EXPECT_EQ(o.cd().loot_pick, 2); }},
        {"procedural seed asks for a sort", lines({"object_procedural_new_object_random_seed.", "3"}), nullptr,
         [](const map_object&) { EXPECT_TRUE(g.world.resort_objects); }},
        {"weapon timeout is published", lines({"object_weapon_timeout.", "300"}), nullptr,
         [](const map_object&) { EXPECT_EQ(g.snapshot.weapon_timeout_ms, 300); }},
        {"npc text path expanded",
         lines({"object_NPC_text_path.", "hello", "object_NPC_internal_name.", "SMITH",
                "object_NPC_show_text_on_collision.", "1"}),
         nullptr,
         [](const map_object& o) { EXPECT_EQ(o.cd().npc_text_path.view(), "data/npc/town.worldmap.SMITH.hello"); }},
        {"npc text path kept without the flag", lines({"object_NPC_text_path.", "hello"}), nullptr,
         [](const map_object& o) { EXPECT_EQ(o.cd().npc_text_path.view(), "hello"); }},
        {"own layer", lines({"object_force_own_layer.", "5", "object_auto_layer.", "2"}), nullptr,
         [](const map_object& o) {
             // The forced layer wins over object_auto_layer although that key comes later in the
             // file: both the record's layer and auto_layer end at 5, not 2.
             EXPECT_EQ(o.layer, 5);
             EXPECT_EQ(o.cd().auto_layer, 5);
         }},
        {"player alternative", lines({"object_is_player.", "1", "object_alternative_gfx_ai.", "hero2.txt"}), nullptr,
         [](const map_object&) { EXPECT_EQ(g.snapshot.alternative_object, "hero2.txt"); }},
        {"shadow colour back to black", lines({"object_use_shadow.", "1"}),
         [](map_object& o) { o.d().shadow_color = 77; },
         [](const map_object& o) { EXPECT_EQ(o.cd().shadow_color, 0); }},
        {"life time in mode 0", lines({"object_auto_layer.", "7", "object_life_time.", "500"}),
         [](map_object& o) { o.layer = 2; },
         [](const map_object& o) {
             // The end time is the clock at reading plus 500. The exact comparison holds only
             // while the clock does not move between reading and checking. The layer stays at 2
             // because mode 0 does not take the base layer of 7 for a life time.
             EXPECT_EQ(o.cd().life_time, 500);
             EXPECT_EQ(o.cd().life_end_at, plat::clock_ms() + 500);
             EXPECT_EQ(o.layer, 2);
         }},
        {"negative random range draws 0",
         lines({"object_use_random_alternative_gfx.", "-5", "object_random_size_on_start.", "-9"}),
         nullptr,
         [](const map_object& o) {
             // A negative upper bound gives 0 instead of a negative draw, for the picture choice
             // and the size alike.
             EXPECT_EQ(o.cd().use_random_alternative_gfx, 0);
             EXPECT_EQ(o.cd().random_size_on_start, 0);
         }},
        {"key line without a dot is skipped", lines({"object_hp", "object_attack.", "7"}), nullptr,
         [](const map_object& o) {
             // "object_hp" has no dot, so its key is empty and it takes no value. The next line is
             // then read as a key line, which is why attack gets its 7.
             EXPECT_EQ(o.cd().hp, 0);
             EXPECT_EQ(o.cd().attack, 7);
         }},
        {"text after the dot is ignored", lines({"object_hp.anything", "12"}), nullptr,
         [](const map_object& o) { EXPECT_EQ(o.cd().hp, 12.0f); }},
        {"unknown key's value is read as a key line",
         lines({"object_procedural_new_object_0.", "tree.txt", "object_hp.", "9"}), nullptr,
         [](const map_object& o) { EXPECT_EQ(o.cd().hp, 9.0f); }},
        {"a # line with a dot is not object_type#", lines({"object_type#.png", "png"}), nullptr,
         [](const map_object& o) {
             // The line keeps its ".png" and so is a different key from "object_type#". No picture
             // is loaded, and the record is not marked as defined.
             EXPECT_EQ(o.cd().sprite, 0);
             EXPECT_EQ(o.definition_loaded, 0);
         }},
        {"facing the player", lines({"object_hp.", "1"}), [](map_object&) { g.snapshot.player_direction = dir_left; },
         [](const map_object& o) { EXPECT_EQ(o.cd().direction, dir_left); }},
        {"any key line shows the object", lines({"no key here"}), [](map_object& o) { o.shown = 0; },
         [](const map_object& o) { EXPECT_EQ(o.shown, 1); }},
        {"children counted from 1", lines({"object_child_total.", "3"}),
         [](map_object& o) { o.d().children_created = 4; },
         [](const map_object& o) { EXPECT_EQ(o.cd().children_created, 1); }},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The world has to be cleared before the reset, while the records can still be walked to
        // free their handles. The reset also drops the settings, so configure() follows before
        // anything is placed.
        clear_world();
        reset_engine_state();
        configure();
        map_object& o = place("thing.txt", c.body);
        // Runs after place() and before the read, so it can change what place() set and the reader
        // starts from the prepared values.
        if (c.prepare) c.prepare(o);
        EXPECT_EQ(read_object_definition(define_current), 0);
        c.check(o);
        // The count was reset for this row, so an error logged by an earlier row cannot show up
        // here.
        EXPECT_EQ(g.log.error_count, 0);
    }
}

// Follows the plain path to a defined object: a file name and a type are joined to a picture path,
// the picture is loaded, and its size replaces the 64 x 64 the record was placed with.
TEST_F(DefinitionReader, MainSpriteTakesItsPictureSize) {
    map_object& o = place("tree.txt", lines({"object_file#", "tree", "object_type#", "png"}));
    EXPECT_EQ(read_object_definition(define_current), 0);
    // The path is the graphic path, the file name, a dot and the type. The file field holds this
    // full path after reading, not the bare "tree" from the definition.
    EXPECT_EQ(o.d().file.str(), g.settings.graphic_path + "tree.png");
    EXPECT_EQ(o.d().type.view(), "png");
    EXPECT_TRUE(plat::sprite_valid(o.d().sprite));
    EXPECT_EQ(o.w, 10);
    EXPECT_EQ(o.h, 20);
    // With no shadow offsets in the file they follow the picture's size: 10 / 8 = 1.25 and 20 / 8
    // = 2.5.
    EXPECT_EQ(o.d().shadow_offset_x, 1.25f);
    EXPECT_EQ(o.d().shadow_offset_y, 2.5f);
    EXPECT_EQ(o.d().sprite_loaded, 1);
    EXPECT_EQ(o.definition_loaded, 1);
}

// The 4 x 4 placeholder is stretched to the size the record was placed with, so an object whose
// picture is gone keeps its 30 x 12 area in the world. The record still counts as defined.
TEST_F(DefinitionReader, MissingPictureShowsPlaceholderAtPlacedSize) {
    for (int cache : {0, 1}) {
        SCOPED_TRACE(cache ? "through the cache" : "loaded directly");
        // Both ways of loading have to end in the same sprite size. The second turn places another
        // record beside the first, through the cache this time.
        g.settings.use_virtual_buffer = static_cast<int8_t>(cache);
        g.settings.virtual_buffer_max_objects = 10;
        map_object& o = place("ghost.txt", lines({"object_file#", "ghost", "object_type#", "png"}));
        // Set after place() and before the read, since the placeholder takes whatever size the
        // record has at that moment.
        o.w = 30;
        o.h = 12;
        read_object_definition(define_current);
        EXPECT_TRUE(plat::sprite_valid(o.d().sprite));
        EXPECT_EQ(plat::sprite_width(o.d().sprite), 30);
        EXPECT_EQ(plat::sprite_height(o.d().sprite), 12);
        EXPECT_EQ(o.w, 30);
        EXPECT_EQ(o.h, 12);
        EXPECT_EQ(o.definition_loaded, 1);
        // Without the cache, sprite_loaded stays 0 and tells a placeholder from the real picture,
        // while definition_loaded is 1 in both cases. For the cached way the test leaves the flag
        // open.
        if (!cache) { EXPECT_EQ(o.d().sprite_loaded, 0); }
    }
}

// Sprites are scaled, turned and freed per object. If two records shared one handle, releasing the
// first would take the picture away from the second.
TEST_F(DefinitionReader, CacheGivesEachObjectItsOwnCopy) {
    g.settings.use_virtual_buffer = 1;
    g.settings.virtual_buffer_max_objects = 10;
    const std::string body = lines({"object_file#", "tree", "object_type#", "png"});
    map_object& a = place("tree.txt", body);
    read_object_definition(define_current);
    map_object& b = place("tree.txt", body);
    read_object_definition(define_current);
    // Both records name the same picture, so the second read finds it in the cache and adds no
    // entry.
    EXPECT_EQ(g.world.sprite_cache.size(), 1u);
    EXPECT_NE(a.d().sprite, b.d().sprite);
    // An object served from the cache must still take the picture's size and be marked as defined,
    // like one that loaded it from disk.
    EXPECT_EQ(b.w, 10);
    EXPECT_EQ(b.definition_loaded, 1);
}

TEST_F(DefinitionReader, FullScreenOnlyForValueOne) {
    // Only 1 turns full screen on, and then the record and its sprite both take the 64 x 48 of the
    // internal screen. With 2 or 0 they keep the picture's 10 x 20, so the value is not a plain
    // "not zero" flag.
    struct { const char* value; int full_screen, w, h; } cases[] = {
        {"2", 0, 10, 20}, {"1", 1, 64, 48}, {"0", 0, 10, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        map_object& o = place("title.txt", tree_picture() + lines({"object_full_screen.", c.value}));
        read_object_definition(define_current);
        EXPECT_EQ(o.full_screen, c.full_screen);
        EXPECT_EQ(o.w, c.w);
        EXPECT_EQ(o.h, c.h);
        EXPECT_EQ(plat::sprite_width(o.d().sprite), c.w);
        EXPECT_EQ(plat::sprite_height(o.d().sprite), c.h);
    }
}

// The turn is applied when the key is read, so key order matters. With the angle key before the
// picture keys there is no sprite yet: the 90 is stored but the sprite loaded afterwards stays at
// angle 0.
TEST_F(DefinitionReader, RandomAngleTurnsOnlyALoadedSprite) {
    map_object& before = place("a.txt", lines({"object_use_random_angle.", "90"}) + tree_picture());
    read_object_definition(define_current);
    EXPECT_EQ(before.d().use_random_angle, 90);
    EXPECT_EQ(plat::sprite_angle(before.d().sprite), 0);
    // The drawn angle is not known in advance, so five seeds are tried and only its range and form
    // are checked.
    for (int seed = 1; seed <= 5; ++seed) {
        random_seed(static_cast<uint64_t>(seed));
        map_object& after = place("b.txt", tree_picture() + lines({"object_use_random_angle.", "90"}));
        read_object_definition(define_current);
        const float angle = plat::sprite_angle(after.d().sprite);
        EXPECT_GE(angle, 0);
        EXPECT_LE(angle, 90);
        // The draw is a whole number of degrees, so floor() must not change it.
        EXPECT_EQ(angle, std::floor(angle));
    }
}

// The key gives the upper bound of a draw in percent, and the drawn value replaces it in the
// field. A draw of 150 makes the 10 x 20 sprite 15 x 30, while the record's own width stays 10.
TEST_F(DefinitionReader, RandomSizeScalesTheSpriteOnly) {
    map_object& o = place("a.txt", tree_picture() + lines({"object_random_size_on_start.", "200"}));
    read_object_definition(define_current);
    const float r = o.d().random_size_on_start;
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 200);
    EXPECT_EQ(o.w, 10);
    // For a draw of 0 the formula would give a size of 0 x 0, so the sprite's size is checked for
    // other draws only.
    if (r != 0) {
        EXPECT_EQ(plat::sprite_width(o.d().sprite), round_even(10 * r / 100));
        EXPECT_EQ(plat::sprite_height(o.d().sprite), round_even(20 * r / 100));
    }
}

// The bars are scaled to the configured size only if the object has hit points and both pictures
// were loaded. 30.4 and 4.5 then round to 30 x 4, the half going to the even side. Otherwise the
// bar keeps its own 8 x 2.
TEST_F(DefinitionReader, HealthBarIsSizedOnceForLivingObjects) {
    struct { const char* name; std::string extra; int bar_w, bar_h, loaded; float bar_hp; } cases[] = {
        {"with hit points", lines({"object_hp.", "12"}), 30, 4, 1, 12},
        {"without hit points", "", 8, 2, 1, 0},
        {"background missing", lines({"object_hp.", "12", "object_health_bar_back_path.", "nothing.png"}),
         8, 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bars = lines({"object_health_bar_path.", " bar.png ", "object_health_bar_back_path.",
                                        "barback.png", "object_health_bar_size_w.", "30.4",
                                        "object_health_bar_size_h.", "4.5"});
        // The extra lines come last on purpose: in the third case a second
        // object_health_bar_back_path replaces "barback.png" with a picture that does not exist.
        map_object& o = place("bat.txt", bars + c.extra);
        read_object_definition(define_current);
        EXPECT_EQ(o.d().health_bar_loaded, c.loaded);
        // The path was written as " bar.png ", so the field shows that spaces around it are
        // dropped.
        EXPECT_EQ(o.d().health_bar_path.view(), "bar.png");
        EXPECT_EQ(plat::sprite_width(o.d().health_bar_sprite), c.bar_w);
        EXPECT_EQ(plat::sprite_height(o.d().health_bar_sprite), c.bar_h);
        // In the failed case there is no background sprite to measure, so its width is checked
        // only when the bars count as loaded.
        if (c.loaded) { EXPECT_EQ(plat::sprite_width(o.d().health_bar_back_sprite), c.bar_w); }
        // The bar's own copy of the hit points is taken together with the sizing. In the third
        // case the object has 12 hit points, but the bar still holds 0.
        EXPECT_EQ(o.d().health_bar_hp, c.bar_hp);
        EXPECT_EQ(o.d().health_bar_hp_max, c.bar_hp);
    }
}

// Both extra pictures lie in the graphic folder. The price tag also records its picture's size,
// and the price tag field holds the full path after reading. The blank before "danger.png" does
// not stop it from loading.
TEST_F(DefinitionReader, PriceTagAndDangerMarker) {
    map_object& o =
        place("crate.txt", lines({"object_use_price_tag.", "tag.png", "object_danger_gfx_path.", " danger.png"}));
    read_object_definition(define_current);
    EXPECT_EQ(o.d().price_tag_loaded, 1);
    EXPECT_EQ(o.d().use_price_tag.str(), g.settings.graphic_path + "tag.png");
    EXPECT_EQ(o.d().price_tag_w, 6);
    EXPECT_EQ(o.d().price_tag_h, 3);
    EXPECT_EQ(o.d().danger_loaded, 1);
    EXPECT_TRUE(plat::sprite_valid(o.d().danger_sprite));

    // Unlike the main sprite, a missing tag or marker gets no placeholder: the loaded flags stay
    // 0, and so does the marker's handle.
    map_object& missing =
        place("crate2.txt", lines({"object_use_price_tag.", "none.png", "object_danger_gfx_path.", "none.png"}));
    read_object_definition(define_current);
    EXPECT_EQ(missing.d().price_tag_loaded, 0);
    EXPECT_EQ(missing.d().danger_loaded, 0);
    EXPECT_EQ(missing.d().danger_sprite, 0);
}

// For this internal name the value of continue_available decides, not the file's object_is_active,
// which says 0 in each case. A value of 1 does not activate the object either, so this is no
// simple yes or no flag.
TEST_F(DefinitionReader, ContinueGameObjectIsActiveWhenAGameCanContinue) {
    struct { int continue_available, active; } cases[] = {{9, 1}, {0, 0}, {1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.continue_available);
        g.run.continue_available = static_cast<uint8_t>(c.continue_available);
        map_object& o =
            place("continue.txt", lines({"object_internal_name.", "#CONTINUEGAME", "object_is_active.", "0"}));
        read_object_definition(define_current);
        EXPECT_EQ(o.is_active, c.active);
    }
}

// Return value 1 means the record was already defined and was left alone. An unreadable file
// returns 0 just like a good one, so a caller has to look at definition_loaded to tell those two
// apart.
TEST_F(DefinitionReader, ModeZeroLeavesDefinedAndUnreadableRecordsAlone) {
    map_object& defined = place("a.txt", lines({"object_hp.", "12"}));
    // Set by hand without a read. Had the reader opened the file, hp would be 12 instead of 0.
    defined.definition_loaded = 1;
    EXPECT_EQ(read_object_definition(define_current), 1);
    EXPECT_EQ(defined.d().hp, 0);

    // Added without place(), so no file is written for it. Position, size and the hidden state
    // must come through unchanged, although a single line in a readable file would have made the
    // object visible.
    map_object& missing = g.world.objects.add_after_current();
    missing.source = g.settings.graphic_path + "nothing.txt";
    missing.x = 40;
    missing.w = 64;
    missing.shown = 0;
    EXPECT_EQ(read_object_definition(define_current), 0);
    EXPECT_EQ(missing.definition_loaded, 0);
    EXPECT_EQ(missing.x, 40);
    EXPECT_EQ(missing.w, 64);
    EXPECT_EQ(missing.shown, 0);
    // A missing definition is not an engine error, so it does not raise the error count.
    EXPECT_EQ(g.log.error_count, 0);
}

// A file that did not open is not looked for again on every pass, even once it exists.
TEST_F(DefinitionReader, MissingDefinitionIsRememberedForTheWorld) {
    map_object& o = g.world.objects.add_after_current();
    o.source = g.settings.graphic_path + "later.txt";
    EXPECT_EQ(read_object_definition(define_current), 0);
    EXPECT_EQ(o.definition_missing, 1);
    // The file now exists and is readable. hp stays 0 because definition_missing on the record
    // keeps the second read from opening it.
    dir.write("gfx/later.txt", lines({"object_hp.", "12"}));
    EXPECT_EQ(read_object_definition(define_current), 0);
    EXPECT_EQ(o.d().hp, 0);
    EXPECT_EQ(o.definition_loaded, 0);
}

// Each of the three modes takes its file name from a different place: two fields of the current
// record and the player's weapon in the snapshot. With the file missing, each returns -1 and
// leaves the list as it was, with the parent still current.
TEST_F(DefinitionReader, CreationModesWithMissingFileCreateNothing) {
    map_object& parent = place("parent.txt", "");
    parent.d().alternative_gfx_ai = "nothing.txt";
    parent.d().child_source = "nothing.txt";
    g.snapshot.player_weapon_definition = "nothing.txt";
    for (int mode : {define_alternative, define_child, define_weapon_shot}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(read_object_definition(mode), -1);
        EXPECT_EQ(g.world.objects.size(), 1u);
        EXPECT_EQ(g.world.objects.current(), &parent);
    }
    // No record was added, so there is nothing to sort in and the request must stay off.
    EXPECT_FALSE(g.world.resort_objects);
}

// Mode 1 creates a second record from the file named by the current one. The new record goes to
// the end of the list, becomes the current one and takes over the parent's position, and a sort is
// requested because it was only appended.
TEST_F(DefinitionReader, AlternativeTakesTheParentsPlace) {
    dir.write("gfx/open.txt", lines({"object_auto_layer.", "7", "object_life_time.", "1000"}));
    map_object& parent = place("egg.txt", "");
    parent.x = 100;
    parent.y = 200;
    parent.layer = 3;
    parent.d().alternative_gfx_ai = "open.txt";
    EXPECT_EQ(read_object_definition(define_alternative), 0);
    // An assertion, because the checks below look at the current record as the new one and would
    // mean nothing if none had been added.
    ASSERT_EQ(g.world.objects.size(), 2u);
    const map_object& created = *g.world.objects.current();
    EXPECT_NE(&created, &parent);
    EXPECT_EQ(&g.world.objects.items().back(), &created);
    EXPECT_EQ(created.source.str(), g.settings.graphic_path + "open.txt");
    EXPECT_EQ(created.x, 100);
    EXPECT_EQ(created.y, 200);
    EXPECT_EQ(created.cd().auto_layer, 7);
    EXPECT_EQ(created.layer, 7);  // a life time in mode 1 takes the base layer
    EXPECT_TRUE(g.world.resort_objects);
}

// The offset is added to the parent's position when the child is created and never again, since a
// child that left the view is defined anew from the same file.
TEST_F(DefinitionReader, ChildMovesByItsSpawnOffsetOnce) {
    dir.write("gfx/spark.txt", lines({"object_spawn_offset_x.", "2.5", "object_spawn_offset_y.", "-3.5"}));
    map_object& parent = place("nest.txt", "");
    parent.x = 100;
    parent.y = 200;
    parent.layer = 4;
    parent.d().child_source = "spark.txt";
    EXPECT_EQ(read_object_definition(define_child), 0);
    map_object& child = *g.world.objects.current();
    EXPECT_EQ(child.x, 102);  // 102.5 rounds to even
    EXPECT_EQ(child.y, 196);  // 196.5 too
    // The file gives no layer, so the child takes the parent's 4, both as its layer and as its
    // base layer.
    EXPECT_EQ(child.layer, 4);
    EXPECT_EQ(child.d().auto_layer, 4);
    EXPECT_TRUE(g.world.resort_objects);
    // Released and defined again when it comes back into view: it stays where it is.
    release(child);
    // Adding the offset a second time would move the child from x 102 to 104.5, rounded to 104,
    // and so on with each return into view.
    EXPECT_EQ(read_object_definition(define_current), 0);
    EXPECT_EQ(child.x, 102);
    EXPECT_EQ(child.y, 196);
}

TEST_F(DefinitionReader, WeaponShotStartsAtThePlayer) {
    dir.write("gfx/weapons/arrow.txt", lines({"object_hp.", "1"}));
    // The wall is the current record when the shot is made. Its position of 500, 500 and layer 9
    // are far from the player's values, so anything taken from it by mistake would show.
    map_object& wall = place("weapons/wall.txt", "");
    wall.x = 500;
    wall.y = 500;
    wall.layer = 9;
    g.snapshot.player_weapon_definition = "arrow.txt";
    g.snapshot.player_pos_x = 10.5f;
    g.snapshot.player_pos_y = 21.5f;
    g.snapshot.player_layer = 4;
    EXPECT_EQ(read_object_definition(define_weapon_shot), 0);
    const map_object& shot = *g.world.objects.current();
    // The weapon is named by its file alone, and the reader adds the "weapons/" folder below the
    // graphic path.
    EXPECT_EQ(shot.source.str(), g.settings.graphic_path + "weapons/arrow.txt");
    EXPECT_EQ(shot.cd().hp, 1);
    // Rounded halves go to the even side: 10.5 becomes 10 and 21.5 becomes 22.
    EXPECT_EQ(shot.x, 10);
    EXPECT_EQ(shot.y, 22);
    EXPECT_EQ(shot.layer, 4);
    EXPECT_EQ(shot.spawned, 1);
    // A shot also sets the time until which the next one is held back, 250 ms from now. Exact
    // equality relies on the clock standing still since the read.
    EXPECT_EQ(g.snapshot.shot_delay_until, plat::clock_ms() + 250);
    // Unlike an alternative or a child, a shot does not ask for the objects to be sorted.
    EXPECT_FALSE(g.world.resort_objects);
}

// The map position is the player's place on the screen minus the world's offset: 50 - 10.5 = 39.5,
// rounded to 40, and 60 - (-4) = 64. The test names no definition file for the item, yet a record
// is added and 0 is returned.
TEST_F(DefinitionReader, DroppedItemLandsAtThePlayersMapPosition) {
    place("floor.txt", "");
    g.snapshot.player_screen_x = 50;
    g.snapshot.player_screen_y = 60;
    g.world.offset_x = 10.5f;
    g.world.offset_y = -4;
    g.snapshot.player_layer = 6;
    EXPECT_EQ(read_object_definition(define_inventory_drop), 0);
    ASSERT_EQ(g.world.objects.size(), 2u);
    const map_object& item = *g.world.objects.current();
    EXPECT_EQ(item.x, 40);  // 39.5 rounds to even
    EXPECT_EQ(item.y, 64);
    EXPECT_EQ(item.layer, 6);
    EXPECT_EQ(item.spawned, 1);
}

TEST_F(DefinitionReader, SoundsLoadAndMissingOnesAreLogged) {
    // field is a pointer to a member, so one loop can check a different sound of the record for
    // each key. logged says whether a missing file also counts as an engine error.
    struct sound_case {
        const char* key;
        plat::sound object_details::*field;
        bool logged;
    } cases[] = {
        {"object_create_child_sound", &object_details::create_child_sound, true},
        {"object_sound_on_move_path", &object_details::sound_on_move_path, true},
        {"object_sound_on_remove_path", &object_details::sound_on_remove_path, true},
        {"object_sound_on_rotate_path", &object_details::sound_on_rotate_path, true},
        {"object_sound_path", &object_details::sound_path, false},
        {"object_sound_on_random_path", &object_details::sound_on_random_path, false},
        {"object_sound_on_create_path", &object_details::sound_on_create_path, false},
        {"object_sound_on_collision_path", &object_details::sound_on_collision_path, false},
    };
    for (const sound_case& c : cases) {
        SCOPED_TRACE(c.key);
        // log_lines() counts the whole file, so the log has to go before each case, together with
        // the error count. Otherwise the lines of earlier keys would be added to this one.
        std::filesystem::remove(g.log.log_path);
        g.log.error_count = 0;
        g.diagnostics.printed.clear();  // each case names the missing file anew
        map_object& found = place("a.txt", lines({std::string(c.key) + ".", "hit.wav"}));
        read_object_definition(define_current);
        EXPECT_TRUE(plat::sound_valid(found.cd().*c.field));
        EXPECT_EQ(g.log.error_count, 0);

        map_object& missing = place("b.txt", lines({std::string(c.key) + ".", "gone.wav"}));
        read_object_definition(define_current);
        EXPECT_EQ(missing.cd().*c.field, 0);
        EXPECT_EQ(g.log.error_count, c.logged ? 1 : 0);
        // Every missing sound is named at the definition's line; the logged keys add the
        // eleven lines of an engine log entry.
        EXPECT_EQ(log_lines(), c.logged ? 12 : 1);
        if (c.logged) {
            // The log entry has to name the definition file of the object, so the record that
            // asked for the missing sound can be found.
            EXPECT_NE(test_support::read_file(g.log.log_path).find("MAP OBJECT   : " + missing.source.str()),
                      std::string::npos);
        }

        // The count is compared with the value left by the missing sound before it: it must not go
        // up. A value of only spaces counts as no sound, not as a file that could not be found.
        map_object& blank = place("c.txt", lines({std::string(c.key) + ".", "   "}));
        read_object_definition(define_current);
        EXPECT_EQ(blank.cd().*c.field, 0);
        EXPECT_EQ(g.log.error_count, c.logged ? 1 : 0);  // a blank value loads nothing
    }
}

// has_collision_sound is 1 although the handle is 0, so the flag alone does not prove that there
// is a sound to play.
TEST_F(DefinitionReader, CollisionSoundIsMarkedEvenWhenMissing) {
    map_object& o = place("a.txt", lines({"object_sound_on_collision_path.", "gone.wav"}));
    read_object_definition(define_current);
    EXPECT_EQ(o.d().sound_on_collision_path, 0);
    EXPECT_EQ(o.d().has_collision_sound, 1);
}

TEST_F(DefinitionReader, AnimatedDefinitionLoadsItsFrames) {
    // The player faces up, yet the animated object ends with no direction. An object without
    // animation takes the player's direction, as the "facing the player" row of KeyActions shows.
    g.snapshot.player_direction = dir_up;
    map_object& o =
        place("bat.txt", lines({"object_internal_name.", "#BAT", "object_is_anim.", "1"}) + tree_picture());
    read_object_definition(define_current);
    EXPECT_EQ(o.d().has_frames_left, 1);
    // The index of the last frame, not the number of frames: 0.png to 2.png give 2. The interval
    // of 333 equals 1000 / 3 without the remainder, three being the number of frames on disk.
    EXPECT_EQ(o.d().last_frame_left, 2);
    EXPECT_EQ(o.d().frame_interval, 333);
    EXPECT_EQ(o.d().direction, dir_none);
}

// Applying a definition again (after a release that forgot nothing, or without one) gives the same
// record, and every handle it loaded the first time is either freed or held again.
TEST_F(DefinitionReader, ApplyingAgainGivesTheSameRecordWithoutLeaks) {
    // Uses many of the keys that load something, but none that draws a random angle, size or
    // picture, since a new draw would make the second result differ for a good reason.
    const std::string body = lines({
        "object_file#", "tree", "object_type#", "png", "object_internal_name.", "#BAT", "object_is_anim.", "1",
        "object_hp.", "12", "object_health_bar_path.", "bar.png", "object_health_bar_back_path.", "barback.png",
        "object_health_bar_size_w.", "30", "object_health_bar_size_h.", "4", "object_use_price_tag.", "tag.png",
        "object_danger_gfx_path.", "danger.png", "object_sound_path.", "hit.wav",
        "object_sound_on_create_path.", "hit.wav", "object_sound_on_collision_path.", "hit.wav",
        "object_create_child_sound.", "hit.wav",
        "object_NPC_show_text_on_collision.", "1", "object_NPC_internal_name.", "BAT", "object_NPC_text_path.", "t",
        "object_transparency.", "55", "object_use_ai.", "#AI_RANDOM_MOVE", "object_life_time.", "0",
    });
    map_object& o = place("bat.txt", body);
    read_object_definition(define_current);

    // Handles are kept apart from the other fields because a second read may give them new
    // numbers. Frames 0 and 2 stand for the whole set.
    auto handles = [](const map_object& r) {
        return std::vector<int32_t>{r.cd().sprite, r.cd().health_bar_sprite, r.cd().health_bar_back_sprite, r.cd().price_tag_sprite,
                                    r.cd().danger_sprite, r.cd().frames_left[0], r.cd().frames_left[2]};
    };
    auto sounds = [](const map_object& r) {
        return std::vector<int32_t>{r.cd().sound_path, r.cd().sound_on_create_path, r.cd().sound_on_collision_path,
                                    r.cd().create_child_sound};
    };
    // Writes everything that must stay equal into one text, so a single comparison covers it and a
    // failure shows both states. The small integer fields are cast to int because a stream would
    // print them as characters.
    auto fields = [](const map_object& r) {
        std::ostringstream s;
        s << r.w << ' ' << r.h << ' ' << r.cd().file.view() << ' ' << r.cd().type.view() << ' ' << int(r.cd().sprite_loaded) << ' '
          << r.cd().hp << ' ' << r.cd().hp_max << ' ' << int(r.cd().health_bar_loaded) << ' ' << r.cd().health_bar_hp << ' '
          << plat::sprite_width(r.cd().health_bar_sprite) << ' ' << plat::sprite_width(r.cd().health_bar_back_sprite) << ' '
          << r.cd().price_tag_w << ' ' << r.cd().price_tag_h << ' ' << int(r.cd().danger_loaded) << ' ' << r.cd().intensity << ' '
          << r.cd().internal_name.view() << ' ' << r.cd().npc_text_path.view() << ' ' << r.x << ' ' << r.y << ' '
          << int(r.layer)
          << ' ' << int(r.cd().has_frames_left) << ' ' << int(r.cd().last_frame_left) << ' ' << r.cd().frame_interval << ' '
          << int(r.cd().ai_kind) << ' ' << int(r.cd().has_collision_sound) << ' ' << int(r.is_active) << ' '
          << int(r.definition_loaded) << ' ' << plat::sprite_width(r.cd().sprite) << ' '
          << plat::sprite_angle(r.cd().frames_left[1]);
        return s.str();
    };
    const std::string first = fields(o);
    const std::vector<int32_t> first_sprites = handles(o), first_sounds = sounds(o);
    // Taken after the first read, so the counts include all that one definition holds. Each later
    // read has to come back to the same totals.
    const int sprites_live = live_sprites(), sounds_live = live_sounds();
    // Asserted, because the later checks accept an old handle that is no longer valid. One that
    // was never valid would pass them without proving anything.
    for (int32_t h : first_sprites) ASSERT_TRUE(plat::sprite_valid(h));
    for (int32_t h : first_sounds) ASSERT_TRUE(plat::sound_valid(h));

    // A second round catches what one repeat may hide, such as a handle lost with each read or a
    // value that builds on the one before.
    for (int round = 0; round < 2; ++round) {
        o.definition_loaded = 0;  // as if the world pass found it again, without releasing anything
        EXPECT_EQ(read_object_definition(define_current), 0);
        EXPECT_EQ(fields(o), first);
        EXPECT_EQ(live_sprites(), sprites_live);
        EXPECT_EQ(live_sounds(), sounds_live);
        const std::vector<int32_t> now_sprites = handles(o), now_sounds = sounds(o);
        for (int32_t h : now_sprites) EXPECT_TRUE(plat::sprite_valid(h));
        for (int32_t h : now_sounds) EXPECT_TRUE(plat::sound_valid(h));
        // An old handle is gone, or its number was handed out again to this record.
        auto held = [](const auto& handles, int32_t h) {
            // Takes the container by reference, so it works for the vectors and for the frame
            // array. Passed by value, the array would become a pointer and lose its length.
            return std::find(std::begin(handles), std::end(handles), h) != std::end(handles);
        };
        // handles() lists only frames 0 and 2, so the whole frame array is searched as well: an
        // old number may now belong to frame 1.
        for (int32_t h : first_sprites)
            EXPECT_TRUE(!plat::sprite_valid(h) || held(now_sprites, h) || held(o.d().frames_left, h)) << h;
        for (int32_t h : first_sounds) EXPECT_TRUE(!plat::sound_valid(h) || held(now_sounds, h)) << h;
    }
}

// What a file composes (the picture path, the NPC text path) is composed from that file alone, so
// an object defined again does not build on the earlier result.
TEST_F(DefinitionReader, ApplyingAgainDoesNotComposePathsTwice) {
    // Each case leaves out or reorders a part the path is built from, so a leftover of the first
    // read could slip into the second. For the NPC text, building on the old result would repeat
    // "data/npc/town.worldmap.SMITH." in the path.
    struct { const char* name; std::string body; } cases[] = {
        {"type before file", lines({"object_type#", "png", "object_file#", "tree"})},
        {"type without file", lines({"object_type#", "png"})},
        {"npc text without a path",
         lines({"object_NPC_internal_name.", "SMITH", "object_NPC_show_text_on_collision.", "1"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        map_object& o = place("a.txt", c.body);
        read_object_definition(define_current);
        // The results of the first read serve as the expected values. The test asks only that the
        // second read gives the same, not what the paths look like.
        const std::string file = o.d().file.str(), npc = o.d().npc_text_path.str();
        const int w = plat::sprite_width(o.d().sprite);
        o.definition_loaded = 0;
        read_object_definition(define_current);
        EXPECT_EQ(o.d().file.str(), file);
        EXPECT_EQ(o.d().npc_text_path.str(), npc);
        EXPECT_EQ(plat::sprite_width(o.d().sprite), w);
    }
}

// Randomly damaged copies of a real definition: nothing crashes, mode 0 leaves the record either
// undefined or with a picture, and mode 2 adds one record or none.
TEST_F(DefinitionReader, RobustAgainstMutatedFiles) {
    // Mixes keys that load pictures and sounds, draw random numbers, change the layer or set
    // times, so damage can hit many of the reader's paths.
    const std::string original = lines({
        "object_file#", "tree", "object_type#", "png", "object_internal_name.", "#BAT", "object_is_anim.", "1",
        "object_hp.", "12", "object_attack.", "$1f", "object_transparency.", "20.5", "object_move_x.", "1.5",
        "object_health_bar_path.", "bar.png", "object_health_bar_back_path.", "barback.png",
        "object_health_bar_size_w.", "30", "object_health_bar_size_h.", "4", "object_use_price_tag.", "tag.png",
        "object_danger_gfx_path.", "danger.png", "object_sound_path.", "hit.wav",
        "object_create_child_sound.", "hit.wav", "object_random_size_on_start.", "150",
        "object_use_random_angle.", "45", "object_full_screen.", "0", "object_use_random_alternative_gfx.", "3",
        "object_loot_chance.", "1", "object_loot3_ai42.", "coin.txt", "object_spawn_offset_x.", "4",
        "object_life_time.", "900", "object_is_active.", "1", "object_use_ai.", "#AI_RANDOM_MOVE",
        "object_NPC_show_text_on_collision.", "1", "object_NPC_text_path.", "hello", "object_force_own_layer.", "3",
    });
    // A fixed seed lets a failing iteration be repeated. The distribution is left to the standard
    // library, so another library may produce other damage from the same seed.
    std::mt19937 rng(20240601);
    // Gives an index from 0 to n - 1. For n = 0 it returns 0, since n - 1 would wrap around to the
    // largest size_t. That 0 is no valid index, so callers that go on to index must rule out an
    // empty range themselves.
    auto pick = [&](size_t n) { return n == 0 ? size_t(0) : std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    // Cuts at "\n" only, so each part of the original keeps its "\r", and join() restores the line
    // ends as they were.
    auto split = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    auto join = [](const std::vector<std::string>& parts) {
        std::string out;
        for (const std::string& p : parts) out += p + "\n";
        return out;
    };
    auto mutate = [&](std::string text) {
        const int kind = static_cast<int>(pick(6));
        if (kind == 0) {  // byte flips
            // Changes up to 8 bytes. The test for an empty text matters because an earlier
            // truncation may have left nothing to index.
            for (size_t n = 1 + pick(8); n > 0 && !text.empty(); --n)
                text[pick(text.size())] = static_cast<char>(pick(256));
        } else if (kind == 1) {  // truncation
            // The + 1 lets the new length be anything from 0 to the full size, so the empty file
            // and the unchanged one can both occur.
            text.resize(pick(text.size() + 1));
        } else if (kind == 2) {  // a line repeated
            std::vector<std::string> parts = split(text);
            if (parts.empty()) parts.push_back("");
            const size_t at = pick(parts.size());
            parts.insert(parts.begin() + static_cast<long>(at), 1 + pick(5), parts[at]);
            text = join(parts);
        } else if (kind == 3) {  // a huge line
            std::vector<std::string> parts = split(text);
            if (parts.empty()) parts.push_back("");
            // One character repeated 100000 to 199999 times. The six to choose from include the
            // ones that matter to the reader: a digit, ".", "#", a tab and a space. The new line
            // has no "\r", so the file gets mixed line ends.
            parts[pick(parts.size())] = std::string(100000 + pick(100000), "x9.#\t "[pick(6)]);
            text = join(parts);
        } else if (kind == 4) {  // binary junk
            std::string junk;
            // Any byte value may appear, including 0 and line breaks, so the junk can also split a
            // line or shift keys and values against each other.
            for (size_t n = 1 + pick(64); n > 0; --n) junk += static_cast<char>(pick(256));
            text.insert(pick(text.size() + 1), junk);
        } else {  // numbers beyond 64 bits and beyond float range
            // Covers decimal, hexadecimal and binary numbers wider than 64 bits, floats beyond the
            // range of a double, and the words for NaN and infinity.
            static const std::string numbers[] = {
                "99999999999999999999999999999", "-18446744073709551616", "1e400", "-1e400",
                "$FFFFFFFFFFFFFFFFFFFF", "%1" + std::string(70, '1'), "nan", "+Infinity"};
            std::vector<std::string> parts = split(text);
            while (parts.size() < 2) parts.push_back("");
            // Picks odd indexes, which hold the values as long as keys and values still alternate.
            // The index stays in range: 5 parts give pick(2), so 1 or 3. The loop above it
            // provides at least the two parts this needs.
            for (size_t n = 1 + pick(6); n > 0; --n) parts[1 + 2 * pick(parts.size() / 2)] = numbers[pick(8)];
            text = join(parts);
        }
        return text;
    };

    for (int iteration = 0; iteration < 300; ++iteration) {
        SCOPED_TRACE(iteration);
        // Each iteration starts again from the intact text, so the damage is one to three changes
        // and does not build up over the run.
        std::string text = original;
        for (size_t n = 1 + pick(3); n > 0; --n) text = mutate(text);

        map_object& o = place("fuzz.txt", text);
        EXPECT_EQ(read_object_definition(define_current), 0);
        // Whatever the file holds, a record marked as defined must have a valid sprite, the
        // placeholder if need be, so that it can be drawn.
        EXPECT_TRUE(o.definition_loaded == 0 || plat::sprite_valid(o.d().sprite));
        // Points the record at its own damaged file, so the same text is also read in child mode.
        // It is set after the first read so that nothing in that file can replace it.
        o.d().child_source = "fuzz.txt";
        const size_t before = g.world.objects.size();
        const int result = read_object_definition(define_child);
        // The difference is unsigned: if the list had shrunk, the result would be a huge number
        // and fail the next check.
        const size_t added = g.world.objects.size() - before;
        EXPECT_TRUE(added == 0 || added == 1);
        // -1 and an unchanged list have to go together, in both directions, so a caller can rely
        // on the return value before it uses the current record.
        EXPECT_EQ(result == -1, added == 0);
        if (added == 1) {
            const map_object& child = *g.world.objects.current();
            EXPECT_TRUE(child.definition_loaded == 0 || plat::sprite_valid(child.cd().sprite));
        }
        // Frees the sprites and sounds of this round. Without it, 300 rounds would pile up records
        // and handles.
        clear_world();
    }
}
