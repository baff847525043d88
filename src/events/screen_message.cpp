// The shared player message: raising it and choosing its language.
#include "events/screen_message.h"

#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {

// There is one message at a time: raising another overwrites both texts and restarts the deadline.
void raise_screen_message(const std::string& german, const std::string& english, bool short_message) {
    screen_message_t& m = g.screen_message;
    m.text_de = german;
    m.text_en = english;
    m.raised = 1;
    m.hide_at = plat::clock_ms() + (short_message ? m.duration_ms / 2 : m.duration_ms);
}

// The language is looked up on each call; the reference points into the shared message, so the
// next raise changes its text.
const std::string& screen_message_text() {
    const screen_message_t& m = g.screen_message;
    return g.settings.language == language_german ? m.text_de : m.text_en;
}

}  // namespace velmoor
