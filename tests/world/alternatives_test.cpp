// Alternatives that replace objects and the children spawners create: the choice of the
// alternative, the change by internal name, bad data, child limits, pauses, directions and the
// adaptive object limit.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "presentation/world_pass.h"
#include "support/engine_fixture.h"
#include "world/alternatives.h"
#include "world/definition_reader.h"

using namespace velmoor;

namespace {

std::string lines(std::initializer_list<std::string> text) {
    std::string joined;
    for (const std::string& line : text) joined += line + "\r\n";
    return joined;
}

class Alternatives : public test_support::engine_fixture {
protected:
    Alternatives() : engine_fixture({.screen_w = 0, .screen_h = 0, .step_ms = 100}) {}
    void SetUp() override {
        engine_fixture::SetUp();
        g.settings.graphic_path = dir.dir() + "gfx/";
        g.settings.gfx_place_holder = dir.dir() + "gfx/none.png";
        g.snapshot.player_direction = dir_down;
        dir.write("gfx/open.txt", lines({"object_internal_name.", "#OPEN", "object_auto_layer.", "2"}));
        dir.write("gfx/spark.txt", lines({"object_internal_name.", "#SPARK", "object_use_parent_direction.", "1"}));
        dir.write("gfx/ember.txt", lines({"object_internal_name.", "#EMBER"}));
        random_seed(7);
        begin_passes(3);
    }
    // A defined record in the world's graphics folder, current, as the world pass leaves it.
    map_object& object(const std::string& internal_name, const std::string& alternative = "") {
        map_object& o = place(g.settings.graphic_path + "thing.txt", 40, 60);
        o.layer = 5;
        o.d().internal_name = internal_name;
        o.d().collision = 1;
        o.d().alternative_gfx_ai = alternative;
        o.definition_loaded = 1;
        g.world.objects.select(std::prev(g.world.objects.items().end()));
        choose_alternative();
        return o;
    }
    // A spawner that rolls its child on about every second call.
    map_object& spawner(int child_total) {
        map_object& o = object("#NEST");
        o.d().child0_gfx_ai42 = "spark.txt";
        o.d().create_child_random = 1;
        o.d().child_total = static_cast<int8_t>(child_total);
        o.d().children_created = 1;
        o.d().direction = dir_left;
        return o;
    }
    // Calls spawn_children for o as the frame update does; returns the children it made.
    size_t spawn(map_object& o, int calls) {
        const size_t before = g.world.objects.size();
        for (int k = 0; k < calls; ++k) {
            select(o);
            spawn_children();
        }
        return g.world.objects.size() - before;
    }
    static void select(map_object& o) {
        for (auto it = g.world.objects.items().begin(); it != g.world.objects.items().end(); ++it)
            if (&*it == &o) g.world.objects.select(it);
    }
    static map_object* after(const map_object& o) {
        auto& items = g.world.objects.items();
        for (auto it = items.begin(); it != items.end(); ++it)
            if (&*it == &o) return std::next(it) == items.end() ? nullptr : &*std::next(it);
        return nullptr;
    }
};

}  // namespace

TEST_F(Alternatives, TheRandomPickFillsAnEmptyAlternative) {
    struct case_t {
        const char* named;
        int8_t pick;
        const char* chosen;
        int has;
    };
    const case_t cases[] = {
        {"fixed.txt", 2, "fixed.txt", 1},  // a named alternative wins over the pick
        {"", 0, "r0.txt", 1},
        {"", 3, "r3.txt", 1},
        {"", 4, "", 0},  // picks beyond the four names leave none
        {"", 5, "", 0},
        {"", -1, "", 0},
        {"   ", 1, "   ", 0},  // spaces name nothing
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(std::string(c.named) + " " + std::to_string(c.pick));
        map_object& o = object("#BUSH");
        o.d().alternative_gfx_ai = c.named;
        o.d().use_random_alternative_gfx = c.pick;
        o.d().alternative_random_gfx_ai0 = "r0.txt";
        o.d().alternative_random_gfx_ai1 = "r1.txt";
        o.d().alternative_random_gfx_ai2 = "r2.txt";
        o.d().alternative_random_gfx_ai3 = "r3.txt";
        o.d().has_alternative = 1;
        choose_alternative();
        EXPECT_EQ(o.cd().alternative_gfx_ai.view(), c.chosen);
        EXPECT_EQ(o.cd().has_alternative, c.has);
    }
}

TEST_F(Alternatives, BecomeAlternativeActsByInternalName) {
    struct case_t {
        const char* name;
        int change_on_collision;
        bool created;
        int active_after, collision_after;
    };
    const case_t cases[] = {
        {"#SPIDER_EGG", 0, true, 0, 1},
        {"#SPIDER_EGG_EVIL", 0, true, 0, 1},
        {"#SPIDER_EGG_OPEN", 0, true, 1, 0},
        {"#SPIDER_EGG_EVIL_OPEN", 0, true, 1, 0},
        {"#CRATE_OPEN", 0, true, 1, 1},  // the caller deals with it
        {"#SPIDER", 1, true, 1, 0},      // changing on collision drops the collision
        {"#LOOT_CHEST_POWER_UP_OPEN", 0, true, 1, 1},
        {"#BUSH", 1, true, 0, 0},
        {"#BUSH", 0, false, 1, 1},  // any other name changes only on collision
        {"#spider_egg", 0, false, 1, 1},  // names are compared exactly
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.change_on_collision));
        g.world.resort_objects = false;
        map_object& o = object(c.name, "open.txt");
        o.d().change_on_collision = static_cast<flag>(c.change_on_collision);
        const size_t before = g.world.objects.size();
        become_alternative();
        EXPECT_EQ(o.is_active, c.active_after);
        EXPECT_EQ(o.cd().collision, c.collision_after);
        EXPECT_EQ(o.cd().do_not_save, c.created ? 1 : 0);
        EXPECT_EQ(g.world.objects.size(), before + (c.created ? 1 : 0));
        EXPECT_EQ(g.world.resort_objects, c.created);
        if (!c.created) {
            EXPECT_EQ(g.world.objects.current(), &o);
            continue;
        }
        // The hatched object follows the old one in the list, in its place and layer, and is current.
        map_object* created = after(o);
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(g.world.objects.current(), created);
        EXPECT_EQ(created->cd().internal_name.view(), "#OPEN");
        EXPECT_EQ(created->x, 40);
        EXPECT_EQ(created->y, 60);
        EXPECT_EQ(created->layer, 5);
        EXPECT_EQ(created->cd().auto_layer, 2);  // its own definition says so
    }
    // Without an alternative nothing happens, whatever the name.
    map_object& lone = object("#SPIDER_EGG");
    become_alternative();
    EXPECT_EQ(lone.is_active, 1);
    EXPECT_EQ(lone.cd().do_not_save, 0);
}

TEST_F(Alternatives, BadAlternativesStayBounded) {
    // Missing: nothing is created, but the old record is already unsaved and the list resorted.
    map_object& missing = object("#SPIDER_EGG", "gone.txt");
    const size_t before = g.world.objects.size();
    become_alternative();
    EXPECT_EQ(g.world.objects.size(), before);
    EXPECT_EQ(g.world.objects.current(), &missing);
    EXPECT_EQ(missing.cd().do_not_save, 1);
    EXPECT_TRUE(g.world.resort_objects);

    // One that names its own definition makes exactly one copy per change, never a chain.
    dir.write("gfx/self.txt", lines({"object_internal_name.", "#CRATE_OPEN", "object_alternative_gfx_ai.", "self.txt"}));
    map_object& self = object("#CRATE_OPEN", "self.txt");
    self.source = g.settings.graphic_path + "self.txt";
    const size_t start = g.world.objects.size();
    for (int k = 1; k <= 5; ++k) {
        become_alternative();  // each time from the newest copy
        EXPECT_EQ(g.world.objects.size(), start + k);
        EXPECT_EQ(g.world.objects.current()->cd().has_alternative, 1);
    }
}

TEST_F(Alternatives, OnlyTheDeadBecomeTheirAlternative) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct case_t {
        float hp;
        bool changes;
    };
    const case_t cases[] = {{0.99f, true}, {1, false}, {-5, true}, {0, true}, {nan, false}, {20, false}};
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.hp);
        map_object& o = object("#SPIDER_EGG", "open.txt");
        o.d().hp = c.hp;
        become_alternative_if_dead();
        EXPECT_EQ(o.is_active, c.changes ? 0 : 1);
        EXPECT_EQ(g.world.objects.current() != &o, c.changes);
    }
}

TEST_F(Alternatives, ChildTotalCountsChildrenPerDefinition) {
    struct case_t {
        int child_total, create_child_random;
        size_t children;
    };
    const case_t cases[] = {
        {2, 1, 2},
        {1, 1, 1},
        {127, 1, 127},  // the largest total still ends
        {0, 0, 0},      // a roll range of 0 never spawns
        {5, -3, 0},     // nor does a negative one
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.child_total);
        g.world.objects.clear();
        map_object& nest = spawner(c.child_total);
        nest.d().create_child_random = c.create_child_random;
        EXPECT_EQ(spawn(nest, 600), c.children);
    }
    // No total: it goes on spawning.
    g.world.objects.clear();
    map_object& endless = spawner(0);
    EXPECT_GT(spawn(endless, 200), 50u);
    EXPECT_EQ(endless.cd().children_created, 1);
}

TEST_F(Alternatives, ChildrenTakeTheParentsDirectionWhenTheyAsk) {
    dir.write("gfx/lazy.txt", lines({"object_internal_name.", "#LAZY"}));
    struct case_t {
        int32_t parent_direction;
        const char* child;
        int32_t direction;
        const char* default_direction;
    };
    const case_t cases[] = {
        {dir_left, "spark.txt", dir_left, "#LEFT"},
        {dir_up, "spark.txt", dir_up, "#UP"},
        {dir_none, "spark.txt", dir_down, ""},  // keeps what its definition gave (the player's)
        {dir_right, "lazy.txt", dir_down, ""},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.parent_direction);
        g.world.objects.clear();
        map_object& nest = spawner(0);
        nest.d().child0_gfx_ai42 = c.child;
        nest.d().direction = c.parent_direction;
        nest.x = 10;
        ASSERT_EQ(spawn(nest, 40) > 0, true);
        const map_object& child = *after(nest);
        EXPECT_EQ(child.x, 10);
        EXPECT_EQ(child.cd().direction, c.direction);
        EXPECT_EQ(child.cd().use_default_direction.view(), c.default_direction);
        EXPECT_EQ(g.spawning.parent_direction, c.parent_direction);
    }
}

TEST_F(Alternatives, SpawnChildPicksItsSource) {
    map_object& nest = spawner(0);
    nest.d().child1_gfx_ai42 = "ember.txt";
    nest.d().child3_gfx_ai42 = "  ";
    struct case_t {
        int pick;
        const char* source;
        const char* created;  // internal name, "" for none
    };
    const case_t cases[] = {
        {1, "ember.txt", "#EMBER"},
        {7, "ember.txt", "#EMBER"},  // another number reuses the last source
        {0, "spark.txt", "#SPARK"},
        {4, "", ""},                 // no name: the folder itself, which defines nothing
        {3, "  ", ""},
        {-1, "  ", ""},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.pick);
        select(nest);
        const size_t before = g.world.objects.size();
        spawn_child(c.pick);
        EXPECT_EQ(nest.cd().child_source.view(), c.source);
        const bool made = *c.created != 0;
        EXPECT_EQ(g.world.objects.size(), before + (made ? 1 : 0));
        if (made) {
            EXPECT_EQ(g.world.objects.current()->cd().internal_name.view(), c.created);
        } else {
            EXPECT_EQ(g.world.objects.current(), &nest);
        }
    }
}

TEST_F(Alternatives, RandomPauseHoldsBackEveryPausingSpawner) {
    g.settings.pause_on_random_action = 1000;
    map_object& first = spawner(0);
    first.d().use_random_pause = 1;
    map_object& second = spawner(0);
    second.d().use_random_pause = 1;
    map_object& eager = spawner(0);
    ASSERT_GT(spawn(first, 40), 0u);
    EXPECT_EQ(g.spawning.child_pause_until, plat::clock_ms() + 1000);
    EXPECT_EQ(spawn(first, 40), 0u);
    EXPECT_EQ(spawn(second, 40), 0u);
    EXPECT_GT(spawn(eager, 40), 0u);  // one without the pause is not held back
    begin_passes(9);                  // one pass before the deadline: still held
    EXPECT_EQ(spawn(second, 40), 0u);
    begin_passes(1);                  // at the deadline the clock is no longer below it
    EXPECT_GT(spawn(second, 40), 0u);
}

TEST_F(Alternatives, ObjectLimitAdaptsToTheFrameRate) {
    struct case_t {
        int32_t fps, limit, base, ceiling;
        int32_t after;
    };
    const case_t cases[] = {
        {60, 30, 10, 40, 31}, {60, 40, 10, 40, 40}, {50, 35, 10, 40, 35}, {49, 35, 10, 40, 10},
        {49, 0, 10, 40, 0},   {60, 0, 10, 40, 0},   {60, 45, 10, 40, 45},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(std::to_string(c.fps) + " " + std::to_string(c.limit));
        g.run.fps = c.fps;
        g.run.object_limit = c.limit;
        g.settings.object_limit_base = c.base;
        g.settings.object_limit_overide = c.ceiling;
        adapt_object_limit();
        EXPECT_EQ(g.run.object_limit, c.after);
    }
    // Once per spawning check, so it climbs step by step to the ceiling.
    g.run.fps = 60;
    g.run.object_limit = 30;
    map_object& nest = spawner(0);
    nest.d().create_child_random = 0;
    spawn(nest, 15);
    EXPECT_EQ(g.run.object_limit, 40);
}

TEST_F(Alternatives, ManyObjectsInViewStopSpawning) {
    map_object& nest = spawner(0);
    g.run.fps = 50;  // the limit holds still
    for (int k = 0; k < 4; ++k) g.world.draw_list.push_back(std::prev(g.world.objects.items().end()));
    struct case_t {
        int32_t limit;
        bool spawns;
    };
    const case_t cases[] = {{3, false}, {4, true}, {0, true}};  // 0 switches the limit off
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.limit);
        g.run.object_limit = c.limit;
        EXPECT_EQ(spawn(nest, 40) > 0, c.spawns);
    }
    g.world.draw_list.clear();
}

// With every limit switched off a spawner that spawns itself doubles the world every few steps;
// the ceiling holds the whole object list, however the world got its records, and says so once.
TEST_F(Alternatives, TheSpawnCeilingHoldsWhenEveryLimitIsOff) {
    dir.write("gfx/breeder.txt", lines({"object_internal_name.", "#BREEDER", "object_create_child_random.", "1",
                                        "object_child0_gfx_ai42.", "breeder.txt"}));
    g.run.object_limit = 0;
    g.settings.spawn_ceiling = 12;
    for (int k = 0; k < 3; ++k) place("far.txt", 5000, 5000);  // records not in view count too
    map_object& nest = spawner(0);
    nest.d().child0_gfx_ai42 = "breeder.txt";
    testing::internal::CaptureStderr();
    for (int round = 0; round < 60; ++round) {
        // Every record but the three far ones spawns, as a draw list of them all would.
        std::vector<map_object*> breeders;
        for (map_object& o : g.world.objects.items())
            if (o.x != 5000) breeders.push_back(&o);
        for (map_object* o : breeders) spawn(*o, 1);
        ASSERT_LE(g.world.objects.size(), 12u);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g.world.objects.size(), 12u);
    EXPECT_EQ(g.spawning.ceiling_reached, 1);
    // Once, naming the setting, however often the ceiling held a child back.
    EXPECT_NE(said.find("SPAWN_CEILING"), std::string::npos) << said;
    EXPECT_EQ(said.find("SPAWN_CEILING"), said.rfind("SPAWN_CEILING")) << said;

    // Below the ceiling again, children come again.
    g.settings.spawn_ceiling = 20;
    EXPECT_GT(spawn(nest, 40), 0u);
    EXPECT_LE(g.world.objects.size(), 20u);
}

// A signal to end stops the step's walk over the draw list and the world pass's over the list: in a
// world that spawns without bound a pass could take longer than anyone waits, and the program
// ends at the next pass anyway.
TEST_F(Alternatives, ASignalToEndStopsTheStepsSpawning) {
    test_support::write_picture(dir / "gfx/nest.png", 4, 4, {90, 60, 30});
    map_object& nest = spawner(0);
    nest.d().sprite = plat::load_sprite(dir / "gfx/nest.png", true);
    g.world.draw_list.push_back(std::prev(g.world.objects.items().end()));
    g.run.object_limit = 0;
    ASSERT_EQ(std::raise(SIGTERM), 0);  // no handler is set: only the request shows
    ASSERT_EQ(plat::termination_requested(), SIGTERM);
    simulate(40);
    EXPECT_EQ(g.world.objects.size(), 1u);
    // Nor does the world pass go on through the list: the spawner in view is not entered again.
    g.run.engine_internal_screen_w = g.run.engine_internal_screen_h = 200;
    nest.d().use_indexer = 1;
    world_pass();
    EXPECT_TRUE(g.world.draw_list.empty());
    plat::shutdown();  // forgets the request, so the next start is clean
    EXPECT_EQ(plat::termination_requested(), 0);
}

// An object that changes at random is replaced by its alternative, and the replaced record goes at
// the end of the pass: one that changes into itself keeps the world at one record.
TEST_F(Alternatives, ARandomChangeLeavesNoRecordBehind) {
    test_support::write_picture(dir / "gfx/box.png", 4, 4, {90, 60, 30});
    dir.write("gfx/flicker.txt", lines({"object_file#", "box", "object_type#", "png", "object_internal_name.",
                                        "#FLICKER", "object_change_on_collision.", "1", "object_change_on_random.",
                                        "1", "object_alternative_gfx_ai.", "flicker.txt", "object_transparency.",
                                        "0"}));
    g.run.engine_internal_screen_w = g.run.engine_internal_screen_h = 200;
    place(g.settings.graphic_path + "flicker.txt", 40, 60);
    int changes = 0;
    for (int pass = 0; pass < 100; ++pass) {
        const map_object* before = &g.world.objects.items().front();
        world_pass();
        ASSERT_EQ(g.world.objects.size(), 1u) << "pass " << pass;
        const map_object& now = g.world.objects.items().front();
        EXPECT_EQ(now.is_active, 1);
        EXPECT_EQ(now.cd().internal_name.view(), "#FLICKER");
        if (&now != before) ++changes;
    }
    EXPECT_GT(changes, 20);  // about every second pass
}

TEST_F(Alternatives, SortKeepsLayerOrderAndClearsTheRequest) {
    const int8_t layers[] = {3, -2, 3, 0};
    for (int8_t layer : layers) place("x.txt").layer = layer;
    auto& items = g.world.objects.items();
    std::next(items.begin(), 0)->x = 1;
    std::next(items.begin(), 2)->x = 2;
    g.world.resort_objects = true;
    sort_objects();
    std::vector<int> order;
    for (const map_object& o : items) order.push_back(o.layer * 10 + static_cast<int>(o.x));
    EXPECT_EQ(order, (std::vector<int>{-20, 0, 31, 32}));
    EXPECT_FALSE(g.world.resort_objects);
}

TEST_F(Alternatives, DeactivatedObjectsLeaveTheWorldUnsaved) {
    map_object& o = object("#COIN");
    deactivate_object();
    EXPECT_EQ(o.is_active, 0);
    EXPECT_EQ(o.cd().collision, 0);
    EXPECT_EQ(o.cd().do_not_save, 1);
    EXPECT_EQ(o.remove, 1);
}

// The frame update's walk over draw_list spawns from each spawner in view, and the walk goes on
// from the spawner's own entry although the child became current.
TEST_F(Alternatives, SpawnersInViewSpawnDuringTheStep) {
    test_support::write_picture(dir / "gfx/nest.png", 4, 4, {90, 60, 30});
    map_object& nest = spawner(3);
    nest.d().sprite = plat::load_sprite(dir / "gfx/nest.png", true);
    map_object& other = spawner(1);
    other.d().sprite = plat::load_sprite(dir / "gfx/nest.png", true);
    auto& items = g.world.objects.items();
    for (auto it = items.begin(); it != items.end(); ++it) g.world.draw_list.push_back(it);
    g.run.object_limit = 0;
    simulate(200);
    EXPECT_EQ(g.world.objects.size(), 2u + 3u + 1u);
    EXPECT_EQ(nest.cd().children_created, 4);
    EXPECT_EQ(other.cd().children_created, 2);
    EXPECT_TRUE(g.world.resort_objects);
    g.world.draw_list.clear();
}

// The definition draws the pick when it reads the key; choosing then takes that name.
TEST_F(Alternatives, DefinedRandomAlternativesCoverTheFourNames) {
    struct case_t {
        const char* range;
        std::set<std::string> names;
    };
    const case_t cases[] = {
        {"3", {"a0.txt", "a1.txt", "a2.txt", "a3.txt"}},
        {"5", {"a0.txt", "a1.txt", "a2.txt", "a3.txt", ""}},  // picks 4 and 5 leave none
        {"0", {"a0.txt"}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.range);
        dir.write("gfx/stone.txt", lines({"object_alternative_random_gfx_ai0.", "a0.txt", "object_alternative_random_gfx_ai1.",
                                          "a1.txt", "object_alternative_random_gfx_ai2.", "a2.txt",
                                          "object_alternative_random_gfx_ai3.", "a3.txt",
                                          "object_use_random_alternative_gfx.", c.range}));
        std::set<std::string> seen;
        for (int k = 0; k < 120; ++k) {
            g.world.objects.clear();
            place(g.settings.graphic_path + "stone.txt");
            read_object_definition(define_current);
            const object_details& d = g.world.objects.current()->cd();
            seen.insert(d.alternative_gfx_ai.str());
            EXPECT_EQ(d.has_alternative, d.alternative_gfx_ai.empty() ? 0 : 1);
        }
        EXPECT_EQ(seen, c.names);
    }
}
