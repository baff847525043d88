// Data directory set-up below the profile directory, the key file and value scrambling.
#include "core/data_directory.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/numbers.h"
#include "core/random.h"
#include "core/save_set.h"
#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {
namespace {

const char* const marker_name = "validdirectory.pj17";
const char* const key_name = "KEY";

bool usable_key(float key) { return std::isfinite(key) && key > 0; }

// Floats on each side of the quotient that may have given an old save's product.
constexpr int old_neighbours = 4;

// The product as saves before double precision computed it: two roundings to single precision.
float single_precision_product(float value) {
    volatile float product = value * g.run.scramble_key;  // kept apart: no fused multiply
    return product * scramble_constant;
}

// The shortest decimal text that reads back as the same double, without an exponent.
std::string shortest_fixed(double value) {
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
    std::string text(buffer, end);
    if (text == "-0") text = "0";
    return text;
}

// Significant digits of a float's shortest decimal form.
size_t shortest_digits(float value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    size_t digits = 0;
    for (const char* c = buffer; c != end && *c != 'e'; ++c) digits += *c >= '0' && *c <= '9';
    return digits;
}

std::string_view trimmed_blanks(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// A sign, digits and a decimal part (digits on at least one side of the point): what the
// scrambling ever wrote for a finite number.
bool decimal_number(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    return digits > 0 && i == text.size() && text.size() < 400;
}

// Writes a fresh key file and reads the key back from its text, so that the key in use is always
// the value parsed from the file.
bool write_key_file() {
    plat::line_writer writer;
    if (!writer.create(g.settings.engine_snap_shot + key_name)) return false;
    writer.write_text(format_number(make_scramble_key()));
    if (!writer.close()) return false;
    plat::line_reader reader;
    if (!reader.open(g.settings.engine_snap_shot + key_name)) return false;
    g.run.scramble_key = static_cast<float>(parse_float(reader.read_line()));
    return true;
}

}  // namespace

void set_up_data_directory(const std::string& value) {
    g.settings.engine_snap_shot = g.run.home_dir + value;
    // The data checker reads and never writes.
    if (g.diagnostics.collect || plat::directory_exists(g.settings.engine_snap_shot)) return;
    create_data_directory();
}

void create_data_directory() {
    // A fresh Linux account may have neither ~/.local nor ~/.local/share yet: the profile folder
    // is made with every missing parent, or no game could ever be saved. The data directory
    // itself is still one level below it.
    const std::string& home = g.run.home_dir;
    for (size_t slash = home.find('/', 1); slash != std::string::npos; slash = home.find('/', slash + 1)) {
        const std::string folder = home.substr(0, slash + 1);
        if (!plat::directory_exists(folder)) plat::create_directory(folder);
    }
    plat::create_directory(g.settings.engine_snap_shot);
    // Another game that made the folder at the same moment writes the key; this one stops at start-up.
    if (!lock_data_directory()) return;
    plat::line_writer marker;
    if (!marker.create(g.settings.engine_snap_shot + marker_name) || !marker.close()) {
        plat::log_line(plat::log_level::error, "data", "cannot create the data directory " + g.settings.engine_snap_shot);
        return;
    }
    write_key_file();
}

float make_scramble_key() {
    return static_cast<float>(random(key_random_maximum)) / scramble_constant + key_offset;
}

void read_key_file() {
    const std::string key_path = g.settings.engine_snap_shot + key_name;
    plat::line_reader reader;
    if (reader.open(key_path)) {
        float key = static_cast<float>(parse_float(reader.read_line()));
        if (usable_key(key)) {
            g.run.scramble_key = key;
            return;
        }
    } else if (plat::file_exists(key_path)) {
        // There but unreadable (permissions, a lock): replacing it would lose every save for good.
        plat::log_line(plat::log_level::error, "data", "the key file " + key_path + " cannot be read");
        return;
    }
    if (usable_key(g.run.scramble_key)) return;
    // Without a usable key every saved value would become 0 and reading would divide by zero:
    // start a new key instead. Older saves become unreadable, which they already were.
    if (!g.settings.engine_snap_shot.empty() && plat::directory_exists(g.settings.engine_snap_shot)) {
        plat::log_line(plat::log_level::warning, "data",
                       "no usable key file in " + g.settings.engine_snap_shot + ", creating a new one");
        write_key_file();
    }
    if (!usable_key(g.run.scramble_key)) g.run.scramble_key = 0;
}

bool scrambling_available() { return usable_key(g.run.scramble_key); }

bool lock_data_directory() {
    const std::string& dir = g.settings.engine_snap_shot;
    g.run.save_set.lock_held = 0;
    if (dir.empty() || !plat::directory_exists(dir)) return true;
    switch (plat::lock_file(dir + lock_file_name)) {
    case plat::lock_state::held: g.run.save_set.lock_held = 1; return true;
    case plat::lock_state::held_by_other: return false;
    case plat::lock_state::unavailable: break;
    }
    plat::log_line(plat::log_level::warning, "data",
                   "the data directory " + dir + " cannot be locked; another game on it would not be noticed");
    return true;
}

std::string scramble_number(double value) {
    const double product = value * static_cast<double>(g.run.scramble_key) * static_cast<double>(scramble_constant);
    if (!std::isfinite(product)) return format_number(product);
    return shortest_fixed(product);
}

std::string scramble_value(const std::string& text) { return scramble_number(parse_float(text)); }

std::optional<double> unscramble_text(std::string_view line) {
    const std::string_view text = trimmed_blanks(line);
    if (!scrambling_available() || !decimal_number(text)) return std::nullopt;
    const double product = std::strtod(std::string(text).c_str(), nullptr);
    if (!std::isfinite(product)) return std::nullopt;
    const double key = g.run.scramble_key, constant = scramble_constant;
    const double value = product / constant / key;
    // Written by this engine: the text is exactly what the value scrambles to.
    const float single = static_cast<float>(value);
    if (std::isfinite(single) && scramble_number(single) == text) return single;
    const double whole = std::nearbyint(value);
    if (std::fabs(whole) < 9007199254740992.0 && scramble_number(whole) == text) return whole;
    // Written in single precision: the old product keeps fewer digits than the value needs, so
    // the numbers next to the quotient are tried, and of those that give the product the one with
    // the fewest digits wins.
    const float old_product = static_cast<float>(product);
    if (!std::isfinite(single)) return value;
    float best = single;
    size_t best_digits = SIZE_MAX;
    float candidate = single;
    for (int i = 0; i < old_neighbours; ++i) candidate = std::nextafter(candidate, -INFINITY);
    for (int i = 0; i <= 2 * old_neighbours; ++i, candidate = std::nextafter(candidate, INFINITY)) {
        if (single_precision_product(candidate) != old_product) continue;
        const size_t digits = shortest_digits(candidate);
        if (digits < best_digits ||
            (digits == best_digits && std::fabs(candidate - value) < std::fabs(best - value))) {
            best = candidate;
            best_digits = digits;
        }
    }
    return best_digits == SIZE_MAX ? value : static_cast<double>(best);
}

float unscramble_value(float value) {
    if (!scrambling_available()) return 0;
    return static_cast<float>(static_cast<double>(value) / scramble_constant / g.run.scramble_key);
}

}  // namespace velmoor
