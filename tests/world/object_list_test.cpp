// The object list: creation defaults, cursor semantics and the stable layer sort.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/engine_state.h"
#include "world/object_list.h"

using namespace velmoor;

namespace {
// Appends records with these layers; x numbers them in insertion order.
void fill(object_list_t& list, const std::vector<int>& layers) {
    for (size_t k = 0; k < layers.size(); ++k) {
        map_object& o = list.add_after_current();
        o.layer = static_cast<int8_t>(layers[k]);
        o.x = static_cast<int64_t>(k);
    }
}
std::vector<int64_t> order(const object_list_t& list) {
    std::vector<int64_t> xs;
    for (const map_object& o : list.items()) xs.push_back(o.x);
    return xs;
}
}  // namespace

TEST(ObjectList, NewRecordHasItsCreationDefaults) {
    map_object o;
    EXPECT_EQ(o.is_active, 1);
    EXPECT_EQ(o.shown, 1);
    EXPECT_EQ(o.definition_loaded, 0);
    EXPECT_EQ(o.d().sprite, 0);
    EXPECT_TRUE(o.source.empty());
    EXPECT_EQ(o.d().frames_default[23], 0);
}

TEST(ObjectList, SortIsStableAndComparesSignedBytes) {
    struct { std::vector<int> layers; std::vector<int64_t> expected; } cases[] = {
        {{5, 5, 5, 5}, {0, 1, 2, 3}},
        {{3, 1, 2, 1, 3}, {1, 3, 2, 0, 4}},
        {{0, 200, -1, 127}, {1, 2, 0, 3}},  // 200 is -56 as a signed byte
    };
    for (const auto& c : cases) {
        object_list_t list;
        fill(list, c.layers);
        list.sort_by_layer();
        EXPECT_EQ(order(list), c.expected);
    }
}

TEST(ObjectList, InsertionGoesAfterTheCurrentElement) {
    object_list_t list;
    fill(list, {0, 0, 0});           // 0 1 2
    list.first();
    map_object& inserted = list.add_after_current();
    inserted.x = 9;
    EXPECT_EQ(order(list), (std::vector<int64_t>{0, 9, 1, 2}));
    EXPECT_EQ(list.current(), &inserted);
    EXPECT_EQ(list.current_index(), 1);
}

TEST(ObjectList, RemovingTheCurrentElementKeepsIterationAndDropsDrawReferences) {
    object_list_t list;
    draw_list_t draw;
    fill(list, {0, 0, 0, 0});        // 0 1 2 3
    for (auto it = list.items().begin(); it != list.items().end(); ++it) draw.push_back(it);
    draw.push_back(draw[1]);         // a second reference to the same record
    // Remove every odd record while iterating, as the world pass does.
    std::vector<int64_t> visited;
    for (bool more = list.first(); more; more = list.next()) {
        visited.push_back(list.current()->x);
        if (list.current()->x % 2 == 1) list.remove_current(draw);
    }
    EXPECT_EQ(visited, (std::vector<int64_t>{0, 1, 2, 3}));
    EXPECT_EQ(order(list), (std::vector<int64_t>{0, 2}));
    ASSERT_EQ(draw.size(), 2u);
    for (object_ref ref : draw) EXPECT_EQ(ref->x % 2, 0);

    // Removing the first element leaves the cursor before the first; next() goes to the new first.
    list.first();
    list.remove_current(draw);
    EXPECT_FALSE(list.has_current());
    ASSERT_TRUE(list.next());
    EXPECT_EQ(list.current()->x, 2);
}

TEST(ObjectList, EmptyListOperationsAreHarmless) {
    object_list_t list;
    draw_list_t draw;
    EXPECT_FALSE(list.first());
    EXPECT_FALSE(list.next());
    list.remove_current(draw);
    list.sort_by_layer();
    EXPECT_EQ(list.current_index(), -1);
    EXPECT_EQ(list.current(), nullptr);
}

TEST(ObjectList, PlacedRecordStaysSmall) {
    // A world may place 100 000 records; the record plus its list node stays within 2 KiB.
    EXPECT_LE(sizeof(map_object) + 2 * sizeof(void*), 2048u);
}

TEST(ObjectList, KeptIndexAgreesWithTheListAfterEveryOperation) {
    object_list_t list;
    draw_list_t draw;
    auto counted = [&list]() -> long {
        if (!list.has_current()) return -1;
        long n = 0;
        for (auto it = list.items().begin(); it != list.current_ref(); ++it) ++n;
        return n;
    };
    // Each step changes the cursor one way; after each the kept index must match a fresh count.
    const std::vector<std::function<void()>> steps = {
        [&] { list.add_after_current().layer = 3; },
        [&] { list.add_after_current().layer = 1; },
        [&] { list.first(); },
        [&] { list.add_after_current().layer = 2; },  // in the middle
        [&] { list.next(); },
        [&] { list.next(); },
        [&] { list.next(); },                         // off the end: stays on the last
        [&] { list.remove_current(draw); },
        [&] { list.sort_by_layer(); },
        [&] { list.select(std::next(list.items().begin())); },
        [&] { list.add_after_current().layer = 9; },
        [&] { list.first(); list.remove_current(draw); },  // cursor before the first
        [&] { list.add_after_current().layer = 0; },  // at the front
        [&] { list.next(); },
        [&] { list.clear(); },
        [&] { list.add_after_current(); },
    };
    for (size_t k = 0; k < steps.size(); ++k) {
        steps[k]();
        EXPECT_EQ(list.current_index(), counted()) << "after step " << k;
    }
}

// Positions follow every change of the list: insertion, removal and the layer sort.
TEST(ObjectList, SelectsByPositionAfterEveryKindOfChange) {
    object_list_t list;
    draw_list_t draw;
    fill(list, {3, 1, 2});
    ASSERT_TRUE(list.select_position(1));
    EXPECT_EQ(list.current()->x, 1);
    EXPECT_EQ(list.current_index(), 1);
    list.add_after_current().x = 9;  // now 0, 1, 9, 2
    ASSERT_TRUE(list.select_position(2));
    EXPECT_EQ(list.current()->x, 9);
    list.remove_current(draw);  // now 0, 1, 2
    ASSERT_TRUE(list.select_position(2));
    EXPECT_EQ(list.current()->x, 2);
    list.sort_by_layer();  // layers 1, 2, 3: x 1, 2, 0
    ASSERT_TRUE(list.select_position(0));
    EXPECT_EQ(list.current()->x, 1);
    EXPECT_TRUE(list.next());
    EXPECT_EQ(list.current()->x, 2);
    // Out of range leaves the cursor where it was.
    EXPECT_FALSE(list.select_position(3));
    EXPECT_FALSE(list.select_position(-1));
    EXPECT_EQ(list.current()->x, 2);
}

// While a step walks the draw list, records can be added but a removal is refused loudly
// instead of leaving a dangling draw-list entry.
TEST(ObjectList, HeldRecordsCanBeAddedButNotRemoved) {
    object_list_t list;
    draw_list_t draw;
    fill(list, {0, 0});
    draw.push_back(list.current_ref());
    list.hold_records(true);
    list.add_after_current();
    EXPECT_EQ(list.size(), 3u);
    EXPECT_THROW(list.remove_current(draw), std::logic_error);
    EXPECT_THROW(list.clear(), std::logic_error);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(draw.size(), 1u);
    list.hold_records(false);
    list.remove_current(draw);
    EXPECT_EQ(list.size(), 2u);
}

// In AddressSanitizer builds records come from the ordinary heap, so reading a removed one is
// reported instead of silently reading a reused node.
TEST(ObjectListDeathTest, ReadingARemovedRecordIsReported) {
#if !VELMOOR_ORDINARY_RECORDS
    GTEST_SKIP() << "only an AddressSanitizer build sees freed records";
#else
    EXPECT_DEATH(
        {
            object_list_t list;
            draw_list_t draw;
            map_object* removed = &list.add_after_current();
            list.remove_current(draw);
            volatile int64_t x = removed->x;
            (void)x;
        },
        "use-after-free");
#endif
}

// The engine state is static: a program that returns from main with a world loaded hands its
// records back while static objects are destroyed, in an order no one chose.
TEST(ObjectListDeathTest, ExitingWithAWorldLoadedIsClean) {
    EXPECT_EXIT(
        {
            g.world.objects.add_after_current();
            g.world.objects.add_after_current();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
