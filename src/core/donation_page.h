// The donation page: a local web page the game opens in the player's browser when it is quit.
#pragma once

namespace velmoor {

// The page's file name, in the working directory.
inline constexpr const char* donation_page_file = "velmoor.html";

// Opens base_dir + "velmoor.html" with the desktop's browser, without waiting for it, unless
// SHOW_DONATION_REQUEST switched the page off. A missing page or browser is not an error: the
// game goes on to quit or return all the same. Called by the quit action and the end screen.
void open_donation_page();

}  // namespace velmoor
