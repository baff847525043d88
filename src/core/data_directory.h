// The per-user data directory, its key file, and the scrambling of saved player values.
#pragma once

#include <string>

namespace velmoor {

// Fixed values of the scrambling; they must never change once save files exist.
constexpr float scramble_constant = 7.3137f;
constexpr unsigned key_random_maximum = 100000;
constexpr float key_offset = 1.5f;

// Sets engine_snap_shot to home_dir + value and creates the directory, its marker and a new key
// file when the directory does not exist yet.
void set_up_data_directory(const std::string& value);
// Creates the directory (last level only), the marker file and the key file.
void create_data_directory();
// A new random key.
float make_scramble_key();
// Reads the key file into scramble_key. A missing, unreadable or unusable key (0, negative, not a
// number) is replaced by a new key file, so that values are never scrambled with 0.
void read_key_file();
// Whether a usable key is present; saving is refused without one.
bool scrambling_available();
// The number in text, multiplied by the key and the constant, as the engine's number text.
std::string scramble_value(const std::string& text);
// The number before scrambling; 0 when no key is present.
float unscramble_value(float value);

}  // namespace velmoor
