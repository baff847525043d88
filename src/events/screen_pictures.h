// The full-screen pictures of the configuration (boot, pause, loading, game over, ...), each read
// from its file when it is first shown.
#pragma once

#include "events/events_state.h"

namespace velmoor {

// Names every screen picture's file from the settings; nothing is read yet.
void name_screen_pictures();
// The picture's sprite, read from its file on the first call. 0 when no file is configured or the
// file cannot be read; the platform's warning names the file on that first call only.
plat::sprite screen_picture_sprite(screen_picture& picture);
// Frees the picture's pixels for good: it is not read again (the boot screen, shown once).
void discard_screen_picture(screen_picture& picture);

}  // namespace velmoor
