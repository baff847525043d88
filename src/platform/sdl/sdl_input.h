// Real keyboard and game controller of the sdl backend.
#pragma once

#include "platform/platform_internal.h"

namespace plat::detail {

// Set-1 key code of an SDL scancode by its position on a US keyboard; 0 when it has none.
int key_code_at_position(SDL_Scancode scancode);
void sdl_read_keys(bool down[key_count]);
int sdl_controller_open();
bool sdl_controller_read(pad_state& pad);
void close_sdl_controller();

}  // namespace plat::detail
