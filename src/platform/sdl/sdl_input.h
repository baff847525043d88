// Real keyboard and game controller of the sdl backend, and what the other platform files ask of
// its window.
#pragma once

#include <string>

#include "platform/platform_internal.h"

namespace plat::detail {

// Set-1 key code of an SDL scancode by its position on a US keyboard; 0 when it has none.
int key_code_at_position(SDL_Scancode scancode);
void sdl_read_keys(bool down[key_count]);
int sdl_controller_open();
bool sdl_controller_read(pad_state& pad);
void close_sdl_controller();
// Starts SDL's game-controller facility once; false (with a warning) when it cannot start.
bool start_sdl_controllers();
// Adds the mappings of a gamecontrollerdb.txt-style file; the count, or -1 when it cannot be read.
int add_sdl_controller_mappings(const std::string& path);

// The window side of the sdl backend (sdl_backend.cpp). While the window is smaller than the
// internal size, frames are drawn into a texture of the internal size that presenting scales down
// as a whole with linear filtering; choose_frame_target starts or ends that for the window's
// current size.
void choose_frame_target();
// Whether the frame is being drawn into that texture.
bool drawing_through_frame();
// Clears the window and copies the texture into it, letterboxed; the renderer then draws into the
// window.
void show_frame_in_window();

}  // namespace plat::detail
