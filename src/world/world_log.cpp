// Engine log entries that name the loaded world's current map object.
#include "world/world_log.h"

#include "engine/engine_state.h"

namespace velmoor {

logged_object current_logged_object() {
    const map_object* object = g.world.objects.current();
    return {object ? object->source.str() : std::string(), g.world.objects.current_index()};
}

void log_engine_error() { write_log_entry(current_logged_object()); }

}  // namespace velmoor
