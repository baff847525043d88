// The one instance of the engine state and its reset.
#include "engine/engine_state.h"

namespace velmoor {

engine_t g;

void reset_engine_state() { g = engine_t{}; }

}  // namespace velmoor
