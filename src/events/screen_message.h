// The one-line player message above the player's head, raised in German and English by many parts.
#pragma once

#include <string>

#include "events/events_state.h"

namespace velmoor {

// Raises a message for duration_ms, or for half of it when short_message is set.
void raise_screen_message(const std::string& german, const std::string& english, bool short_message);
// The message's text in the configured language (German when LANGUAGE selected it, else English).
const std::string& screen_message_text();

}  // namespace velmoor
