// World transitions: the portal rule, the quest-done redirect and the reload of an extended world.
#include "simulation/transitions.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/diagnostics.h"
#include "core/save_set.h"
#include "engine/engine_state.h"
#include "events/screen_message.h"
#include "platform/platform.h"
#include "player/quests.h"
#include "player/respawn.h"
#include "world/world_file.h"

namespace velmoor {
namespace {

// A row's destination must be a world of the list. A path leads to the title, a world the list
// lacks nowhere: the player stays, is told, and nothing is saved on the way.
bool destination_known(int n, const std::string& destination) {
    if (world_name_known(destination)) return true;
    const std::string row = "the link of portal " + std::to_string(n) + " in " + g.run.current_world;
    if (!plain_file_name(destination)) {
        log_event(plat::log_level::warning, "world", "" + row + " leads to \"" + destination + "\", which is no world file name; the title is shown instead");
        g.run.next_world = intro_world;
        return false;
    }
    log_event(plat::log_level::warning, "world", "" + row + " leads to " + destination + ", which is not in the world list");
    raise_screen_message("Dieser Weg führt nirgendwohin: " + destination + " fehlt",
                         "This way leads nowhere: " + destination + " is missing", false);
    return false;
}

}  // namespace

void portal(int n) {
    if (g.player.in_fight == 1) {
        raise_screen_message("Kann während eines Kampfes das Gebiet nicht verlassen",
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
    const std::string won(quest_done_redirect_rule().to);
    if (g.run.current_world != quest_done_redirect_rule().from || !quest_done(won)) return 0;
    g.run.next_world = won;
    return 1;
}

void reload_extended_world() {
    // Saved under the name of the world file read, which the reload looks for.
    const std::string& name = g.run.loaded_world_entry;
    const bool saved = save_world_state(name);
    // Without a snapshot the reload would extend the world and save it again on every pass.
    if (plat::file_exists(g.settings.engine_snap_shot + name)) {
        g.run.current_world = "reload_final_map";
        // The reload takes the records as they stand instead of reading back what was just written.
        if (saved) keep_extended_world(name);
    } else {
        g.run.world_ready = 1;
    }
}

}  // namespace velmoor
