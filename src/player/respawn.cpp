// Respawn marker, player save file and world snapshots (saving is not built yet: the player
// starts every load with new-game values).
#include "player/respawn.h"

#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {

void read_compass() {}
void write_compass() {}
// Until the save file is written, there is never one to read.
void load_player() { reset_player(); }

void reset_player() {
    player_t& p = g.player;
    p.hp = 10;
    p.hp_max = 10;
    p.xp = 0;
    p.xp_needed = 100;
    p.level = 0;
    p.shield_max = 10;
    p.axe = 10;
    p.gold = 0;
    p.xp_pending = 0;
    g.world.switches.quest_xp_reward = 0;
}
void save_world_state(const std::string&) {}
void leave_world() {
    if (g.world.switches.map_no_snapshot == 1) save_player();
    else save_world_state(g.run.loaded_world_entry);
}

void save_player() {}
void new_game_wipe() {}
}  // namespace velmoor
