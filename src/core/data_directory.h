// The per-user data directory, its key file, and the scrambling of saved player values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmoor {

// Fixed values of the scrambling; they must never change once save files exist.
constexpr float scramble_constant = 7.3137f;
constexpr unsigned key_random_maximum = 100000;
constexpr float key_offset = 1.5f;

// Sets engine_snap_shot to home_dir + value and creates the directory, its marker and a new key
// file when the directory does not exist yet.
void set_up_data_directory(const std::string& value);
// Creates the directory (last level only), the marker file and the key file. The folder is locked
// first, so that a second game starting at the same moment cannot write a key of its own.
void create_data_directory();
// Locks the data directory for this game (its file LOCK). False only when another running game
// holds it; without a folder, or on a file system without locks, the game goes on unguarded.
bool lock_data_directory();
// A new random key.
float make_scramble_key();
// Reads the key file into scramble_key. A missing, unreadable or unusable key (0, negative, not a
// number) is replaced by a new key file, so that values are never scrambled with 0.
void read_key_file();
// Whether a usable key is present; saving is refused without one.
bool scrambling_available();
// A number multiplied by the key and the constant in double precision, written as the shortest
// decimal text (no exponent) that reads back as the same product, so that unscramble_text gives
// the number back exactly: every whole number and every float the game holds. Saves written
// before kept the product as a float with ten decimals; both read back.
std::string scramble_number(double value);
// The same for a number in text (parsed by the float rules).
std::string scramble_value(const std::string& text);
// A saved line back to the number that was scrambled, or nothing when the line is no number
// (a sign, digits and a decimal part, with blanks around) or no key is present. A line that this
// engine wrote gives its number exactly; one that the engine wrote in single precision gives the
// simplest number that the old scrambling turns into it (99, not 99.0000076).
std::optional<double> unscramble_text(std::string_view line);
// The number before scrambling, divided in double precision; 0 when no key is present.
float unscramble_value(float value);

}  // namespace velmoor
