// World transitions: the portal link table that says where each door of each world leads.
#pragma once

#include <span>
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

// Takes portal n (0..9) of the current world when the player touches it.
void portal(int n);

}  // namespace velmoor
