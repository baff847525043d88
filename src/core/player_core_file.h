// The player core file: the player's sounds, HUD pictures and layout.
#pragma once

#include <string>

namespace velmoor {

void read_player_core_file(const std::string& path);

}  // namespace velmoor
