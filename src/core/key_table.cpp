// The kind names and key derivations the key tables share.
#include "core/key_table.h"

#include "core/numbers.h"

namespace velmoor {

// Supplies the kind names for key listings and the rules that cut a key out of a line without
// copying it.
std::string_view value_kind_name(value_kind kind) {
    switch (kind) {
    case value_kind::none: return "none";
    case value_kind::text: return "text";
    case value_kind::trimmed: return "trimmed";
    case value_kind::integer: return "integer";
    case value_kind::flag: return "flag";
    case value_kind::flag01: return "flag01";
    case value_kind::number: return "number";
    }
    return "?";
}

std::string_view key_trimmed(std::string_view line) { return trimmed_spaces(line); }

// Leading spaces stay part of the key: "  A " gives "  A". An empty or all-space line gives an
// empty view.
std::string_view key_without_trailing_spaces(std::string_view line) {
    const size_t end = line.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

}  // namespace velmoor
