// World transitions: the portal link table as data, its lookup, the portal rule and the reload of
// an extended world.
#include "simulation/transitions.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/save_set.h"
#include "engine/engine_state.h"
#include "events/screen_message.h"
#include "platform/platform.h"
#include "player/quests.h"
#include "player/respawn.h"
#include "world/world_file.h"

namespace velmoor {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view town[] = {"town.worldmap"sv};
constexpr std::string_view in_town[] = {"in_town_town.worldmap"sv};
constexpr std::string_view town_houses[] = {"attack_up_house.worldmap"sv, "shield_up_house.worldmap"sv,
                                            "power_up_house.worldmap"sv};
constexpr std::string_view swamp_houses[] = {"swamp_power_up_house.worldmap"sv, "swamp_shield_up_house.worldmap"sv,
                                             "swamp_attack_up_house.worldmap"sv};
constexpr std::string_view swamp_win_houses[] = {"swamp_power_up_house_win.worldmap"sv,
                                                 "swamp_shield_up_house_win.worldmap"sv,
                                                 "swamp_attack_up_house_win.worldmap"sv};
constexpr std::string_view def_house[] = {"def_house.worldmap"sv};
constexpr std::string_view dark_temple[] = {"dark_temple.worldmap"sv};
constexpr std::string_view hub[] = {"0.worldmap"sv};
constexpr std::string_view dungeon[] = {"dungeon_0_2.worldmap"sv};
constexpr std::string_view dungeon_inner[] = {"dungeon_0_2_01.worldmap"sv};
constexpr std::string_view swamptown[] = {"swamptown.worldmap"sv};
constexpr std::string_view swamp_house[] = {"swamp_house.worldmap"sv};
constexpr std::string_view swamp_fight_win[] = {"swamp_house_fight_win.worldmap"sv};
constexpr std::string_view swamptown_win[] = {"swamptown_win.worldmap"sv};
constexpr std::string_view swamptowns[] = {"swamptown.worldmap"sv, "swamptown_win.worldmap"sv};
constexpr std::string_view world_1[] = {"1.worldmap"sv};
constexpr std::span<const std::string_view> any_other{};

using k = link_kind;

const portal_link links[] = {
    {0, in_town, "town.worldmap", k::full, false},
    {0, town_houses, "in_town_town.worldmap", k::full, false},
    {0, swamp_houses, "swamptown_attack.worldmap", k::full, false},
    {0, swamp_win_houses, "swamptown_win.worldmap", k::full, false},
    {0, def_house, "in_town_town.worldmap", k::full, false},
    {0, dark_temple, "swamptown_win.worldmap", k::full, false},
    {0, town, "in_town_town.worldmap", k::full, false},
    {0, hub, "swamptown.worldmap", k::full, true},
    {0, dungeon, "0.worldmap", k::full, false},
    {0, dungeon_inner, "dungeon_0_2.worldmap", k::full, false},
    {0, swamptown, "swamp_house.worldmap", k::full, false},
    {0, swamp_house, "swamptown_attack.worldmap", k::full, false},
    {0, swamp_fight_win, "swamptown_win.worldmap", k::full, false},
    {0, swamptown_win, "swamp_house_fight_win.worldmap", k::full, false},
    {1, hub, "town.worldmap", k::no_previous, false},
    {1, in_town, "attack_up_house.worldmap", k::full, false},
    {1, town, "in_town_town.worldmap", k::full, false},
    {1, dungeon, "dungeon_0_2_01.worldmap", k::full, false},
    {1, def_house, "", k::plain, false},
    {1, swamptown, "swamp_attack_up_house.worldmap", k::full, false},
    {1, swamptown_win, "swamp_attack_up_house_win.worldmap", k::full, false},
    {2, in_town, "shield_up_house.worldmap", k::full, false},
    {2, hub, "dungeon_0_2.worldmap", k::full, false},
    {2, swamptown, "swamp_shield_up_house.worldmap", k::full, false},
    {2, swamptown_win, "swamp_shield_up_house_win.worldmap", k::full, false},
    {3, in_town, "def_house.worldmap", k::full, false},
    {3, swamptown, "swamp_power_up_house.worldmap", k::full, false},
    {3, swamptown_win, "swamp_power_up_house_win.worldmap", k::full, false},
    {4, in_town, "power_up_house.worldmap", k::full, false},
    {4, swamptowns, "0.worldmap", k::full, false},
    {5, swamptown_win, "dark_temple.worldmap", k::full, false},
    // The end of the game: without this row no door leads to the end world and its end screen.
    {1, dark_temple, "endofworld.worldmap", k::full, false},
    {8, hub, "1.worldmap", k::no_previous, false},
    {8, any_other, "intro.worldmap", k::plain, false},
    {9, town, "0.worldmap", k::no_previous, false},
    {9, hub, "town.worldmap", k::no_previous, false},
    {9, world_1, "0.worldmap", k::no_previous, false},
    {9, any_other, "intro.worldmap", k::plain, false},
};

// A row's destination must be a world of the list. A path leads to the title, a world the list
// lacks nowhere: the player stays, is told, and nothing is saved on the way.
bool destination_known(int n, const std::string& destination) {
    if (world_name_known(destination)) return true;
    const std::string row = "the link of portal " + std::to_string(n) + " in " + g.run.current_world;
    if (!plain_file_name(destination)) {
        log_and_print("world: " + row + " leads to \"" + destination + "\", which is no world file name; the title is shown instead");
        g.run.next_world = intro_world;
        return false;
    }
    log_and_print("world: " + row + " leads to " + destination + ", which is not in the world list");
    raise_screen_message("Dieser Weg führt nirgendwohin: " + destination + " fehlt",
                         "This way leads nowhere: " + destination + " is missing", false);
    return false;
}

}  // namespace

std::span<const portal_link> portal_links() { return links; }

quest_redirect quest_done_redirect_rule() { return {"0.worldmap"sv, "swamptown_win.worldmap"sv}; }

const portal_link* find_portal_link(int portal, std::string_view current_world) {
    const portal_link* fallback = nullptr;
    for (const portal_link& link : links) {
        if (link.portal != portal) continue;
        if (link.worlds.empty()) {
            if (!fallback) fallback = &link;
        } else if (std::find(link.worlds.begin(), link.worlds.end(), current_world) != link.worlds.end()) {
            return &link;
        }
    }
    return fallback;
}

void portal(int n) {
    if (g.player.in_fight == 1) {
        raise_screen_message("Kann waehrend eines Kampfes das Gebiet nicht verlassen",
                             "Cannot leave the area during a fight", false);
        return;
    }
    const portal_link* link = find_portal_link(n, g.run.current_world);
    if (!link) return;
    std::string destination(link->destination);
    if (destination.empty()) {
        // The way back before any full link was taken leads nowhere: an empty name would load
        // the last listed world instead.
        if (g.transitions.previous_world.empty()) return;
        destination = g.transitions.previous_world;
    }
    if (!destination_known(n, destination)) return;
    if (link->kind != link_kind::plain) {
        if (link->kind == link_kind::full) g.transitions.previous_world = g.run.current_world;
        leave_world();
        if (quest_done_redirect() == 1 && link->redirect) return;
    }
    g.run.next_world = destination;
}

int quest_done_redirect() {
    static const std::string won(quest_done_redirect_rule().to);
    if (g.run.current_world != quest_done_redirect_rule().from || !quest_done(won)) return 0;
    g.run.next_world = won;
    return 1;
}

void reload_extended_world() {
    // Saved under the name of the world file read, which the reload looks for.
    const std::string& name = g.run.loaded_world_entry;
    save_world_state(name);
    // Without a snapshot the reload would extend the world and save it again on every pass.
    if (plat::file_exists(g.settings.engine_snap_shot + name))
        g.run.current_world = "reload_final_map";
    else
        g.run.world_ready = 1;
}

}  // namespace velmoor
