// The procedural extension: rolls and picks drawn in file order, what a generated object takes
// from its source, the walk that skips generated records, and the cases that generate nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "core/random.h"
#include "engine/engine_state.h"
#include "support/engine_fixture.h"
#include "world/procedural.h"
#include "world/world_file.h"

using namespace velmoor;

namespace {

std::string lines(std::initializer_list<std::string> text) {
    std::string joined;
    for (const std::string& line : text) joined += line + "\r\n";
    return joined;
}

// Seeded with 1 the first draws are 0.72, 0.18, 0.60 ... of their range: a roll over 0..1 gives 1,
// then 0, then 1.
constexpr uint64_t seed = 1;

class Procedural : public test_support::engine_fixture {
protected:
    Procedural() : engine_fixture({.screen_w = 0, .screen_h = 0}) {}
    void SetUp() override {
        engine_fixture::SetUp();
        g.settings.use_map_extender = 1;
        random_seed(seed);
    }

    std::vector<const map_object*> records() const {
        std::vector<const map_object*> all;
        for (const map_object& o : g.world.objects.items()) all.push_back(&o);
        return all;
    }

    // How many draws extend_world made: the next draw is compared with a fresh sequence.
    static int draws_made() {
        const uint64_t next = random(UINT32_MAX - 1);
        random_seed(seed);
        for (int k = 0; k < 8; ++k)
            if (random(UINT32_MAX - 1) == next) return k;
        return -1;
    }
};

TEST_F(Procedural, KeysAreReadInFileOrderAndTheGeneratedObjectTakesTheSourcesPlace) {
    const std::string roll_1 = "object_procedural_new_object_random_seed.", pick = "object_procedural_new_random_object_max.";
    const std::string slot0 = "object_procedural_new_object_0.", slot1 = "object_procedural_new_object_1.";
    struct {
        const char* name;
        std::string definition;
        bool generated;
        const char* source;  // of the generated object
        int layer, auto_layer, draws;
    } cases[] = {
        {"slot 0", lines({roll_1, "1", pick, "0", slot0, "  leaf.def ", slot1, "stone.def"}), true, "leaf.def", 3, 0, 2},
        // 0.18 of 0..9 picks slot 1; the keys may come in any order.
        {"slot 1", lines({slot1, "stone.def", roll_1, "1", pick, "9", slot0, "leaf.def"}), true, "stone.def", 3, 0, 2},
        {"auto layer", lines({"object_auto_layer.", "5", roll_1, "1", slot0, "leaf.def"}), true, "leaf.def", 3, 5, 1},
        {"forced layer", lines({roll_1, "1", "object_force_own_layer.", "7", slot0, "leaf.def"}), true, "leaf.def", 7, 7, 1},
        // A pick past the slots still generates, with no definition.
        {"pick outside", lines({roll_1, "1", pick, "200", slot0, "leaf.def"}), true, "", 3, 0, 2},
        // A roll of 0 ends the reading: the forced layer after it is never seen.
        {"roll 0", lines({roll_1, "0", "object_force_own_layer.", "7", slot0, "leaf.def"}), false, "", 0, 0, 1},
        {"no keys", lines({"object_internal_name.", "#TREE", "object_hp.", "4"}), false, "", 0, 0, 0},
        // A skipped key's value line is read as a key line: the roll key there counts.
        {"shifted pair", lines({"object_file#", roll_1, "1", slot0, "leaf.def"}), true, "leaf.def", 3, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unload_world();
        random_seed(seed);
        dir.write("tree.def", c.definition);
        map_object& source = place(dir / "tree.def", 40, 24);
        source.layer = 3;
        ASSERT_TRUE(extend_world());
        const auto all = records();
        ASSERT_EQ(all.size(), c.generated ? 2u : 1u);
        if (c.generated) {
            const map_object& made = *all[1];
            EXPECT_EQ(made.source.view(), c.source);
            EXPECT_EQ(made.x, 40);
            EXPECT_EQ(made.y, 24);
            EXPECT_EQ(made.layer, c.layer);
            EXPECT_EQ(made.cd().auto_layer, c.auto_layer);
            EXPECT_EQ(made.w, 64);
            EXPECT_EQ(made.h, 64);
            EXPECT_EQ(made.is_active, 1);
            EXPECT_EQ(made.definition_loaded, 0);
            EXPECT_TRUE(g.world.resort_objects);
        } else {
            EXPECT_EQ(all[0]->cd().force_own_layer, 0);
        }
        EXPECT_EQ(draws_made(), c.draws);
    }
}

TEST_F(Procedural, GeneratedObjectsAreNotExaminedInTheSamePass) {
    // Each generated object names the generating file itself: examined, it would generate again.
    dir.write("gen.def", lines({"object_procedural_new_object_random_seed.", "1",
                                "object_procedural_new_random_object_max.", "0",
                                "object_procedural_new_object_0.", dir / "gen.def"}));
    dir.write("plain.def", lines({"object_internal_name.", "#ROCK"}));
    place(dir / "gen.def", 0, 0);
    place(dir / "gen.def", 100, 0);  // the third draw, 0.60, rolls 1 again
    place(dir / "plain.def", 200, 0);
    ASSERT_TRUE(extend_world());
    const auto all = records();
    ASSERT_EQ(all.size(), 5u);
    const int64_t xs[] = {0, 0, 100, 100, 200};
    for (size_t k = 0; k < all.size(); ++k) EXPECT_EQ(all[k]->x, xs[k]) << k;
    EXPECT_EQ(all[1]->source.view(), dir / "gen.def");
    EXPECT_EQ(draws_made(), 4);
}

TEST_F(Procedural, NothingIsExtendedWhenTheExtenderIsOffTheWorldEmptyOrReadFromItsSnapshot) {
    dir.write("gen.def", lines({"object_procedural_new_object_random_seed.", "1", "object_procedural_new_object_0.", "x.def"}));
    struct {
        const char* name;
        int8_t extender;
        uint8_t from_snapshot;
        bool placed;
    } cases[] = {
        {"extender off", 0, 0, true},
        {"extender 2", 2, 0, true},
        {"from snapshot", 1, 1, true},
        {"empty world", 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unload_world();
        g.settings.use_map_extender = c.extender;
        g.world.switches.loaded_from_snapshot = c.from_snapshot;
        if (c.placed) place(dir / "gen.def");
        g.run.world_ready = 0;
        EXPECT_FALSE(extend_world());
        EXPECT_EQ(g.run.world_ready, 1);
        EXPECT_EQ(g.world.objects.size(), c.placed ? 1u : 0u);
    }
    // A definition that cannot be opened draws nothing and generates nothing.
    unload_world();
    g.settings.use_map_extender = 1;
    random_seed(seed);
    place(dir / "missing.def");
    EXPECT_TRUE(extend_world());
    EXPECT_EQ(g.run.world_ready, 0);
    EXPECT_EQ(g.world.objects.size(), 1u);
    EXPECT_EQ(draws_made(), 0);
}

}  // namespace
