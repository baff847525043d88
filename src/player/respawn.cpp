// Respawn marker, player save file and world snapshots (saving is not built yet).
#include "player/respawn.h"

#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {

void read_compass() {}
void write_compass() {}
void load_player() {}
void save_world_state(const std::string&) {}

}  // namespace velmoor
