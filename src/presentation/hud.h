// The heads-up display: bars, number texts, the multiplier label and the player message.
#pragma once

#include <cstdint>
#include <string>

namespace velmoor {

// Recharges the shield, then (outside the intro) draws the inventory strip, the bars, the texts,
// the multiplier label and the player message.
void draw_hud();
// HP, LEVEL, SHIELD, AXE and QUEST texts and the credits line (nothing when SHOW_GUI_TEXT is 0).
void draw_hud_texts();
// The rising "XP x" label while the multiplier is 2 or more.
void draw_multiplier_label();
// Draws text above the player's head with a dark one-pixel shadow.
void draw_player_message(const std::string& text);

}  // namespace velmoor
