// NPC texts (not built yet: no text window ever opens).
#include "presentation/npc_text.h"

namespace velmoor {

void draw_npc_text_window() {}

void talk_to_npc() {}
}  // namespace velmoor
