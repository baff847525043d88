// The object definition reader, and the key table and value rules that definition files are read by.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/key_table.h"
#include "core/numbers.h"
#include "world/map_object.h"

namespace velmoor {

// Creation modes of read_object_definition.
constexpr int define_current = 0;         // the world pass defines the current record
constexpr int define_alternative = 1;     // a new record replaces the current one
constexpr int define_child = 2;           // a new record spawned by the current one
constexpr int define_weapon_shot = 4;     // a new record fired by the player
constexpr int define_inventory_drop = 6;  // a new record dropped from the inventory

// Applies a definition file. Mode 0 works on the current record and returns 1 when it is defined
// already; a record whose file did not open once is not tried again (definition_missing). Modes
// 1, 2 and 4 first test that the file opens (else -1, nothing created); they and mode 6 add a
// record after the current one, which then stays current. Otherwise returns 0.
// Unknown modes do nothing and return 0. Handles a record already holds are freed before a key
// loads the same field again, so a definition can be applied any number of times. Mode 6 takes
// the dropped item's definition path, used whole; the inventory removes the item itself.
int read_object_definition(int mode, const std::string& dropped_item = {});
// Where a definition that another definition names (an alternative, a child, the weapon) lies: in
// the naming file's folder.
std::string named_definition_path(std::string_view naming_file, std::string_view name);

// The name an object shows the player in a language (language_english or language_german of the
// settings): object_ingame_name_de in German when the definition gives one that is not blank,
// otherwise object_ingame_name.
std::string ingame_name_in(const object_details& d, int language);

// ----- value rules -----

// Leading spaces and tabs skipped, then the engine's integer syntax; 64-bit.
int64_t definition_integer(std::string_view text);
// The engine's float syntax after leading spaces and tabs; the whole value "+Infinity",
// "-Infinity" or "NaN" (any case) gives that value.
double definition_float(std::string_view text);

// ----- key table -----

// A key works on the record being defined, knowing the creation mode of the read.
using definition_key = key_entry<map_object&, int>;

// Every key in the order the reader tests them; the data checker reads the same table.
std::span<const definition_key> definition_keys();
// The table itself: its lookup, value rules and line loop are the reader's.
const key_table<map_object&, int>& definition_table();
const definition_key* find_definition_key(std::string_view key);
bool is_definition_key(std::string_view key);
// The key a key line stands for: trimmed of spaces; a line with "#" counts whole, any other only
// up to its first "." (no "." gives "", which matches no key).
std::string definition_key_of(std::string_view line);

}  // namespace velmoor
