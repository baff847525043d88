// AI kind names of object definitions and the movement kind numbers they stand for.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace velmoor {

struct ai_kind_name {
    std::string_view name;  // value of "object_use_ai", compared exactly
    int8_t kind;            // ai_kind of the record
};

// Every known name in the order they are tested; the data checker reads the same table.
std::span<const ai_kind_name> ai_kind_table();

// The kind of a name as read from the definition file; any other text (also with surrounding
// spaces or in another case) gives 0, which the movement step treats like standing still.
int8_t ai_kind_from_name(std::string_view name);

}  // namespace velmoor
