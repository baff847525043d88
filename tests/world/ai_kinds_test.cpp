// AI kind names: exact, case-sensitive lookup into the kind numbers the movement step uses.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "world/ai_kinds.h"

using namespace velmoor;

TEST(AiKinds, NamesGiveTheirKinds) {
    struct { std::string name; int kind; } cases[] = {
        {"#AI_NO_MOVE", 1},
        {"#AI_RANDOM_MOVE", 2},
        {"#AI_RANDOM_FAST_MOVE", 3},
        {"#AI_STATIC_MOVE", 4},
        {"#AI_CHANGE_DIRECTION", 5},
        {"#AI_PARENT_DIRECTION", 6},
        {"#ai_random_move", 0},   // case matters
        {"#AI_RANDOM_MOVE ", 0},  // the value is not trimmed
        {" #AI_NO_MOVE", 0},
        {"#AI_RANDOM", 0},        // no prefix matching
        {"AI_NO_MOVE", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ai_kind_from_name(c.name), c.kind) << '"' << c.name << '"';
}

TEST(AiKinds, TableHoldsEachKindOnce) {
    std::set<int> kinds;
    std::set<std::string_view> names;
    for (const ai_kind_name& entry : ai_kind_table()) {
        kinds.insert(entry.kind);
        names.insert(entry.name);
        EXPECT_EQ(ai_kind_from_name(entry.name), entry.kind);
    }
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(names.size(), ai_kind_table().size());
}
