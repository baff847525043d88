// World transitions: the portal link table that says where each door of each world leads, and the
// portal rule that takes a door.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/key_table.h"
#include "simulation/simulation_state.h"

namespace velmoor {

// Every row of the table in effect (the link file's, else the built-in one), in table order.
std::span<const portal_link> portal_links();
// Reads the link file named by LINK_TABLE into the table in effect; without the setting or the file
// the built-in table stays (data written for it plays unchanged). Problems are reported with file
// and line; a row that cannot be used is left out.
void read_link_table();
// What the link file's keys work on while it is read.
struct link_reading {
    std::vector<portal_link>& rows;  // the rows read so far; the last one is being filled
    const plat::line_reader& file;   // for the line of each row
};
// The keys of the link file.
const key_table<link_reading&>& link_keys();
// The row of portal n for the current world: a row naming the world, else the row for any other
// world; nullptr when neither exists.
const portal_link* find_portal_link(int portal, std::string_view current_world);

// Takes portal n (0..9) of the current world when the player touches it: refused during a fight;
// otherwise saves the world left when the link says so and requests the destination.
void portal(int n);

// Out of `from`, once the quest-done list names `to`, a link marked redirect leads to `to`.
struct quest_redirect {
    std::string_view from, to;
};
quest_redirect quest_done_redirect_rule();

// Out of the redirect's world, once the quest-done list names its target, the way leads there:
// sets next_world and returns 1; else 0.
int quest_done_redirect();

// After extend_world generated objects: saves the world and asks the main loop to read it again
// from its snapshot (current_world "reload_final_map"), so that what the player sees is what is
// saved. When no snapshot could be written the world counts as ready as it stands.
void reload_extended_world();

}  // namespace velmoor
