// Talking to villagers and reading signs: the contact that opens an NPC's text.
#pragma once

namespace velmoor {

// The current object touched the player: opens its text, or during a fight says why it cannot.
// Does nothing unless the object's npc_show_text_on_collision is set.
void talk_to_npc();

}  // namespace velmoor
