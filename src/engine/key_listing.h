// Every key table of the engine, for --list-keys and the data tools.
#pragma once

#include <string>

namespace velmoor {

// One "<table>\t<key>\t<kind>" line per key, grouped by table (the file kind) and in each table's
// order: configuration, effects, player_core, interface, definition, world_head, world_body.
std::string key_listing();

}  // namespace velmoor
