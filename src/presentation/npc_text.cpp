// NPC texts (not built yet: no text window ever opens).
#include "presentation/npc_text.h"

namespace velmoor {

void draw_npc_text_window() {}

}  // namespace velmoor
