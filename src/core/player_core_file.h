// The player core file: the player's sounds, HUD pictures and layout.
#pragma once

#include <string>

#include "platform/platform.h"

namespace velmoor {

// Settings of the player core file (HUD pictures and layout, sounds, inventory strip).
struct player_core_t {
    float player_health_bar_position_x = 0;  // anchor of the health bar
    float player_health_bar_position_y = 0;
    std::string xp_multiplicator_font;       // face of font slot 4
    float xp_multiplicator_font_size = 0;
    std::string player_info_font;            // face of font slot 5
    float player_info_font_size = 0;
};

void read_player_core_file(const std::string& path);

}  // namespace velmoor
