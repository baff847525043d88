// The player core file: the player's sounds, HUD pictures and layout, and the multiplier settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/core_state.h"
#include "core/key_table.h"
#include "platform/platform.h"

namespace velmoor {

// Reads the player core file at path (base_dir + PLAYER_SFX_INI) line by line and then loads its
// pictures. False when the file does not open (start-up then gives the player 10 hit points).
bool read_player_core_file(const std::string& path);
// Applies one line of the file: when the line, spaces trimmed, is a key, its value is the next
// line of file (empty at the end of the file); any other line does nothing.
void apply_player_setting(plat::line_reader& file, const std::string& key_line);
// Loads the HUD and inventory pictures named by the settings and zooms the bars to full size;
// a missing health bar or back switches PLAYER_HEALTH_BAR_SHOW off.
void load_player_pictures();
// Whether key is exactly (letter case included) a key of the player core file, for data checkers.
bool is_player_core_key(std::string_view key);
// The keys of the file.
const key_table<>& player_core_keys();

}  // namespace velmoor
