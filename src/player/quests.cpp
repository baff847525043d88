// Quests: counting quest objects, completing a world's quest, the quest-done list and the marker.
#include "player/quests.h"

#include <string>
#include <string_view>
#include <utility>

#include "core/numbers.h"
#include "core/save_set.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/respawn.h"

namespace velmoor {
namespace {

// Without a file name the game keeps no list; a name with a folder part would lead out of the data
// directory.
bool list_configured() { return plain_file_name(g.settings.questdonelist); }
std::string quest_done_path() { return g.settings.engine_snap_shot + g.settings.questdonelist; }

struct quest_done_scan {
    bool listed = false;  // a complete line holds the name
    std::string whole;    // the complete lines, each with CR LF, as the list goes on from them
};

// One pass over the list. A last line without its line end was torn by a crash while an older
// engine appended it, so it holds no name.
quest_done_scan scan_quest_done(std::string_view world_name) {
    quest_done_scan scan;
    plat::line_reader file;
    if (!list_configured() || !file.open(quest_done_path())) return scan;
    while (!file.eof()) {
        const std::string_view line = file.next_line();
        if (!file.line_ended()) break;
        if (line == world_name) scan.listed = true;
        scan.whole.append(line).append("\r\n");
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
    // The world as won and its entry in the list are one save: a crash between the two would
    // leave the quest done in the world but not in the list.
    begin_save();
    append_quest_done(won_town);
    save_world_state(g.run.current_world);
    finish_save();
    g.run.next_world = won_town;
}

void append_quest_done(const std::string& world_name) {
    if (!list_configured()) return;
    quest_done_scan scan = scan_quest_done(world_name);
    if (scan.listed) return;
    // The list is written whole with the save it belongs to; a torn last line (it never counted)
    // is left out, so the name gets a line of its own.
    scan.whole.append(world_name).append("\r\n");
    begin_save();
    put_saved_file(g.settings.questdonelist, std::move(scan.whole));
    finish_save();
}

bool quest_done(const std::string& world_name) { return scan_quest_done(world_name).listed; }

}  // namespace velmoor
