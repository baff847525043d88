// The frame display: the game window, the world pass, the HUD and the flip.
#include "presentation/display.h"

#include "core/globals.h"
#include "platform/platform.h"

namespace velmoor {

void open_game_screen(int x, int y) {
    plat::open_screen(static_cast<int>(g.settings.engine_internal_screen_w_f),
                      static_cast<int>(g.settings.engine_internal_screen_h_f), x, y, g.settings.vsync == 1,
                      "Velmoor");
}

// Not built yet: the boot picture stays on screen.
void display_frame() {}

}  // namespace velmoor
