// The debug overlay (not built yet: draws nothing).
#include "core/debug_overlay.h"

namespace velmoor {

void draw_debug_overlay() {}

}  // namespace velmoor
