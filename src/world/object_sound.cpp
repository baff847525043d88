// The object sound step (not built yet: objects stay silent).
#include "world/object_sound.h"

namespace velmoor {

void play_object_sound(int) {}

}  // namespace velmoor
