// Every key table of the engine, for --list-keys and the data tools.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmoor {

// One "<table>\t<key>\t<kind>" line per key, grouped by table (the file kind) and in each table's
// order: configuration, effects, player_core, interface, definition, world_head, world_body.
std::string key_listing();

// One "<name>\t<kind number>" line per AI kind name of "object_use_ai", in the order they are tested.
std::string ai_kind_listing();

// The portal link table in effect, one line per world a row names:
// "<world>\t<portal>\t<destination>\t<link kind>\t<redirect>". world is "*" for the row that
// applies in any other world; destination is "previous" for the way back to the world left; the
// link kind is full, no_previous or plain; redirect names the world the quest-done redirect leads
// to instead, else "-".
std::string link_listing();

// A change of world that no portal makes: from one world to another, and what makes it.
struct world_change {
    std::string_view from, to, what;
};
// The `to` that stands for the world the ENTRYPOINT setting names (the title's new game).
inline constexpr std::string_view entrypoint_change = "ENTRYPOINT";
// Every such change the engine's own code makes.
std::vector<world_change> world_changes();
// The same, one "<from>\t<to>\t<what makes it>" line each, for --list world-changes.
std::string world_change_listing();

// Makes the link table of the data tree in dir (with its trailing "/") the one in effect, as the
// game would read it, so that --list links shows it; a tree without a link file keeps the built-in.
void use_links_of_tree(const std::string& dir);

// The listing that --list NAME prints: "keys", "ai-kinds", "links" or "world-changes"; nullopt for
// another name.
std::optional<std::string> engine_listing(std::string_view name);

}  // namespace velmoor
