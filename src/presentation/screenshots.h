// The screenshot key's pictures: the frame being shown, into the user's pictures folder.
#pragma once

namespace velmoor {

// When the screenshot key asked for one, writes the frame about to be shown as
// <pictures folder>/velmoor/velmoor-<date>_<time>.png (a number added when that name is taken) and
// raises a short message; a file that cannot be written is named on stderr and in the message.
// Called right before the frame is shown, so the message appears from the next frame on.
void take_wanted_screenshot();

}  // namespace velmoor
