// Data directory set-up below the profile directory, the key file and value scrambling.
#include "core/data_directory.h"

#include <cmath>
#include <cstdio>

#include "core/numbers.h"
#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {
namespace {

const char* const marker_name = "validdirectory.pj17";
const char* const key_name = "KEY";

bool usable_key(float key) { return std::isfinite(key) && key > 0; }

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
    if (plat::directory_exists(g.settings.engine_snap_shot)) return;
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
    plat::line_writer marker;
    if (!marker.create(g.settings.engine_snap_shot + marker_name) || !marker.close()) {
        std::fprintf(stderr, "data: cannot create the data directory %s\n", g.settings.engine_snap_shot.c_str());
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
        std::fprintf(stderr, "data: the key file %s cannot be read\n", key_path.c_str());
        return;
    }
    if (usable_key(g.run.scramble_key)) return;
    // Without a usable key every saved value would become 0 and reading would divide by zero:
    // start a new key instead. Older saves become unreadable, which they already were.
    if (!g.settings.engine_snap_shot.empty() && plat::directory_exists(g.settings.engine_snap_shot)) {
        std::fprintf(stderr, "data: no usable key file in %s, creating a new one\n",
                     g.settings.engine_snap_shot.c_str());
        write_key_file();
    }
    if (!usable_key(g.run.scramble_key)) g.run.scramble_key = 0;
}

bool scrambling_available() { return usable_key(g.run.scramble_key); }

std::string scramble_value(const std::string& text) {
    float value = static_cast<float>(parse_float(text));
    float product = value * g.run.scramble_key;
    product = product * scramble_constant;
    return format_number(product);
}

float unscramble_value(float value) {
    if (!scrambling_available()) return 0;
    float result = value / g.run.scramble_key;
    return result / scramble_constant;
}

}  // namespace velmoor
