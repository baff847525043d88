// The donation page, opened in the user's browser when the player quits or finishes the game.
#pragma once

namespace velmoor {

// Opens "velmoor.html" of the working directory with the desktop's browser when
// SHOW_DONATION_REQUEST is set; the game does not wait for it.
void open_donation_page();

}  // namespace velmoor
