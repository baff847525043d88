// World transitions: the portal link table that says where each door of each world leads.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velmoor {

// What taking a link does besides requesting the destination.
enum class link_kind {
    full,         // remember the world left, save it, then go
    no_previous,  // save and go, without remembering the world left
    plain,        // only go: no save
};

// One row of the link table: portal n in one of the listed worlds leads to the destination.
struct portal_link {
    int portal;                                   // 0..9
    std::span<const std::string_view> worlds;     // the worlds it applies in; empty: any other world
    std::string_view destination;                 // empty: the previous world
    link_kind kind;
    bool redirect;                                // a quest-done redirect stands over the destination
};

// Every row, in table order.
std::span<const portal_link> portal_links();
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

// Out of "0.worldmap", once the quest-done list names "swamptown_win.worldmap", the way leads
// there: sets next_world and returns 1; else 0.
int quest_done_redirect();

// After extend_world generated objects: saves the world and asks the main loop to read it again
// from its snapshot (current_world "reload_final_map"), so that what the player sees is what is
// saved. When no snapshot could be written the world counts as ready as it stands.
void reload_extended_world();

}  // namespace velmoor
