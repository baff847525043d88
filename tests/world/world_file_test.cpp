// World map files: the world list, the reader's head and body rules, the snapshot choice, the
// writer's exact layout, the round trip, unloading, and the reader's robustness against damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"
#include "world/world_file.h"

using namespace velmoor;
using test_support::read_file;
using test_support::split_crlf;
using test_support::wav_bytes;

namespace {

// Indexes the linked list for the checks. The pointers refer to the live records, so they must be
// used before unload_world empties the list; the tables therefore call it inside their check
// functions.
std::vector<const map_object*> records() {
    std::vector<const map_object*> out;
    for (const map_object& o : g.world.objects.items()) out.push_back(&o);
    return out;
}

// Engine state with the folders of a temporary data tree; reading and writing need no backend.
class WorldFileBase : public test_support::engine_fixture {
protected:
    // With no options the fixture runs without a backend, which is enough for parsing and writing
    // text. WorldFileResources passes its own options because its tests need real sprite and sound
    // handles.
    WorldFileBase(test_support::engine_options options = {.backend = false}) : engine_fixture(options) {}

    // Puts the engine into a known state between the cases of one test. The reset has to come
    // first, since the folder settings and the screen size live in the same state and are filled
    // in after it. 320 by 200 is a marker: a case that expects 320 or 200 proves that the file did
    // not change that size.
    void prepare() {
        reset_engine_state();
        g.settings.world_source = dir.dir() + "worlds/";
        g.settings.engine_snap_shot = dir.dir() + "snap/";
        g.settings.graphic_path = "data/gfx/";
        g.settings.soundpath = dir.dir() + "sound/";
        g.run.engine_internal_screen_w = 320;
        g.run.engine_internal_screen_h = 200;
    }
    // The three folders must exist before a test writes into them. The writer does not create a
    // missing folder, as UnwritableFolderReportsFailure shows, so without "snap" the writer tests
    // would fail for the wrong reason.
    void SetUp() override {
        engine_fixture::SetUp();
        for (const char* sub : {"worlds", "snap", "sound"}) std::filesystem::create_directories(dir.path() / sub);
        prepare();
    }
    // The reader takes a bare name and looks for it under world_source, so the text has to land in
    // "worlds/" first. The writer, by contrast, is given a full path.
    void read_text(const std::string& text, const std::string& name = "t.worldmap") {
        dir.write("worlds/" + name, text);
        read_world_file(name);
    }
    // Each new record goes behind the current one and becomes current itself, so calls in a row
    // append in order. The layer is narrowed to a signed byte as in the record. The returned
    // reference lets a test set further fields such as do_not_save or full_screen.
    map_object& add(std::string_view source, int64_t x, int64_t y, int layer, float w, float h) {
        map_object& o = g.world.objects.add_after_current();
        o.source = source;
        o.x = x;
        o.y = y;
        o.layer = static_cast<int8_t>(layer);
        o.w = w;
        o.h = h;
        return o;
    }
};

// Tests that need sprites and sounds run on the headless backend.
class WorldFileResources : public WorldFileBase {
protected:
    // Naming the options here replaces the base default of no backend; the screen size of 0 by 0
    // is passed along with them.
    WorldFileResources() : WorldFileBase({.screen_w = 0, .screen_h = 0}) {}
    // The base call creates the folder "sound" that the first file goes into. town.wav serves the
    // song tests and tile.png is the picture that the unloading test copies its sprites from.
    void SetUp() override {
        WorldFileBase::SetUp();
        dir.write("sound/town.wav", wav_bytes(100));
        test_support::write_picture(dir / "tile.png", 4, 4, {200, 200, 200}, 200);
    }
};

using WorldFileList = WorldFileBase;
using WorldFileRead = WorldFileBase;
using WorldFileWrite = WorldFileBase;

}  // namespace

// ----- world list -----

TEST_F(WorldFileList, TakesMatchingFilesAndAMatchingFolderSwitchesDebugOn) {
    // One folder layout and the list it must give. remove_source deletes the world folder
    // altogether, which has to behave like an empty folder and not fail.
    struct list_case {
        const char* name;
        std::vector<std::string> files, folders;
        bool remove_source;
        std::vector<std::string> expected;
        int8_t debug;
    };
    // The pattern must match the whole name, so "a.worldmap.bak" is left out. The first case
    // writes b before a and expects a first, which pins the list to name order. A folder whose
    // name matches is not listed, yet it still sets show_debug to 1.
    const list_case cases[] = {
        {"files only", {"b.worldmap", "a.worldmap", "notes.txt", "a.worldmap.bak"}, {}, false,
         {"a.worldmap", "b.worldmap"}, 0},
        {"matching folder", {"a.worldmap"}, {"old.worldmap"}, false, {"a.worldmap"}, 1},
        {"folder that does not match", {"a.worldmap"}, {"maps"}, false, {"a.worldmap"}, 0},
        {"only a matching folder", {}, {"x.worldmap"}, false, {}, 1},
        {"empty folder", {}, {}, false, {}, 0},
        {"missing folder", {}, {}, true, {}, 0},
    };
    for (const list_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary tree lives through the whole test, so files and folders of the case before
        // would otherwise be found again.
        std::filesystem::remove_all(dir.path() / "worlds");
        if (!c.remove_source) std::filesystem::create_directories(dir.path() / "worlds");
        for (const std::string& f : c.files) dir.write("worlds/" + f, "WORLD_START:\n");
        for (const std::string& f : c.folders) std::filesystem::create_directories(dir.path() / "worlds" / f);
        prepare();
        g.settings.world_map = "*.worldmap";
        // A leftover entry shows that build_world_list starts from an empty list: "stale.worldmap"
        // matches the pattern but is not on disk, and no case expects it.
        g.run.world_list.push_back({"stale.worldmap", 1});
        build_world_list();
        std::vector<std::string> names;
        for (const world_list_entry& e : g.run.world_list) {
            names.push_back(e.file_name);
            EXPECT_EQ(e.listed, 1);
        }
        EXPECT_EQ(names, c.expected);
        // The position is -1 for an empty list and 0, the first entry, for any other. Code that
        // uses world_list_current as an index has to handle the -1.
        EXPECT_EQ(g.run.world_list_current, c.expected.empty() ? -1 : 0);
        EXPECT_EQ(g.run.show_debug, c.debug);
    }
}

// ----- reader -----

TEST_F(WorldFileRead, HeadAndBodyRules) {
    // The check runs after the file is read and before the world is unloaded, so it can look at
    // the placed records as well as the switches.
    struct read_case {
        const char* name;
        std::string text;
        std::function<void()> check;
    };
    const read_case cases[] = {
        {"no WORLD_START: places nothing but applies the view size",
         "WORLD_VIEW_W\n640\nWORLD_VIEW_H\n480\nNEXTELEMENT:\nOBJECT_X:\n5\nOFFSETX:\n9\n",
         [] {
             // Without WORLD_START: the whole text counts as head. NEXTELEMENT:, OBJECT_X: and
             // OFFSETX: are body keys and mean nothing there, while the view size has already been
             // read and is kept.
             EXPECT_EQ(g.world.objects.size(), 0u);
             EXPECT_EQ(g.run.engine_internal_screen_w, 640);
             EXPECT_EQ(g.run.engine_internal_screen_h, 480);
             EXPECT_EQ(g.world.offset_x, 0);
         }},
        {"OFFSETX: in the head and WORLD_VIEW_W in the body are ignored",
         "OFFSETX:\n77\nWORLD_START:\nWORLD_VIEW_W\n999\nOFFSETY:\n-12\n",
         [] {
             // Which keys count depends on the part of the file. The 77 stands before WORLD_START:
             // and the 999 after it, so both are dropped, and OFFSETY: in its proper place takes
             // effect.
             EXPECT_EQ(g.world.offset_x, 0);
             EXPECT_EQ(g.world.offset_y, -12);
             EXPECT_EQ(g.run.engine_internal_screen_w, 320);
         }},
        {"view sizes round to the nearest, ties to even", "WORLD_VIEW_W\n800.6\nWORLD_VIEW_H\n800.5\n",
         [] {
             // 800.6 goes to 801, but 800.5 lies midway between 800 and 801 and goes to the even
             // 800. Adding one half and cutting off would give 801 and fail here.
             EXPECT_EQ(g.run.engine_internal_screen_w, 801);
             EXPECT_EQ(g.run.engine_internal_screen_h, 800);
         }},
        {"odd ties round up, negative ties to zero", "WORLD_VIEW_W\n801.5\nWORLD_VIEW_H\n-0.5\n",
         [] {
             EXPECT_EQ(g.run.engine_internal_screen_w, 802);
             EXPECT_EQ(g.run.engine_internal_screen_h, 0);
         }},
        {"view sizes beyond 32 bits are held at the range ends", "WORLD_VIEW_W\n1e300\nWORLD_VIEW_H\n-1e300\n",
         [] {
             // The value is held to the range before it becomes an integer. Converting 1e300
             // straight to a 32-bit integer is undefined behaviour in C++.
             EXPECT_EQ(g.run.engine_internal_screen_w, INT32_MAX);
             EXPECT_EQ(g.run.engine_internal_screen_h, INT32_MIN);
         }},
        {"head keys lose trailing spaces only; the count line is skipped",
         "MAP OBJECTS: \nWORLD_VIEW_W\nWORLD_VIEW_W   \n640\n WORLD_VIEW_H\n480\nWORLD_START:  \nNEXTELEMENT:\n",
         [] {
             // The count key swallows the first WORLD_VIEW_W as its value. The second one, with
             // its trailing spaces removed, then reads 640. If the count line were not skipped,
             // the first WORLD_VIEW_W would take the second as its value and 640 would be lost.
             // The leading space before WORLD_VIEW_H stops a match, so the height stays 200.
             EXPECT_EQ(g.run.engine_internal_screen_w, 640);
             EXPECT_EQ(g.run.engine_internal_screen_h, 200);
             EXPECT_EQ(g.world.objects.size(), 1u);
         }},
        {"body keys match exactly", "WORLD_START:\nNEXTELEMENT: \nNEXTELEMENT:\nOBJECT_X: \n5\nobject_y:\n6\n",
         [] {
             // Body keys are not trimmed, unlike head keys: the first NEXTELEMENT: has a trailing
             // space and places nothing, hence one object. The keys for x and y fail by a trailing
             // space and by letter case, and the numbers after them are passed over as unknown
             // lines.
             ASSERT_EQ(g.world.objects.size(), 1u);
             EXPECT_EQ(records()[0]->x, 0);
             EXPECT_EQ(records()[0]->y, 0);
         }},
        {"object keys and the placed defaults",
         "WORLD_START:\nNEXTELEMENT:\nOBJECTSOURCE:\ntree.def\nOBJECT_X:\n-40\nOBJECT_Y:\n$10\n"
         "OBJECTLAYER:\n300\nNEXTELEMENT:\nOBJECT_W:\n%101\nOBJECT_H:\n7\nOBJECTLAYER:\n-3\nNEXTELEMENT:\n",
         [] {
             // A leading $ marks hexadecimal and a leading % binary, so $10 gives 16 and %101
             // gives 5. Record 0 has no size lines and keeps 64 by 64. Record 1 has no source line
             // and stays empty, so the graphic path is not put in front of a missing name.
             auto r = records();
             ASSERT_EQ(r.size(), 3u);
             EXPECT_EQ(r[0]->source.view(), "data/gfx/tree.def");
             EXPECT_EQ(r[0]->x, -40);
             EXPECT_EQ(r[0]->y, 16);
             EXPECT_EQ(r[0]->layer, 44);  // low 8 bits of 300
             EXPECT_EQ(r[0]->w, 64);
             EXPECT_EQ(r[0]->h, 64);
             EXPECT_TRUE(r[1]->source.empty());
             EXPECT_EQ(r[1]->w, 5);
             EXPECT_EQ(r[1]->h, 7);
             EXPECT_EQ(r[1]->layer, -3);
             for (const map_object* o : r) {
                 EXPECT_EQ(o->is_active, 1);
                 EXPECT_EQ(o->shown, 1);
                 EXPECT_EQ(o->definition_loaded, 0);
                 EXPECT_EQ(o->full_screen, 0);
             }
         }},
        {"object keys before the first NEXTELEMENT: are skipped",
         "WORLD_START:\nOBJECT_X:\n5\nOBJECTSOURCE:\na.def\nFULLSCREEN:\n1\nOBJECT_W:\n9\nNEXTELEMENT:\n",
         [] {
             // With no record yet there is nothing to store into, and the values must not be saved
             // up for the next one. The object placed afterwards still has x 0, no source, no full
             // screen flag and a width of 64.
             ASSERT_EQ(g.world.objects.size(), 1u);
             EXPECT_EQ(records()[0]->x, 0);
             EXPECT_TRUE(records()[0]->source.empty());
             EXPECT_EQ(records()[0]->full_screen, 0);
             EXPECT_EQ(records()[0]->w, 64);
         }},
        {"FULLSCREEN: sets on positive values and never clears",
         "WORLD_START:\nNEXTELEMENT:\nFULLSCREEN:\n1\nFULLSCREEN:\n0\nNEXTELEMENT:\nFULLSCREEN:\n-2\n"
         "NEXTELEMENT:\nFULLSCREEN:\n5\n",
         [] {
             // In record 0 the later 0 leaves the 1 in place. In record 1 the -2 is not positive
             // and sets nothing. In record 2 the 5 is stored as plain 1, so the field holds a flag
             // and not the number read.
             auto r = records();
             ASSERT_EQ(r.size(), 3u);
             EXPECT_EQ(r[0]->full_screen, 1);
             EXPECT_EQ(r[1]->full_screen, 0);
             EXPECT_EQ(r[2]->full_screen, 1);
         }},
        {"records keep file order", "WORLD_START:\nNEXTELEMENT:\nOBJECT_X:\n1\nNEXTELEMENT:\nOBJECT_X:\n2\n"
                                    "NEXTELEMENT:\nOBJECT_X:\n3\n",
         [] {
             auto r = records();
             ASSERT_EQ(r.size(), 3u);
             EXPECT_EQ(r[0]->x, 1);
             EXPECT_EQ(r[1]->x, 2);
             EXPECT_EQ(r[2]->x, 3);
         }},
        {"a blank line shifts the pairs", "WORLD_START:\nNEXTELEMENT:\nOBJECT_X:\n\n5\nOBJECT_Y:\n6\n",
         [] {
             // The line after a key is its value whatever it holds. OBJECT_X: takes the blank line
             // and reads 0, the 5 is then looked up as a key and matches none, and OBJECT_Y: is
             // back in step with 6.
             ASSERT_EQ(g.world.objects.size(), 1u);
             EXPECT_EQ(records()[0]->x, 0);
             EXPECT_EQ(records()[0]->y, 6);
         }},
        {"CR, LF and CR LF line ends, no final line end",
         "WORLD_VIEW_W\r640\r\nWORLD_START:\rNEXTELEMENT:\r\nOBJECT_X:\r7\nOBJECT_Y:\n8",
         [] {
             // A lone CR parts WORLD_VIEW_W from 640 and OBJECT_X: from 7, so it must count as a
             // line end by itself. The closing 8 has no line end at all and is still read.
             EXPECT_EQ(g.run.engine_internal_screen_w, 640);
             ASSERT_EQ(g.world.objects.size(), 1u);
             EXPECT_EQ(records()[0]->x, 7);
             EXPECT_EQ(records()[0]->y, 8);
         }},
        {"numbers skip leading spaces and tabs, as in definition files",
         "WORLD_START:\nNEXTELEMENT:\nOBJECT_X:\n\t30\nOBJECT_Y:\n \t-4\nOBJECT_W:\n\t\t12\nOBJECTLAYER:\n\t3\n",
         [] {
             ASSERT_EQ(g.world.objects.size(), 1u);
             EXPECT_EQ(records()[0]->x, 30);
             EXPECT_EQ(records()[0]->y, -4);
             EXPECT_EQ(records()[0]->w, 12);
             EXPECT_EQ(records()[0]->layer, 3);
         }},
        {"a key on the last line reads an empty value", "WORLD_START:\nNEXTELEMENT:\nOBJECT_X:\n9\nOBJECT_X:",
         [] {
             // The first pair sets x to 9. The last key has no line after it, so it takes an empty
             // value, which reads as 0 and overwrites the 9 instead of being dropped.
             ASSERT_EQ(g.world.objects.size(), 1u);
             EXPECT_EQ(records()[0]->x, 0);
         }},
        {"world switches that are set",
         "WORLD_START:\nUSE_AUTO_LAYER\nYES\nMAP_CAN_PAUSE\nNO\nMAP_USE_RESPAWN\nNO\nMAP_USE_QUEST_SYSTEM\n1\n"
         "MAP_FIGHT\nNO\nOFFSETX:\n-100\nOFFSETY:\n25.9\nQUESTBOOK_CHAPTERS\n5\n",
         [] {
             // MAP_USE_RESPAWN is stored the other way round: NO sets map_no_snapshot to 1.
             // QUESTBOOK_CHAPTERS fills both quest fields, so a world just read has its full
             // number remaining.
             EXPECT_EQ(g.world.switches.use_auto_layer, 1);
             EXPECT_EQ(g.world.switches.map_can_pause, 0);
             EXPECT_EQ(g.world.switches.map_no_snapshot, 1);
             EXPECT_EQ(g.world.switches.quest_system_active, 1);
             EXPECT_EQ(g.world.switches.map_fight, 0);
             EXPECT_EQ(g.world.offset_x, -100);
             EXPECT_EQ(g.world.offset_y, 25);  // an integer value: the fraction is not read
             EXPECT_EQ(g.world.switches.quests_remaining, 5);
             EXPECT_EQ(g.world.switches.quests_total, 5.0f);
         }},
        {"world switch values that change nothing",
         "WORLD_START:\nUSE_AUTO_LAYER\nyes\nMAP_CAN_PAUSE\nYES\nMAP_USE_RESPAWN\nYES\nMAP_USE_QUEST_SYSTEM\n2\n"
         "MAP_FIGHT\nMAYBE\nMAP_CAN_PAUSE\nno\nMAP_USE_RESPAWN\nNO \n",
         [] {
             // The switch words are compared exactly, so "yes", "no" and "NO " with its space do
             // nothing. A word that is neither YES nor NO leaves the default, as MAYBE leaves
             // map_fight at 1, and the quest system takes 1 but not 2.
             EXPECT_EQ(g.world.switches.use_auto_layer, 0);
             EXPECT_EQ(g.world.switches.map_can_pause, 1);
             EXPECT_EQ(g.world.switches.map_no_snapshot, 0);
             EXPECT_EQ(g.world.switches.quest_system_active, 0);
             EXPECT_EQ(g.world.switches.map_fight, 1);
         }},
        {"MAP_FIGHT YES after NO", "WORLD_START:\nMAP_FIGHT\nNO\nMAP_FIGHT\nYES\n",
         [] { EXPECT_EQ(g.world.switches.map_fight, 1); }},
    };
    for (const read_case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        read_text(c.text);
        c.check();
        unload_world();
    }
}

// Nothing of the world before carries over, not even into a world whose file is missing.
TEST_F(WorldFileRead, MissingFileLeavesAnEmptyWorldWithDefaultSwitches) {
    // Each field gets a value that differs from its default, so a field the reader forgot to reset
    // would show. The reset therefore has to happen even when the file cannot be opened.
    g.world.switches.quest_system_active = 1;
    g.world.switches.map_fight = 0;
    g.world.switches.gate_key = "#GATE";
    g.world.switches.quests_remaining = 3;
    g.world.switches.quest_xp_reward = 2.5f;
    g.world.offset_x = 12;
    read_world_file("nothing.worldmap");
    EXPECT_TRUE(g.world.objects.empty());
    EXPECT_EQ(g.world.switches.quest_system_active, 0);
    EXPECT_EQ(g.world.switches.map_fight, 1);
    EXPECT_EQ(g.world.switches.gate_key, "NOGATE");
    EXPECT_EQ(g.world.switches.quests_remaining, 0);
    EXPECT_EQ(g.world.switches.quest_xp_reward, 0);
    // The offset is not among the switches that are reset: with no file to set it, the 12 from
    // before stays.
    EXPECT_EQ(g.world.offset_x, 12);
    EXPECT_EQ(g.run.engine_internal_screen_w, 320);
}

// Random bytes under a world's name place nothing, and say so once; an empty file is an empty world.
TEST_F(WorldFileRead, AFileOfOtherDataIsNamedAndAnEmptyOneIsNot) {
    std::string noise;
    uint32_t state = 12345;
    for (int i = 0; i < 65536; ++i) {
        // The unsigned arithmetic wraps by definition, so each run and platform produces the same
        // noise. The byte is taken from the top of the state because the low bits of such a
        // generator repeat in short cycles.
        state = state * 1664525u + 1013904223u;
        noise += static_cast<char>(state >> 24);
    }
    read_text(noise, "noise.worldmap");
    EXPECT_TRUE(g.world.objects.empty());
    // There are 65536 bytes and many line ends among them, yet one warning for the file is enough.
    // A warning for each unknown line would bury it.
    EXPECT_EQ(g.diagnostics.warnings, 1);
    ASSERT_EQ(g.diagnostics.printed.size(), 1u);
    EXPECT_NE(g.diagnostics.printed.front().find("noise.worldmap"), std::string::npos);
    EXPECT_NE(g.diagnostics.printed.front().find("no WORLD_START: line"), std::string::npos);

    read_text("", "empty.worldmap");
    EXPECT_TRUE(g.world.objects.empty());
    // The engine state is not reset between the two reads, so a count still at 1 means that the
    // second read added nothing.
    EXPECT_EQ(g.diagnostics.warnings, 1) << "an empty file says nothing";
}

TEST_F(WorldFileRead, SnapshotReplacesTheWorldFileWhenOneExists) {
    // The world file holds one object and the snapshot two, so the object count tells which was
    // read. from_snapshot checks that the switch agrees with it.
    struct snapshot_case {
        const char* name;
        std::vector<world_list_entry> list;
        bool snapshot;
        size_t objects;
        uint8_t from_snapshot;
    };
    const snapshot_case cases[] = {
        {"listed world with a snapshot", {{"other.worldmap", 1}, {"town.worldmap", 1}}, true, 2, 1},
        {"listed world without a snapshot", {{"other.worldmap", 1}, {"town.worldmap", 1}}, false, 1, 0},
        {"empty world list still tests for a snapshot", {}, true, 2, 1},
        {"an entry without the listed flag skips the test", {{"other.worldmap", 1}, {"town.worldmap", 0}}, true, 1,
         0},
    };
    for (const snapshot_case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        std::filesystem::remove(dir.path() / "snap" / "town.worldmap");
        // The snapshot below has a count of 2, two objects and a closing QUESTBOOK_CHAPTERS pair
        // because a snapshot lacking any of these is refused. Otherwise the case would end up
        // reading the world file for another reason.
        dir.write("worlds/town.worldmap", "WORLD_START:\nNEXTELEMENT:\n");
        if (c.snapshot)
            dir.write("snap/town.worldmap",
                      "MAP OBJECTS: \n2\nWORLD_START:\nNEXTELEMENT:\nNEXTELEMENT:\nQUESTBOOK_CHAPTERS\n0\n");
        g.run.world_list = c.list;
        // Selects the last entry, town.worldmap, whose listed flag decides whether a snapshot is
        // looked for. An empty list gives -1, the same value build_world_list leaves for it, and
        // the reader must then not index the list.
        g.run.world_list_current = static_cast<long>(c.list.size()) - 1;
        read_world_file("town.worldmap");
        EXPECT_EQ(g.world.objects.size(), c.objects);
        EXPECT_EQ(g.world.switches.loaded_from_snapshot, c.from_snapshot);
        unload_world();
    }
}

// A snapshot is played only when it is whole: the writer always writes its object count, at
// most that many objects and the quest points as its last pair. A damaged one (a save cut in half,
// another file's bytes) is reported and the world file is read instead; so is a snapshot of a world
// that keeps none (respawn off).
TEST_F(WorldFileRead, ADamagedSnapshotIsRefusedAndTheWorldFileReadInstead) {
    // The world as saved: five objects, one of them not written (do_not_save), three quest
    // points missing.
    for (int i = 0; i < 5; ++i) add(i == 0 ? "player.def" : "spider.def", 10 * i, 20, 1, 8, 8);
    // add appended the records in order, so back() is the fifth one. The text then carries a count
    // of 5 with four records in it, which is why the count is an upper limit and not an exact
    // number.
    g.world.objects.items().back().d().do_not_save = 1;
    g.world.switches.quests_remaining = 3;
    // Takes the text straight from the writer, so the damaged variants below start from what a
    // real save contains and follow any change of its layout.
    const std::string whole = world_file_text();
    unload_world();
    // The two cuts further down rely on this ending of 23 bytes: 18 for the key, 2 for its line
    // end, 1 for the digit and 2 for the last line end. Dropping 2 bytes leaves the 3 without a
    // line end, and dropping 3 leaves the key without a value.
    ASSERT_EQ(whole.substr(whole.size() - 23), "QUESTBOOK_CHAPTERS\r\n3\r\n");
    // The source name occurs in no snapshot case, so finding it in the loaded world proves that
    // the world file was read.
    const std::string source = "WORLD_START:\r\nNEXTELEMENT:\r\nOBJECTSOURCE:\r\nsource.def\r\n";
    std::mt19937 random(7);
    std::string noise(4096, ' ');
    for (char& c : noise) c = static_cast<char>(random());
    // One snapshot text and how the reader must take it. When played is false, said is a part of
    // the message that names the reason.
    struct snapshot_case {
        const char* name;
        std::string text;
        bool played;       // the snapshot is read, not the world file
        const char* said;  // what the log says, "" when nothing
    };
    // A value line without its line end is refused too, since a number cut short could still look
    // whole: 3 might have been 30. The case with too many objects appends two to the four written,
    // giving 6 against a count of 5. The case without a count starts at the last star before
    // WORLD_VIEW_W, so the count pair is gone but the rest is intact.
    const snapshot_case cases[] = {
        {"whole, one object not written", whole, true, ""},
        {"cut in half", whole.substr(0, whole.size() / 2), false, "is cut short"},
        {"cut in its last line", whole.substr(0, whole.size() - 2), false, "is cut short"},
        {"cut after its last key", whole.substr(0, whole.size() - 3), false, "is cut short"},
        {"without its count", whole.substr(whole.find("*\r\nWORLD_VIEW_W")), false, "has no object count"},
        {"more objects than its count",
         whole.substr(0, whole.find("WORLD_START:")) + "WORLD_START:\r\n" +
             std::string(whole.substr(whole.find("NEXTELEMENT:"))) + "NEXTELEMENT:\r\nNEXTELEMENT:\r\n" +
             "QUESTBOOK_CHAPTERS\r\n3\r\n",
         false, "holds 6 objects, more than its count of 5"},
        {"no WORLD_START:", "MAP OBJECTS: \r\n1\r\nQUESTBOOK_CHAPTERS\r\n3\r\n", false, "has no WORLD_START: line"},
        {"random bytes", noise, false, "world: the snapshot"},
        {"empty", "", false, "world: the snapshot"},
        {"of a world that keeps none",
         std::string(whole).replace(whole.find("MAP_USE_RESPAWN\r\nYES\r\n"), 22, "MAP_USE_RESPAWN\r\nNO\r\n"), false,
         "belongs to a world that keeps no snapshot (MAP_USE_RESPAWN NO)"},
    };
    for (const snapshot_case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        // The path is set after prepare because the reset would clear it. Removing the old log
        // makes sure that a line found in it was written by this case.
        g.log.log_path = dir / "engine_log.txt";
        std::filesystem::remove(g.log.log_path);
        dir.write("worlds/town.worldmap", source);
        dir.write("snap/town.worldmap", c.text);
        testing::internal::CaptureStderr();
        read_world_file("town.worldmap");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(g.world.switches.loaded_from_snapshot, c.played ? 1 : 0);
        if (c.played) {
            // The four saved objects and the 3 quest points come from the snapshot; the world file
            // has one object and no quest line. A whole snapshot must also be played without a
            // word on stderr.
            EXPECT_EQ(g.world.objects.size(), 4u);
            EXPECT_EQ(g.world.switches.quests_remaining, 3);
            EXPECT_EQ(err, "");
        } else {
            ASSERT_EQ(g.world.objects.size(), 1u);
            EXPECT_EQ(g.world.objects.items().front().source.view(), "data/gfx/source.def");
            const std::string line = "world: the snapshot " + dir.dir() + "snap/town.worldmap";
            EXPECT_NE(err.find(line), std::string::npos) << err;
            // For random or empty data the expected text is only the start of the message, because
            // the exact reason depends on which check fails first. The other cases pin the reason
            // itself.
            EXPECT_NE(err.find(c.said), std::string::npos) << err;
            EXPECT_NE(err.find("the world file " + dir.dir() + "worlds/town.worldmap is read instead"),
                      std::string::npos) << err;
            EXPECT_NE(read_file(g.log.log_path).find(line), std::string::npos);
            // Damage is a problem of the load, shown with the others; a stale snapshot is not.
            EXPECT_EQ(g.log.errors_detected, std::string(c.name) == "of a world that keeps none" ? 0 : 1);
        }
        unload_world();
    }
}

// ----- writer -----

TEST_F(WorldFileWrite, WritesTheExactLayout) {
    g.run.engine_internal_screen_w = 640;
    g.run.engine_internal_screen_h = 480;
    g.world.switches.world_song_name = "music/town.ogg";
    // The expected text has USE_AUTO_LAYER 0 although the switch is 1 here. The records are saved
    // with their layers already worked out into OBJECTLAYER:, and a reader of this file gets the
    // switch off.
    g.world.switches.use_auto_layer = 1;
    // Both offsets lie midway between integers and go to the even one: 10.5 to 10 and -3.5 to -4.
    // The sizes of the next record do the same, 32.5 to 32 and 33.5 to 34.
    g.world.offset_x = 10.5f;
    g.world.offset_y = -3.5f;
    g.world.switches.map_can_pause = 0;
    g.world.switches.map_no_snapshot = 1;
    g.world.switches.quest_system_active = 1;
    g.world.switches.quests_remaining = 3;
    // Mixed separators check that the name is cut after the last slash of either kind; the file
    // holds "tree.def" alone, without the folder "sub".
    add("data/gfx/sub\\tree.def", 5, 6, 2, 32.5f, 33.5f);
    // This record is left out of the text but still counted, so the header says 3 while two
    // records follow.
    add("data/gfx/coin.def", 1, 1, 2, 8, 8).d().do_not_save = 1;
    // Added last but written first, as -1 is the lowest layer. Its y of 9000000000 does not fit in
    // 32 bits and must come out whole. It is also the one record with a FULLSCREEN: pair, which is
    // written just for records that have the flag.
    add("data/gfx/hero.def", -5, 9000000000LL, -1, 64, 64).full_screen = 1;
    // Writing sorts the list by layer, so the pending request is fulfilled and has to be cleared
    // with it. Left set, it would ask for a second sort of a list already in order.
    g.world.resort_objects = true;
    const std::string path = dir / "snap/w.worldmap";
    ASSERT_TRUE(write_world_file(path));
    const std::string stars(105, '*');
    const std::string expected =
        stars + "\r\n"
        "ATLAS FORGE FILE : GENERATED BY -ATLASFORGE- TOOL \r\n"
        "(C) Velmoor engine authors - world snapshot, free to share under the engine's licence\r\n"
        "DO NOT CHANGE CONTENTS OF FILE, THIS MAY HARM SYSTEM AND APP STABILITY\r\n"
        "MAP OBJECTS: \r\n3\r\n" +
        stars + "\r\n"
        "WORLD_VIEW_W\r\n640\r\nWORLD_VIEW_H\r\n480\r\nWORLD_START:\r\n"
        "WORLD_GLOBAL_SOUND\r\nmusic/town.ogg\r\nUSE_AUTO_LAYER\r\n0\r\n"
        "OFFSETX:\r\n10\r\nOFFSETY:\r\n-4\r\n"
        "MAP_CAN_PAUSE\r\nNO\r\nMAP_USE_RESPAWN\r\nNO\r\nMAP_FIGHT\r\nYES\r\nMAP_USE_QUEST_SYSTEM\r\n1\r\n"
        "NEXTELEMENT:\r\nOBJECTSOURCE:\r\nhero.def\r\nOBJECT_X:\r\n-5\r\nOBJECT_Y:\r\n9000000000\r\n"
        "OBJECTLAYER:\r\n-1\r\nOBJECT_W:\r\n64\r\nOBJECT_H:\r\n64\r\nFULLSCREEN:\r\n1\r\n"
        "NEXTELEMENT:\r\nOBJECTSOURCE:\r\ntree.def\r\nOBJECT_X:\r\n5\r\nOBJECT_Y:\r\n6\r\n"
        "OBJECTLAYER:\r\n2\r\nOBJECT_W:\r\n32\r\nOBJECT_H:\r\n34\r\n"
        "QUESTBOOK_CHAPTERS\r\n3\r\n";
    EXPECT_EQ(read_file(path), expected);
    EXPECT_FALSE(g.world.resort_objects);
    EXPECT_EQ(records()[0]->source.view(), "data/gfx/hero.def");  // the list itself is now sorted
    // Only the target remains in the folder: the temporary file was renamed over it.
    EXPECT_EQ(plat::list_directory(dir / "snap", "*"), std::vector<std::string>{"w.worldmap"});
}

TEST_F(WorldFileWrite, WorldSwitchTexts) {
    // Three stored bytes and the words they must be saved as. The values go beyond 0 and 1 because
    // the three switches treat other numbers differently.
    struct switch_case {
        uint8_t can_pause, no_snapshot, fight;
        const char *pause_text, *respawn_text, *fight_text;
    };
    // For pausing, anything but 0 is YES. For respawn, NO needs exactly 1, so 2 gives YES. For
    // fighting, 1 and 0 have their words and the rest become NOT_DEFINED, which is neither YES nor
    // NO and so changes nothing when read back.
    const switch_case cases[] = {
        {1, 0, 1, "YES", "YES", "YES"},
        {0, 1, 0, "NO", "NO", "NO"},
        {7, 2, 7, "YES", "YES", "NOT_DEFINED"},
        {255, 1, 2, "YES", "NO", "NOT_DEFINED"},
    };
    for (const switch_case& c : cases) {
        SCOPED_TRACE(std::string(c.pause_text) + c.respawn_text + c.fight_text);
        prepare();
        // One record is needed because a world without any is not written at all.
        add("a.def", 0, 0, 0, 1, 1);
        g.world.switches.map_can_pause = c.can_pause;
        g.world.switches.map_no_snapshot = c.no_snapshot;
        g.world.switches.map_fight = c.fight;
        const std::string path = dir / "snap/s.worldmap";
        ASSERT_TRUE(write_world_file(path));
        const std::vector<std::string> lines = split_crlf(read_file(path));
        ASSERT_GE(lines.size(), 28u);
        EXPECT_EQ(lines[20], "MAP_CAN_PAUSE");
        EXPECT_EQ(lines[21], c.pause_text);
        EXPECT_EQ(lines[22], "MAP_USE_RESPAWN");
        EXPECT_EQ(lines[23], c.respawn_text);
        EXPECT_EQ(lines[24], "MAP_FIGHT");
        EXPECT_EQ(lines[25], c.fight_text);
        unload_world();
    }
}

// A false result here means that there was nothing to save, not that the disk failed. The folder
// must stay empty, so no temporary file may be left behind either.
TEST_F(WorldFileWrite, EmptyListWritesNoFile) {
    const std::string path = dir / "snap/empty.worldmap";
    EXPECT_FALSE(write_world_file(path));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "snap"));
}

// The writer neither creates the missing folders nor throws; the caller learns of the failure from
// the result alone.
TEST_F(WorldFileWrite, UnwritableFolderReportsFailure) {
    add("a.def", 0, 0, 0, 1, 1);
    EXPECT_FALSE(write_world_file(dir / "no/such/folder/w.worldmap"));
}

TEST_F(WorldFileWrite, RoundTripReproducesEveryWrittenValue) {
    // One record as it is put in or as it must come back. The same type serves both lists, so the
    // values changed by saving can be compared side by side.
    struct placed {
        std::string source;
        int64_t x, y;
        int layer;
        float w, h;
        uint8_t full_screen, do_not_save;
    };
    // The coordinates and layers include the ends of their ranges. Two ground records share layer
    // 0 with others between them, which shows whether the sort keeps their order. The sizes test
    // rounding: 31.5 and 32.5 both become 32, 0.4 becomes 0 and -0.6 becomes -1.
    const std::vector<placed> placed_records = {
        {"data/gfx/ground.def", 0, 0, 0, 64, 64, 0, 0},
        {"data/gfx/sky.def", INT64_MIN, INT64_MAX, -128, 1280, 720, 1, 0},
        {"C:\\game\\gfx\\hero.def", -17, 33, 5, 31.5f, 32.5f, 0, 0},
        {"data/gfx/shot.def", 4, 4, 5, 8, 8, 0, 1},
        {"roof.def", 100, -100, 127, 0.4f, -0.6f, 1, 0},
        {"data/gfx/ground.def", 64, 0, 0, 64, 64, 0, 0},
    };
    g.run.engine_internal_screen_w = 1024;
    g.run.engine_internal_screen_h = 600;
    g.world.switches.world_song_name = "music\\dungeon.ogg";
    g.world.offset_x = -320.4f;
    g.world.offset_y = 48.6f;
    g.world.switches.map_can_pause = 0;
    g.world.switches.map_no_snapshot = 1;
    g.world.switches.map_fight = 0;
    g.world.switches.quest_system_active = 1;
    g.world.switches.quests_remaining = 4;
    // The file has one quest number, the remaining one. The total of 9 is therefore not kept:
    // after reading, both fields hold 4.
    g.world.switches.quests_total = 9;
    for (const placed& p : placed_records) {
        map_object& o = add(p.source, p.x, p.y, p.layer, p.w, p.h);
        o.full_screen = p.full_screen;
        o.d().do_not_save = p.do_not_save;
    }
    // Written into the world folder so that read_world_file finds it by its bare name. No snapshot
    // of that name exists, so the reader goes on to this file.
    const std::string path = g.settings.world_source + "round.worldmap";
    ASSERT_TRUE(write_world_file(path));
    const std::string written = read_file(path);

    // Clears the state that was just saved; otherwise a value the reader failed to restore would
    // still look right.
    prepare();
    g.world.switches.map_can_pause = 1;
    read_world_file("round.worldmap");
    EXPECT_EQ(g.run.engine_internal_screen_w, 1024);
    EXPECT_EQ(g.run.engine_internal_screen_h, 600);
    EXPECT_EQ(g.world.switches.world_song_name, "music\\dungeon.ogg");
    EXPECT_EQ(g.world.switches.use_auto_layer, 0);
    EXPECT_EQ(g.world.offset_x, -320);
    EXPECT_EQ(g.world.offset_y, 49);
    EXPECT_EQ(g.world.switches.map_can_pause, 0);
    EXPECT_EQ(g.world.switches.map_no_snapshot, 1);
    EXPECT_EQ(g.world.switches.map_fight, 0);
    EXPECT_EQ(g.world.switches.quest_system_active, 1);
    EXPECT_EQ(g.world.switches.quests_remaining, 4);
    EXPECT_EQ(g.world.switches.quests_total, 4.0f);

    // Written in layer order (stable), without the do_not_save record.
    const std::vector<placed> expected = {
        {"data/gfx/sky.def", INT64_MIN, INT64_MAX, -128, 1280, 720, 1, 0},
        {"data/gfx/ground.def", 0, 0, 0, 64, 64, 0, 0},
        {"data/gfx/ground.def", 64, 0, 0, 64, 64, 0, 0},
        {"data/gfx/hero.def", -17, 33, 5, 32, 32, 0, 0},
        {"data/gfx/roof.def", 100, -100, 127, 0, -1, 1, 0},
    };
    // The saved names have no folder and the reader puts the graphic path in front of them. A
    // record that came from C:\game\gfx or from no folder at all therefore returns as
    // data/gfx/hero.def or data/gfx/roof.def.
    const auto r = records();
    ASSERT_EQ(r.size(), expected.size());
    for (size_t k = 0; k < r.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(r[k]->source.view(), expected[k].source);
        EXPECT_EQ(r[k]->x, expected[k].x);
        EXPECT_EQ(r[k]->y, expected[k].y);
        EXPECT_EQ(r[k]->layer, expected[k].layer);
        EXPECT_EQ(r[k]->w, expected[k].w);
        EXPECT_EQ(r[k]->h, expected[k].h);
        EXPECT_EQ(r[k]->full_screen, expected[k].full_screen);
    }
    // Writing the read world again gives the same file, except the count that now lacks the
    // record that was not saved.
    ASSERT_TRUE(write_world_file(dir / "again.worldmap"));
    // The first save counted 6 records with the unsaved one, the second has just the 5 that were
    // read. With that line adjusted the files must agree byte for byte, so rounding and sorting do
    // not drift from save to save.
    std::string expected_again = written;
    const std::string count_line = "MAP OBJECTS: \r\n6\r\n";
    expected_again.replace(expected_again.find(count_line), count_line.size(), "MAP OBJECTS: \r\n5\r\n");
    EXPECT_EQ(read_file(dir / "again.worldmap"), expected_again);
}

// ----- world song and unloading -----

TEST_F(WorldFileResources, WorldSongLoadsFromTheSoundFolderAndIsReleased) {
    // The sound is found by the last part of the name, as sound/town.wav, whichever slashes come
    // before it. The switch keeps the full text from the file, so a later save writes it
    // unchanged.
    read_text("WORLD_START:\nWORLD_GLOBAL_SOUND\nmusic\\sub/town.wav\n");
    EXPECT_EQ(g.world.switches.world_song_name, "music\\sub/town.wav");
    // A copy of the handle is needed because unload_world sets the field to 0, and the test then
    // has to ask whether the old handle is still valid.
    const plat::sound song = g.world.switches.world_song;
    EXPECT_TRUE(plat::sound_valid(song));
    // The sound is playing when the world goes, so the unload has to deal with a looping sound and
    // not just an idle one.
    plat::loop_sound(song, 50);
    unload_world();
    EXPECT_FALSE(plat::sound_valid(song));
    EXPECT_EQ(g.world.switches.world_song, 0);

    // A missing song leaves no sound but keeps the name for the snapshot.
    read_text("WORLD_START:\nWORLD_GLOBAL_SOUND\nmissing.ogg\n");
    EXPECT_EQ(g.world.switches.world_song, 0);
    EXPECT_EQ(g.world.switches.world_song_name, "missing.ogg");
    unload_world();

    // A world without a song does not inherit the name of the world before it.
    read_text("WORLD_START:\nNEXTELEMENT:\n");
    EXPECT_EQ(g.world.switches.world_song_name, "");
    EXPECT_EQ(g.world.switches.world_song, 0);
}

TEST_F(WorldFileResources, RepeatedSongLineLeavesNoSoundBehind) {
    read_text("WORLD_START:\nWORLD_GLOBAL_SOUND\ntown.wav\nWORLD_GLOBAL_SOUND\nsub/town.wav\n");
    EXPECT_TRUE(plat::sound_valid(g.world.switches.world_song));
    EXPECT_EQ(g.world.switches.world_song_name, "sub/town.wav");
    unload_world();
    // The second song line overwrites the handle of the first, after which no variable holds it.
    // Trying the low handle numbers finds a sound that was left loaded, since handles are small
    // and freed ones are reused.
    for (plat::sound s = 1; s <= 8; ++s) EXPECT_FALSE(plat::sound_valid(s)) << s;
}

TEST_F(WorldFileResources, UnloadFreesEveryHandleOnceAndClearsTheWorld) {
    // Loaded by the test and stored nowhere in the world. It must outlive the unload, which shows
    // that the world frees the handles it holds and not simply every sprite there is.
    const plat::sprite outside = plat::load_sprite(dir / "tile.png", true);  // not the world's
    ASSERT_TRUE(plat::sprite_valid(outside));
    std::vector<plat::sprite> sprites;
    std::vector<plat::sound> sounds;
    // Makes a separate sprite and notes its handle, so that the loops at the end can check each
    // one after the world has lost its own references.
    auto new_sprite = [&] {
        sprites.push_back(plat::copy_sprite(outside));
        return sprites.back();
    };
    auto new_sound = [&] {
        sounds.push_back(plat::load_sound(dir / "sound/town.wav", false));
        return sounds.back();
    };

    // The sprite cache holds a master that records also hold directly.
    const plat::sprite master = new_sprite();
    g.world.sprite_cache.push_back({master, "data/gfx/tree.png"});
    // An entry with handle 0 stands for a picture that gave no sprite. The unload has to pass over
    // it.
    g.world.sprite_cache.push_back({0, "data/gfx/none.png"});

    map_object& a = add("a.def", 0, 0, 0, 1, 1);
    a.d().sprite = master;
    a.d().health_bar_back_sprite = new_sprite();
    a.d().health_bar_sprite = new_sprite();
    a.d().price_tag_sprite = new_sprite();
    a.d().danger_sprite = new_sprite();
    // The first and the last slot of each set are filled, so a loop over the slots that starts
    // late or stops early leaves a valid sprite behind.
    plat::sprite* sets[] = {a.d().frames_left, a.d().frames_right, a.d().frames_up, a.d().frames_down, a.d().frames_default};
    for (plat::sprite* set : sets) {
        set[0] = new_sprite();
        set[frame_slots - 1] = new_sprite();
    }
    // The fields are gathered as pointers so that one loop can give each its own sound. A sound
    // field added to the definition belongs in this table too, or its release goes untested.
    plat::sound* sound_fields[] = {&a.d().sound_path, &a.d().sound_on_collision_path, &a.d().sound_on_random_path,
                                   &a.d().sound_on_rotate_path, &a.d().sound_on_remove_path, &a.d().sound_on_move_path,
                                   &a.d().sound_on_create_path, &a.d().create_child_sound};
    for (plat::sound* field : sound_fields) *field = new_sound();
    plat::loop_sound(a.d().sound_path, 40);

    // A record copied from the first shares every handle; another has copies of its own.
    map_object& b = g.world.objects.add_after_current();
    b = a;
    // Mixes the two kinds of ownership in one record: its sprite and child sound are its own,
    // while frame 3 is the cached master and sound_path belongs to the first record as well.
    // Freeing per record would hit the shared ones more than once.
    map_object& c = add("c.def", 0, 0, 0, 1, 1);
    c.d().sprite = new_sprite();
    c.d().frames_default[3] = master;
    c.d().sound_path = a.d().sound_path;
    c.d().create_child_sound = new_sound();
    g.world.switches.world_song = new_sound();
    g.world.switches.auto_scroll_x = 2;
    g.world.switches.auto_scroll_y = -1;
    // The draw list stores iterators into the object list. They dangle once the records are gone,
    // so the unload has to empty both lists.
    for (object_ref it = g.world.objects.items().begin(); it != g.world.objects.items().end(); ++it)
        g.world.draw_list.push_back(it);
    // Checks the setup: if a copy or a load had failed, the handle would be invalid from the start
    // and the checks after the unload would pass without testing anything.
    for (plat::sprite s : sprites) ASSERT_TRUE(plat::sprite_valid(s));
    for (plat::sound s : sounds) ASSERT_TRUE(plat::sound_valid(s));

    unload_world();
    for (plat::sprite s : sprites) EXPECT_FALSE(plat::sprite_valid(s)) << "sprite " << s;
    for (plat::sound s : sounds) EXPECT_FALSE(plat::sound_valid(s)) << "sound " << s;
    EXPECT_TRUE(plat::sprite_valid(outside));
    EXPECT_TRUE(g.world.objects.empty());
    EXPECT_FALSE(g.world.objects.has_current());
    EXPECT_TRUE(g.world.draw_list.empty());
    EXPECT_TRUE(g.world.sprite_cache.empty());
    EXPECT_EQ(g.world.switches.world_song, 0);
    EXPECT_EQ(g.world.switches.auto_scroll_x, 0);
    EXPECT_EQ(g.world.switches.auto_scroll_y, 0);

    // New handles reuse the freed numbers; a second unload of the empty world leaves them alone.
    const plat::sprite fresh = plat::copy_sprite(outside);
    // The fresh sprite may have the number of one freed before. If the world still kept an old
    // handle, this call would free a sprite that belongs to someone else.
    unload_world();
    EXPECT_TRUE(plat::sprite_valid(fresh));
}

// ----- robustness -----

namespace {

// What the reader must place: the "NEXTELEMENT:" lines that stand where a body key is read,
// found by an independent walk over the lines with the same pairing of keys and values.
size_t expected_object_count(const std::string& bytes) {
    // First cuts the bytes into lines by the reader's rules, where CR, LF and CR LF each end one
    // line. NUL bytes are ordinary characters here, because the damage can put them anywhere.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
        // Steps over the LF of a CR LF pair so that it ends one line and not two. An extra blank
        // line would land in the value position after a key and shift the pairs that follow.
        if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
    }
    const std::vector<std::string> head_value_keys = {"MAP OBJECTS:", "WORLD_VIEW_W", "WORLD_VIEW_H"};
    // This must hold each body key that takes a value. With one missing, a NEXTELEMENT: standing
    // as its value would be counted as an object, and the test would blame the reader.
    const std::vector<std::string> body_value_keys = {
        "WORLD_GLOBAL_SOUND", "USE_AUTO_LAYER", "MAP_CAN_PAUSE", "MAP_USE_RESPAWN", "MAP_USE_QUEST_SYSTEM",
        "MAP_FIGHT",          "OFFSETX:",       "OFFSETY:",      "OBJECTSOURCE:",   "OBJECT_X:",
        "OBJECT_Y:",          "OBJECTLAYER:",   "OBJECT_W:",     "OBJECT_H:",       "FULLSCREEN:",
        "QUESTBOOK_CHAPTERS"};
    auto is_one_of = [](const std::string& s, const std::vector<std::string>& keys) {
        for (const std::string& k : keys)
            if (s == k) return true;
        return false;
    };
    size_t k = 0;
    // Skipping the value of a head key matters for WORLD_START: itself: after WORLD_VIEW_W it is a
    // value and does not start the body. If the start is never found, k ends at or past the last
    // line, the next loop does not run and the count is 0.
    for (; k < lines.size(); ++k) {
        std::string key = lines[k];
        while (!key.empty() && key.back() == ' ') key.pop_back();
        if (key == "WORLD_START:") break;
        if (is_one_of(key, head_value_keys)) ++k;
    }
    size_t count = 0;
    // The first step moves past the WORLD_START: line. For the lines OBJECT_X:, NEXTELEMENT:,
    // NEXTELEMENT: the first NEXTELEMENT: is taken as the value of x and just the second is
    // counted.
    for (++k; k < lines.size(); ++k) {
        if (lines[k] == "NEXTELEMENT:") ++count;
        else if (is_one_of(lines[k], body_value_keys)) ++k;
    }
    return count;
}

std::string sample_world() {
    // Follows the writer's layout closely enough to be read as a real file, but is built by hand
    // so that the damage test does not depend on the writer.
    std::string text = std::string(105, '*') + "\r\nMAP OBJECTS: \r\n4\r\n" + std::string(105, '*') +
                       "\r\nWORLD_VIEW_W\r\n800\r\nWORLD_VIEW_H\r\n600\r\nWORLD_START:\r\n"
                       "WORLD_GLOBAL_SOUND\r\nmusic/theme.wav\r\nUSE_AUTO_LAYER\r\n0\r\nOFFSETX:\r\n-32\r\n"
                       "OFFSETY:\r\n16\r\nMAP_CAN_PAUSE\r\nYES\r\nMAP_USE_RESPAWN\r\nYES\r\nMAP_FIGHT\r\nYES\r\n"
                       "MAP_USE_QUEST_SYSTEM\r\n1\r\n";
    const char* sources[] = {"grass.def", "wall.def", "spider.def", "player.def"};
    // Record k gets x 64k, y -32k and layer k; record 2 stands at 128, -64 on layer 2. One record
    // has the optional FULLSCREEN: pair, so damage can hit that as well.
    for (int k = 0; k < 4; ++k)
        text += "NEXTELEMENT:\r\nOBJECTSOURCE:\r\n" + std::string(sources[k]) + "\r\nOBJECT_X:\r\n" +
                std::to_string(k * 64) + "\r\nOBJECT_Y:\r\n" + std::to_string(-k * 32) + "\r\nOBJECTLAYER:\r\n" +
                std::to_string(k) + "\r\nOBJECT_W:\r\n64\r\nOBJECT_H:\r\n64\r\n" +
                (k == 0 ? "FULLSCREEN:\r\n1\r\n" : "");
    return text + "QUESTBOOK_CHAPTERS\r\n2\r\n";
}

// One damaged copy of the sample world: line-level damage first, then byte-level damage.
std::string damaged(const std::string& base, std::mt19937& rng) {
    // A number from 0 to n - 1. For n of 0 it returns 0, since a remainder by zero is undefined;
    // callers that index an empty list still have to test for that themselves.
    auto pick = [&rng](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
    std::vector<std::string> lines = split_crlf(base);
    // Values at or past the limits of 64 bits in each notation the reader knows, floating-point
    // words and overflows, and a bare prefix or sign with no digits. They may also replace a key,
    // which then shifts the pairs.
    const std::string huge_numbers[] = {"123456789012345678901234567890", "-$FFFFFFFFFFFFFFFFFFFFFFFF",
                                        "%" + std::string(100, '1'), "1e999", "-1e999", "nan", "inf",
                                        "9223372036854775808", "$", "-", ""};
    const int line_steps = 1 + static_cast<int>(pick(3));
    for (int s = 0; s < line_steps; ++s) {
        switch (pick(6)) {
        case 0:  // a number beyond 64 bits in place of any line
            if (!lines.empty()) lines[pick(lines.size())] = huge_numbers[pick(std::size(huge_numbers))];
            break;
        case 1:  // a huge line
            lines.insert(lines.begin() + static_cast<long>(pick(lines.size() + 1)),
                         std::string(100000 + pick(100000), "A7 \t"[pick(4)]));
            break;
        case 2: {  // object keys before the first NEXTELEMENT:
            // An earlier step may have replaced or removed the start line, so it has to be
            // searched for. Without it the step does nothing, because the keys would not stand in
            // the body.
            auto start = std::find(lines.begin(), lines.end(), "WORLD_START:");
            if (start != lines.end())
                lines.insert(start + 1, {"OBJECT_X:", "5", "OBJECTSOURCE:", "early.def", "FULLSCREEN:", "1",
                                         "OBJECTLAYER:", "-7"});
            break;
        }
        case 3:  // a line lost
            if (!lines.empty()) lines.erase(lines.begin() + static_cast<long>(pick(lines.size())));
            break;
        case 4:  // a line doubled
            if (!lines.empty()) {
                const size_t k = pick(lines.size());
                // The inserted value refers to an element of the same vector; the standard library
                // requires insert to cope with that. A doubled key becomes its own value, and the
                // real value after it is then read as a key.
                lines.insert(lines.begin() + static_cast<long>(k), lines[k]);
            }
            break;
        default:  // a blank line
            lines.insert(lines.begin() + static_cast<long>(pick(lines.size() + 1)), "");
            break;
        }
    }
    std::string bytes;
    const char* ends[] = {"\r\n", "\n", "\r"};
    // One line end is chosen for the whole text; mixtures come from the byte damage that follows.
    const char* end = ends[pick(3)];
    for (const std::string& line : lines) bytes += line + end;

    const int byte_steps = static_cast<int>(pick(4));
    // A truncation can leave nothing, and the later steps need at least one byte to change, so the
    // loop stops there. Zero steps are possible too, which leaves files with line damage alone.
    for (int s = 0; s < byte_steps && !bytes.empty(); ++s) {
        switch (pick(3)) {
        case 0:  // bit flips
            for (int n = 1 + static_cast<int>(pick(8)); n > 0; --n)
                bytes[pick(bytes.size())] ^= static_cast<char>(1u << pick(8));
            break;
        case 1: {  // binary junk, NULs and line ends included
            std::string junk;
            for (size_t n = 1 + pick(64); n > 0; --n) junk += static_cast<char>(rng() & 0xFF);
            bytes.insert(pick(bytes.size() + 1), junk);
            break;
        }
        default:  // truncation
            bytes.resize(pick(bytes.size() + 1));
            break;
        }
    }
    return bytes;
}

}  // namespace

using WorldFileRobustness = WorldFileBase;

TEST_F(WorldFileRobustness, DamagedWorldFilesPlaceOnlyWellFormedRecords) {
    const std::string base = sample_world();
    // The oracle agrees with the reader on the undamaged file.
    ASSERT_EQ(expected_object_count(base), 4u);
    dir.write("sound/theme.wav", wav_bytes(100));
    // The fixed seed makes the damage repeatable. The generator runs on from round to round, so a
    // failing round needs the ones before it to come out the same.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const std::string bytes = damaged(base, rng);
        prepare();
        read_text(bytes);
        // Checks how the reader recovers, not just that it survives: one pair read out of step
        // would place too many or too few objects. ASSERT stops at the first bad round, whose
        // number is in the trace.
        ASSERT_EQ(g.world.objects.size(), expected_object_count(bytes));
        for (const map_object& o : g.world.objects.items()) {
            ASSERT_EQ(o.is_active, 1);
            ASSERT_EQ(o.shown, 1);
            ASSERT_EQ(o.definition_loaded, 0);
        }
        unload_world();
    }
}

// ----- reading in blocks -----

namespace {

// A body record as the writer writes it, or with values that the reader takes the long way (hex,
// a leading blank, a number with a sign) and now and then a key-like line that is no key.
std::string body_record(int k, const std::string& end) {
    // The number k decides the form, so a reader of the list can work out from a position alone
    // what that record should contain. Even records are plain, odd ones take the long way, and k
    // of 1, 9, 17 and so on contain OBJECT_Q:.
    const std::string n = std::to_string(k);
    if (k % 2 == 0)
        return "NEXTELEMENT:" + end + "OBJECTSOURCE:" + end + "tile" + std::to_string(k % 3) + ".def" + end + "OBJECT_X:" + end +
               n + end + "OBJECT_Y:" + end + "-" + n + end + "OBJECTLAYER:" + end + std::to_string(k % 5) + end +
               "OBJECT_W:" + end + "32" + end + "OBJECT_H:" + end + "16" + end;
    // OBJECT_Q: has no value line after it. An unknown key takes none, so OBJECTLAYER: right
    // behind it must still be seen as a key and give 2. The digits of k follow a $, so record 17
    // has x 23 but y 17.
    return "NEXTELEMENT:" + end + "OBJECTSOURCE:" + end + "sub/tree.def" + end + "OBJECT_X:" + end + "$" +
           std::to_string(k) + end + "OBJECT_Y:" + end + " " + n + end + (k % 8 == 1 ? "OBJECT_Q:" + end : "") + "OBJECTLAYER:" + end + "+2" + end +
           "OBJECT_W:" + end + "48" + end + "OBJECT_H:" + end + "80" + end + "FULLSCREEN:" + end + "1" + end;
}

// Whether a record is what body_record(k) places.
bool placed_as_written(const map_object& o, int k) {
    // Has to be kept in step with body_record. It compares every field the text sets, and for
    // plain records also that full_screen stayed 0, so a value that slipped over from a
    // neighbouring record is noticed.
    const bool plain = k % 2 == 0;
    const std::string source = plain ? "data/gfx/tile" + std::to_string(k % 3) + ".def" : "data/gfx/sub/tree.def";
    return o.source.view() == source && o.x == (plain ? k : parse_int("$" + std::to_string(k))) &&
           o.y == (plain ? -k : k) && o.layer == (plain ? k % 5 : 2) && o.w == (plain ? 32 : 48) &&
           o.h == (plain ? 16 : 80) && o.full_screen == (plain ? 0 : 1) && o.is_active == 1 && o.shown == 1 &&
           o.definition_loaded == 0;
}

}  // namespace

// A large world reads alike wherever the blocks it is read in end: inside a key, inside a value,
// between a CR and its LF; the key-like line that is no key is named at its own line each time.
TEST_F(WorldFileRead, BlockEdgesAnywhereInTheBodyReadAlike) {
    const size_t block = plat::line_reader::block_bytes;
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        // One record around the block's edge at every byte offset it has, for CR LF; a few for the
        // others.
        const size_t shifts = end == "\r\n" ? body_record(1, end).size() + 2 : 9;
        // Each shift lengthens the line before the records by one byte, which moves all of them
        // against the block's edge. For CR LF the shifts run through a whole odd record and 2
        // bytes more, so the edge passes through each of its keys, values and line ends.
        for (size_t shift = 0; shift < shifts; ++shift) {
            SCOPED_TRACE("line end " + std::to_string(end.size()) + " byte(s), shift " + std::to_string(shift));
            // The count of 0 is wrong on purpose of the format: in a world file it limits nothing,
            // it is checked in snapshots. These are five lines and the filler is the sixth.
            std::string text = "MAP OBJECTS: " + end + "0" + end + "WORLD_START:" + end + "MAP_FIGHT" + end + "NO" + end;
            std::vector<size_t> unknown_lines;  // where each OBJECT_Q: stands
            int k = 0;
            text += std::string(shift, 'p') + end;  // a line no key matches moves the records along
            size_t line = 7;                         // the line the next record starts at
            for (; text.size() < block + 2000; ++k) {
                const std::string r = body_record(k, end);
                if (k % 8 == 1) unknown_lines.push_back(line + 7);
                for (size_t at = 0; (at = r.find(end, at)) != std::string::npos; at += end.size()) ++line;
                text += r;
            }
            text += "QUESTBOOK_CHAPTERS" + end + "7" + end;
            prepare();
            // Set after prepare, whose reset would clear it, and before the read, so that the
            // problems are kept with their line numbers.
            g.diagnostics.collect = 1;
            read_text(text);
            ASSERT_EQ(g.world.objects.size(), static_cast<size_t>(k));
            int n = 0;
            for (const map_object& o : g.world.objects.items()) {
                ASSERT_TRUE(placed_as_written(o, n)) << "record " << n;
                ++n;
            }
            EXPECT_EQ(g.world.switches.map_fight, 0);
            EXPECT_EQ(g.world.switches.quests_remaining, 7);
            std::vector<size_t> reported;
            for (const problem& p : g.diagnostics.problems) {
                EXPECT_NE(p.text.find("OBJECT_Q:"), std::string::npos) << p.text;
                reported.push_back(p.line);
            }
            // Equal lists mean that each key is reported once, in order and at its true line, also
            // behind a block's edge. They also show that the filler line of p characters, which
            // does not look like a key, is passed over silently.
            EXPECT_EQ(reported, unknown_lines);
            unload_world();
        }
    }
}

// The last line of a world may lack its line end, also where the file ends right at a block's
// end: its value still counts, and as the closing pair of a snapshot it is no whole one.
TEST_F(WorldFileRead, AWorldWithoutAFinalLineEndReadsItsLastValue) {
    const size_t block = plat::line_reader::block_bytes;
    const std::string head = "MAP OBJECTS: \r\n1\r\nWORLD_START:\r\n";
    const std::string record = "NEXTELEMENT:\r\nOBJECTSOURCE:\r\na.def\r\nOBJECT_X:\r\n5\r\nOBJECT_H:\r\n";
    // Size 0 stands for the short text without filler. The others end the file one byte before the
    // edge, on it and one past it; in the last case the edge falls inside the number, with the 4
    // in one block and the 8 in the next.
    for (const size_t size : {size_t(0), block - 1, block, block + 1}) {
        SCOPED_TRACE(size);
        std::string text = head;
        // A description line that fills the file up to the wanted size.
        const size_t rest = record.size() + 2;
        // The filler makes up what is missing once the record, the 48 and the filler's own line
        // end are counted. It stands after WORLD_START:, where a line of d characters matches no
        // key and leaves the pairs in step.
        if (size > text.size() + rest + 2) text += std::string(size - text.size() - rest - 2, 'd') + "\r\n";
        text += record + "48";
        if (size != 0) ASSERT_EQ(text.size(), size);
        prepare();
        read_text(text);
        ASSERT_EQ(g.world.objects.size(), 1u);
        EXPECT_EQ(g.world.objects.items().front().x, 5);
        // A reader that handed out lines only on finding a line end would leave the default height
        // of 64, and one that lost the part after the edge would give 4.
        EXPECT_EQ(g.world.objects.items().front().h, 48);
        unload_world();
    }
}
