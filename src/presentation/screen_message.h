// The one-line player message above the player's head, raised in German and English by many parts.
#pragma once

#include <cstdint>
#include <string>

namespace velmoor {

// The shared player message; a new message replaces the one on screen at once.
struct screen_message_t {
    std::string text_de;           // German text
    std::string text_en;           // English text
    uint8_t raised = 0;            // 1 when raised, 0 once the HUD finds it expired
    int32_t duration_ms = 3000;    // display time of a normal message; a short one shows half
    int32_t hide_at = 0;           // clock value after which the message is no longer drawn
};

// Raises a message for duration_ms, or for half of it when short_message is set.
void raise_screen_message(const std::string& german, const std::string& english, bool short_message);
// The message's text in the configured language (German when LANGUAGE selected it, else English).
const std::string& screen_message_text();

}  // namespace velmoor
