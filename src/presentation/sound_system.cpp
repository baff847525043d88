// World music (not built yet: worlds stay silent).
#include "presentation/sound_system.h"

namespace velmoor {

void update_world_music() {}

void set_fight_music(bool) {}
}  // namespace velmoor
