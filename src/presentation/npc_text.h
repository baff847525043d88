// NPC texts: the text window at the bottom of the screen.
#pragma once

namespace velmoor {

// Draws the NPC text window; called every frame in every state, it draws only while a text is open.
void draw_npc_text_window();

// Opens the current object's text when the player touches an NPC or a hint sign.
void talk_to_npc();
}  // namespace velmoor
