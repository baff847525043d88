// Gates and switches that a key object opens and closes.
#include "player/gates.h"

#include "engine/engine_state.h"
#include "world/object_sound.h"

namespace velmoor {

void switch_gate(map_object& o) {
    std::string& gate_key = g.world.switches.gate_key;
    if (o.d().internal_name.view() == "#LOOT_SWITCH") {
        o.d().collision = static_cast<flag>(1 - o.d().collision);
    } else if (o.is_active == 1) {
        play_object_sound(sound_event_remove);
        o.is_active = 0;
    } else if (o.is_active == 0) {
        play_object_sound(sound_event_remove);  // silent: the object is still inactive
        o.is_active = 1;
    } else {
        play_object_sound(sound_event_create);  // silent for the same reason
        o.is_active = 0;
    }
    gate_key = no_gate;
}

}  // namespace velmoor
