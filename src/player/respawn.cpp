// Respawn marker, player save file and world snapshots (saving is not built yet).
#include "player/respawn.h"

#include "core/globals.h"
#include "platform/platform.h"

namespace velmoor {

bool saved_world_exists(const std::string& name) {
    g.world.loaded_from_snapshot = 0;
    for (const std::string& entry : plat::list_directory(g.settings.engine_snap_shot, "*")) {
        if (entry == name) {
            g.world.loaded_from_snapshot = 1;
            return true;
        }
    }
    return false;
}

void read_compass() {}
void write_compass() {}
void load_player() {}
void save_world_state(const std::string&) {}

}  // namespace velmoor
