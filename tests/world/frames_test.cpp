// Animation frame sets (folders, numbering, rotation, capacity, timing) and the shared sprite cache.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"
#include "world/frames.h"

using namespace velmoor;
using test_support::write_picture;

namespace {

// Handles in use, to see that reloading frees what it replaces.
int live_sprites() {
    // Handles are probed one by one from 1 to 4095, so a sprite with a higher handle would be
    // missed. The result is only useful for comparing two counts taken within one test.
    int count = 0;
    for (plat::sprite s = 1; s < 4096; ++s) count += plat::sprite_valid(s);
    return count;
}

// Same order as the fields of set_counts. Tests that need all five sets loop over this to write
// the same frames into each folder.
const char* const folder_names[] = {"LEFT", "RIGHT", "UP", "DOWN", "DEFAULT"};

// Builds objects whose frames are real picture files under the fixture's own directory, so the
// tests go through the file search as well as the loading.
class Frames : public test_support::engine_fixture {
protected:
    // The base set-up has to come first: the settings below are laid over whatever it leaves in g.
    void SetUp() override {
        engine_fixture::SetUp();
        g.run.base_dir = dir.dir();
        g.settings.anim_path = "anim/";
        g.settings.gfx_place_holder = dir / "placeholder.png";
        write_picture(g.settings.gfx_place_holder, 4, 4, {200, 200, 200});
        random_seed(1);
        // A clock away from 0, so that deadlines show they were taken from it.
        begin_passes(4);
    }

    // Frame files with these numbers in anim/<name>/<folder>/.
    void write_frames(const std::string& name, const std::string& folder, const std::vector<int>& numbers) {
        // Numbers go into the file names without padding, as in 0.png or 10.png. Passing a list
        // rather than a count lets a test leave out frame 0 or make a gap.
        for (int n : numbers)
            write_picture(dir / ("anim/" + name + "/" + folder + "/" + std::to_string(n) + ".png"), 3, 2, {200, 200, 200});
    }
    // The record is only prepared here. The caller can still change its fields before
    // load_frame_sets(), which the tests use to plant values that loading must replace or keep.
    map_object& animated(const std::string& name) {
        map_object& o = g.world.objects.add_after_current();
        o.d().internal_name = name;
        o.d().type = "png";
        o.d().is_anim = 1;
        return o;
    }
};

// Counts from 0, the number a set has to start with: range(3) gives 0, 1, 2.
std::vector<int> range(int count) {
    std::vector<int> numbers;
    for (int n = 0; n < count; ++n) numbers.push_back(n);
    return numbers;
}

// Per set, in folder order: frames loaded (the presence flag is 1 exactly when this is above 0).
struct set_counts {
    // The last field holds the count for the DEFAULT folder.
    int left, right, up, down, fallback;
};
set_counts counts_of(const map_object& o) {
    // Taking the array by reference with its size makes a set of any other length a compile error.
    auto count = [](const plat::sprite (&set)[frame_slots]) {
        // Counts the unbroken run from slot 0, so a valid handle behind an empty slot would not be
        // included. The bound is tested before the slot is read, which lets a full set end the
        // loop at frame_slots.
        int n = 0;
        while (n < frame_slots && plat::sprite_valid(set[n])) ++n;
        return n;
    };
    return {count(o.cd().frames_left), count(o.cd().frames_right), count(o.cd().frames_up), count(o.cd().frames_down),
            count(o.cd().frames_default)};
}

}  // namespace

// The expected interval is one second divided by the frame count in whole milliseconds: 1000 / 3 =
// 333 and 1000 / 24 = 41. With ten default and four up frames it comes from the ten, giving 100
// and not 250.
TEST_F(Frames, FolderContentsGiveSetsAndTiming) {
    struct frame_case {
        const char* name;
        std::vector<std::pair<std::string, std::vector<int>>> files;
        set_counts expected;
        int interval;  // -1: stays at the preset value
    } cases[] = {
        {"three left frames", {{"LEFT", range(3)}}, {3, 0, 0, 0, 0}, 333},
        {"ten default and four up", {{"DEFAULT", range(10)}, {"UP", range(4)}}, {0, 0, 4, 0, 10}, 100},
        {"frames without frame 0", {{"LEFT", {1, 2}}}, {0, 0, 0, 0, 0}, -1},
        {"a gap ends the set", {{"DOWN", {0, 1, 3}}}, {0, 0, 0, 2, 0}, 500},
        {"thirty files fill 24 slots", {{"RIGHT", range(30)}}, {0, 24, 0, 0, 0}, 41},
        {"no folder at all", {}, {0, 0, 0, 0, 0}, -1},
    };
    int index = 0;
    for (const frame_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a name of its own, because the files of earlier cases stay on disk and
        // would otherwise be picked up again.
        const std::string name = "#OBJ" + std::to_string(index++);
        for (const auto& [folder, numbers] : c.files) write_frames(name, folder, numbers);
        map_object& o = animated(name);
        // Arbitrary presets that no case would produce, so a field left alone can be told from one
        // that was written.
        o.d().frame_interval = 77;
        o.d().next_frame_at = 5;
        load_frame_sets();
        const set_counts got = counts_of(o);
        EXPECT_EQ(got.left, c.expected.left);
        EXPECT_EQ(got.right, c.expected.right);
        EXPECT_EQ(got.up, c.expected.up);
        EXPECT_EQ(got.down, c.expected.down);
        EXPECT_EQ(got.fallback, c.expected.fallback);
        EXPECT_EQ(o.d().has_frames_left, c.expected.left > 0);
        EXPECT_EQ(o.d().has_frames_right, c.expected.right > 0);
        EXPECT_EQ(o.d().has_frames_up, c.expected.up > 0);
        EXPECT_EQ(o.d().has_frames_down, c.expected.down > 0);
        EXPECT_EQ(o.d().has_frames_default, c.expected.fallback > 0);
        // The last index is checked only for sets that have frames, for example 2 for three files.
        // For an empty set its value is left open.
        if (c.expected.left) { EXPECT_EQ(o.d().last_frame_left, c.expected.left - 1); }
        if (c.expected.right) { EXPECT_EQ(o.d().last_frame_right, c.expected.right - 1); }
        if (c.expected.up) { EXPECT_EQ(o.d().last_frame_up, c.expected.up - 1); }
        if (c.expected.down) { EXPECT_EQ(o.d().last_frame_down, c.expected.down - 1); }
        if (c.expected.fallback) { EXPECT_EQ(o.d().last_frame_default, c.expected.fallback - 1); }
        if (c.interval < 0) {
            EXPECT_EQ(o.d().frame_interval, 77);
            EXPECT_EQ(o.d().next_frame_at, 5);
        } else {
            EXPECT_EQ(o.d().frame_interval, c.interval);
            // The clock is read again after loading, so this equality relies on it standing still
            // in between.
            EXPECT_EQ(o.d().next_frame_at, plat::clock_ms() + c.interval);
        }
        EXPECT_EQ(o.d().direction, dir_none);
        EXPECT_EQ(o.d().anim_direction, dir_none);
    }
}

// The folder does hold three frames, so it is the full-screen flag that keeps them out. The
// direction starts as dir_left to show that it is reset even when no frames are loaded.
TEST_F(Frames, FullScreenObjectGetsNoFrames) {
    write_frames("#TITLE", "DEFAULT", range(3));
    map_object& o = animated("#TITLE");
    o.full_screen = 1;
    o.d().direction = dir_left;
    load_frame_sets();
    EXPECT_EQ(o.d().direction, dir_none);
    EXPECT_EQ(o.d().anim_direction, dir_none);
    EXPECT_EQ(o.d().has_frames_default, 0);
    EXPECT_EQ(o.d().frames_default[0], 0);
}

TEST_F(Frames, EachFolderTurnsItsFramesOnce) {
    for (const char* folder : folder_names) write_frames("#BAT", folder, range(2));
    map_object& o = animated("#BAT");
    load_frame_sets();
    struct { const plat::sprite* set; float angle; } expected[] = {
        {o.d().frames_left, 270}, {o.d().frames_right, 90}, {o.d().frames_up, 0}, {o.d().frames_down, 180}, {o.d().frames_default, 0},
    };
    // Looking at frame 1 as well as frame 0 would reveal a turn that adds up from frame to frame.
    for (const auto& e : expected)
        for (int n = 0; n < 2; ++n) EXPECT_EQ(plat::sprite_angle(e.set[n]), e.angle);
}

// One whole-degree base from 0 to 90 is drawn per load, and each folder's turn is added to it. A
// base of 40 gives left 310, right 130 and down 220. Sums are not wrapped, so a base of 90 puts
// left at 360.
TEST_F(Frames, RandomBaseAngleIsSharedByEverySet) {
    for (const char* folder : folder_names) write_frames("#BAT", folder, range(1));
    for (int seed = 1; seed <= 5; ++seed) {
        random_seed(static_cast<uint64_t>(seed));
        map_object& o = animated("#BAT");
        o.d().use_random_angle = 90;
        load_frame_sets();
        const float base = plat::sprite_angle(o.d().frames_up[0]);
        EXPECT_GE(base, 0);
        EXPECT_LE(base, 90);
        EXPECT_EQ(base, std::floor(base));
        EXPECT_EQ(plat::sprite_angle(o.d().frames_left[0]), base + 270);
        EXPECT_EQ(plat::sprite_angle(o.d().frames_right[0]), base + 90);
        EXPECT_EQ(plat::sprite_angle(o.d().frames_down[0]), base + 180);
        EXPECT_EQ(plat::sprite_angle(o.d().frames_default[0]), base);
    }
}

TEST_F(Frames, LoadingAgainReplacesEarlierFramesAndIndices) {
    write_frames("#BAT", "LEFT", range(5));
    map_object& o = animated("#BAT");
    load_frame_sets();
    // Taken after the first load, so an equal count later means the second load freed as many
    // sprites as it made.
    const int live = live_sprites();
    o.d().frame_left = 3;
    o.d().has_frames_up = 1;  // stale: there is no UP folder
    load_frame_sets();
    EXPECT_EQ(live_sprites(), live);
    EXPECT_TRUE(plat::sprite_valid(o.d().frames_left[0]));
    EXPECT_EQ(o.d().frame_left, 0);
    EXPECT_EQ(o.d().has_frames_up, 0);
    EXPECT_EQ(o.d().has_frames_left, 1);
}

class FramesSpriteCache : public Frames {
protected:
    void SetUp() override {
        Frames::SetUp();
        // The limit of 10 is more than these tests enter, so no flush happens unless a test lowers
        // it.
        g.settings.use_virtual_buffer = 1;
        g.settings.virtual_buffer_max_objects = 10;
    }
    // The placed size matters only when the placeholder is used. A picture that is found keeps its
    // own size, as the 10 by 20 tree shows despite the default of 64 by 64.
    map_object& with_file(const std::string& file, float w = 64, float h = 64) {
        map_object& o = g.world.objects.add_after_current();
        o.d().file = file;
        o.w = w;
        o.h = h;
        // Takes no argument, so it depends on the object just added being the current one.
        cached_sprite();
        return o;
    }
};

TEST_F(FramesSpriteCache, ObjectsGetOwnCopiesOfOneMaster) {
    write_picture(dir / "gfx/tree.png", 10, 20, {200, 200, 200});
    map_object& a = with_file(dir / "gfx/tree.png");
    map_object& b = with_file(dir / "gfx/tree.png");
    // An assertion that ends the test, since the lines below index entry 0.
    ASSERT_EQ(g.world.sprite_cache.size(), 1u);
    const plat::sprite master = g.world.sprite_cache[0].master;
    EXPECT_EQ(g.world.sprite_cache[0].name, dir / "gfx/tree.png");
    EXPECT_NE(a.d().sprite, b.d().sprite);
    EXPECT_NE(a.d().sprite, master);
    EXPECT_EQ(plat::sprite_width(b.d().sprite), 10);
    EXPECT_EQ(plat::sprite_height(b.d().sprite), 20);
    plat::zoom_sprite(a.d().sprite, 1, 1);  // one object's zoom is its own
    plat::free_sprite(a.d().sprite);
    EXPECT_TRUE(plat::sprite_valid(b.d().sprite));
    EXPECT_TRUE(plat::sprite_valid(master));
    EXPECT_EQ(plat::sprite_width(b.d().sprite), 10);
    EXPECT_EQ(plat::sprite_width(master), 10);
}

TEST_F(FramesSpriteCache, MissingPictureGivesPlaceholderAtPlacedSize) {
    map_object& a = with_file(dir / "gfx/missing.png", 30.5f, 12);
    EXPECT_TRUE(plat::sprite_valid(a.d().sprite));
    // The 4 by 4 placeholder is scaled to the object's placed size, here 30.5 by 12.
    EXPECT_EQ(plat::sprite_width(a.d().sprite), 30);  // ties go to the even neighbour
    EXPECT_EQ(plat::sprite_height(a.d().sprite), 12);
    ASSERT_EQ(g.world.sprite_cache.size(), 1u);
    EXPECT_EQ(g.world.sprite_cache[0].name, g.settings.gfx_place_holder);
    // Not found under its own name next time, so it is tried again and entered again.
    with_file(dir / "gfx/missing.png");
    EXPECT_EQ(g.world.sprite_cache.size(), 2u);
}

TEST_F(FramesSpriteCache, CacheOverItsLimitIsFlushedFirst) {
    g.settings.virtual_buffer_max_objects = 2;
    std::vector<map_object*> objects;
    for (int n = 0; n < 4; ++n) {
        const std::string file = dir / ("gfx/p" + std::to_string(n) + ".png");
        write_picture(file, 2 + n, 2, {200, 200, 200});
        objects.push_back(&with_file(file));
        // The limit is checked before the new entry is added, and a size equal to it is not yet
        // over. With a limit of 2 the cache grows to 1, 2 and 3; the fourth request finds 3,
        // flushes, and leaves 1.
        EXPECT_EQ(g.world.sprite_cache.size(), n < 3 ? static_cast<size_t>(n + 1) : 1u);
    }
    // The flush took the masters of the first three pictures, yet their objects must still be
    // drawable. The stored pointers also need records to stay in place while others are added.
    for (const map_object* o : objects) EXPECT_TRUE(plat::sprite_valid(o->cd().sprite));
    EXPECT_EQ(g.world.sprite_cache[0].name, dir / "gfx/p3.png");
}

TEST_F(FramesSpriteCache, FlushFreesMastersButNotCopies) {
    write_picture(dir / "gfx/tree.png", 10, 20, {200, 200, 200});
    map_object& a = with_file(dir / "gfx/tree.png");
    // The handle is copied out before the flush, because the entry holding it is gone afterwards.
    const plat::sprite master = g.world.sprite_cache[0].master;
    flush_sprite_cache();
    EXPECT_TRUE(g.world.sprite_cache.empty());
    EXPECT_FALSE(plat::sprite_valid(master));
    EXPECT_TRUE(plat::sprite_valid(a.d().sprite));
}

TEST_F(FramesSpriteCache, AskingAgainReplacesTheRecordsSprite) {
    write_picture(dir / "gfx/tree.png", 10, 20, {200, 200, 200});
    map_object& a = with_file(dir / "gfx/tree.png");
    const int live = live_sprites();
    cached_sprite();
    // The object's former copy is freed when the new one is made, and the master is reused, so the
    // total does not grow.
    EXPECT_EQ(live_sprites(), live);
    EXPECT_TRUE(plat::sprite_valid(a.d().sprite));
}
