// The one instance of the engine state and its reset.
#include "engine/engine_state.h"

#include "simulation/controls.h"

namespace velmoor {

engine_t g;

void reset_engine_state() {
    g = engine_t{};
    // The bindings' defaults come from the controls table.
    set_default_controls();
}

}  // namespace velmoor
