// The modal screens (not built yet: each returns at once and the state stays as it is).
#include "presentation/dialogs.h"

namespace velmoor {

void pause_dialog() {}
void game_over_dialog() {}
void controller_lost_dialog() {}
void end_screen_step() {}

}  // namespace velmoor
