// Collects the key tables of every layer into one listing, and lists the AI kinds, the portal links and
// the world changes that no portal makes, so that the data tools ask the engine instead of keeping copies.
#include "engine/key_listing.h"

#include "core/configuration.h"
#include "core/core_state.h"
#include "core/numbers.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "core/player_core_file.h"
#include "player/quests.h"
#include "presentation/interface_settings.h"
#include "simulation/input.h"
#include "simulation/transitions.h"
#include "world/ai_kinds.h"
#include "world/definition_reader.h"
#include "world/world_file.h"

namespace velmoor {

// Builds tab-separated texts from the tables held in the running program, so a listing follows a
// table when it changes. engine_listing picks one of the four builders by name. Links depend on
// shared state: use_links_of_tree must run before link_listing if a data tree's links are to show,
// because it changes g and reads the link table again. The world changes are the exception: they
// are a list kept by hand here, and have to be edited along with the code that makes such a
// change.
std::string key_listing() {
    std::string out;
    configuration_keys().list(out);
    effects_keys().list(out);
    player_core_keys().list(out);
    interface_keys().list(out);
    definition_table().list(out);
    world_head_keys().list(out);
    world_body_keys().list(out);
    link_keys().list(out);
    return out;
}

std::string ai_kind_listing() {
    std::string out;
    for (const ai_kind_name& entry : ai_kind_table())
        out.append(entry.name).append("\t").append(std::to_string(entry.kind)).append("\n");
    return out;
}

namespace {

const char* link_kind_name(link_kind kind) {
    switch (kind) {
    case link_kind::full: return "full";
    case link_kind::no_previous: return "no_previous";
    case link_kind::plain: return "plain";
    }
    // The switch has no default, so a compiler can warn when a link_kind is added without a name
    // here.
    return "?";
}

}  // namespace

std::string link_listing() {
    const quest_redirect redirect = quest_done_redirect_rule();
    std::string out;
    // A redirecting row for worlds A and B, with a rule that leaves A, shows the rule's target on
    // A's line and "-" on B's.
    auto line = [&](std::string_view world, const portal_link& link) {
        // The redirect is tested only when leaving its own world.
        const bool redirected = link.redirect && world == redirect.from;
        out.append(world).append("\t").append(std::to_string(link.portal)).append("\t");
        out.append(link.destination.empty() ? std::string_view("previous") : link.destination).append("\t");
        out.append(link_kind_name(link.kind)).append("\t");
        out.append(redirected ? redirect.to : std::string_view("-")).append("\n");
    };
    for (const portal_link& link : portal_links()) {
        if (link.worlds.empty()) line("*", link);
        for (std::string_view world : link.worlds) line(world, link);
    }
    return out;
}

std::vector<world_change> world_changes() {
    // Static, because world_change holds string_views and the returned entries must not outlive
    // their text. It is taken from a fresh run_t, so changes to g.run do not show.
    static const std::string end_world = run_t{}.end_world;
    return {
        {intro_world, entrypoint_change, "Space on the title: a new game"},
        {intro_world, options_world, "O on the title"},
        {options_world, intro_world, "B on the options screen"},
        {attacked_town, won_town, "the world's quest completed"},
        {end_world, intro_world, "B or Y on the end screen"},
    };
}

std::string world_change_listing() {
    std::string out;
    for (const world_change& c : world_changes())
        out.append(c.from).append("\t").append(c.to).append("\t").append(c.what).append("\n");
    return out;
}

void use_links_of_tree(const std::string& dir) {
    // Only LINK_TABLE is taken from the configuration: the listing reads no other setting and
    // loads nothing.
    plat::line_reader file;
    if (!file.open(dir + "data/ini/ini.ini")) return;
    while (!file.eof()) {
        const auto* e = configuration_keys().find_line(file.next_line());
        // Lines come in pairs, key then value. The value is read even after an unknown key, or it
        // would be taken for the next key.
        const std::string_view value = file.next_line();
        if (e && e->key == "LINK_TABLE") g.settings.link_table = std::string(trimmed_spaces(value));
    }
    // read_link_table takes no arguments, so the folder and the link file name have to be in g
    // before the call.
    g.run.base_dir = dir;
    read_link_table();
}

std::optional<std::string> engine_listing(std::string_view name) {
    if (name == "keys") return key_listing();
    if (name == "ai-kinds") return ai_kind_listing();
    if (name == "links") return link_listing();
    if (name == "world-changes") return world_change_listing();
    return std::nullopt;
}

}  // namespace velmoor
