// The table of AI kind names and the lookup the definition reader uses for "object_use_ai".
#include "world/ai_kinds.h"

namespace velmoor {

namespace {

constexpr ai_kind_name names[] = {
    {"#AI_NO_MOVE", 1},
    {"#AI_RANDOM_MOVE", 2},
    {"#AI_RANDOM_FAST_MOVE", 3},
    {"#AI_STATIC_MOVE", 4},
    {"#AI_CHANGE_DIRECTION", 5},
    {"#AI_PARENT_DIRECTION", 6},
};

}  // namespace

std::span<const ai_kind_name> ai_kind_table() { return names; }

int8_t ai_kind_from_name(std::string_view name) {
    for (const ai_kind_name& entry : names)
        if (entry.name == name) return entry.kind;
    return 0;
}

}  // namespace velmoor
