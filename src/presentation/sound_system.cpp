// World music and object sounds (music is not built yet).
#include "presentation/sound_system.h"

namespace velmoor {

void update_world_music() {}
void play_object_sound(int) {}

}  // namespace velmoor
