// The one instance of the engine globals and its reset.
#include "core/globals.h"

namespace velmoor {

engine_t g;

void reset_engine_state() { g = engine_t{}; }

}  // namespace velmoor
