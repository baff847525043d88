// NPC texts: the text window at the bottom of the screen.
#pragma once

namespace velmoor {

// Draws the NPC text window; called every frame in every state, it draws only while a text is open.
void draw_npc_text_window();

}  // namespace velmoor
