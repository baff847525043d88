// Quests: counting quest objects, completing a world's quest, the quest-done list and the marker.
#include "player/quests.h"

#include <string_view>

#include "core/numbers.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/respawn.h"

namespace velmoor {
namespace {

// Without a file name the game keeps no list.
bool list_configured() { return !g.settings.questdonelist.empty(); }
std::string quest_done_path() { return g.settings.engine_snap_shot + g.settings.questdonelist; }

struct quest_done_scan {
    bool listed = false;       // a complete line holds the name
    bool ends_cleanly = true;  // the file is missing, empty or its last line has its line end
};

// One pass over the list. A last line without its line end was torn by a crash while it was
// being appended, so it holds no name yet.
quest_done_scan scan_quest_done(std::string_view world_name) {
    quest_done_scan scan;
    plat::line_reader file;
    if (!list_configured() || !file.open(quest_done_path())) return scan;
    while (!file.eof()) {
        const std::string_view line = file.next_line();
        if (!file.line_ended()) {
            scan.ends_cleanly = false;
            break;
        }
        if (line == world_name) scan.listed = true;
    }
    return scan;
}

}  // namespace

void count_quest_object() {
    world_switches_t& sw = g.world.switches;
    if (sw.quest_system_active != 1) return;
    const map_object* o = g.world.objects.current();
    const int points = o ? o->cd().add_to_quest : 0;
    if (sw.quests_remaining > 0 && points > 0) {
        sw.quests_done += points;
        sw.quests_remaining -= points;
        sw.quests_done_shown = static_cast<float>(sw.quests_done);
        update_bars();
    }
    // Runs again for every object that falls while the quest stays complete.
    if (sw.quests_remaining <= 0) {
        g.player.xp_pending += sw.quest_xp_reward;
        play_player_event_sound(event_win);
        complete_world_quest();
    }
}

void complete_world_quest() {
    if (g.run.current_world != attacked_town) return;
    save_world_state(g.run.current_world);
    g.run.next_world = won_town;
    append_quest_done(won_town);
}

void append_quest_done(const std::string& world_name) {
    const quest_done_scan scan = scan_quest_done(world_name);
    if (scan.listed) return;
    plat::line_writer file;
    if (!list_configured() || !file.append(quest_done_path())) return;
    // The append drops a torn last line first (it never counted), so the name gets a line of its own.
    file.write_line(world_name);
    file.close();
}

bool quest_done(const std::string& world_name) { return scan_quest_done(world_name).listed; }

}  // namespace velmoor
