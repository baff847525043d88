// Keyboard and controller state shared by both backends: snapshots of the real devices merged
// with scripted input, the "released once" rule of key_released, and the names of keys, buttons
// and pad mappings.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>

#include "platform/journal_internal.h"
#include "platform/platform_internal.h"
#include "platform/sdl/sdl_input.h"

namespace plat {

namespace detail {

// Clears the merged snapshot and the release memory, but leaves scripted_keys and scripted_pad
// alone, so the next snapshot brings scripted input back unless the caller resets those too.
void reset_input() {
    std::fill(std::begin(platform.keys), std::end(platform.keys), false);
    std::fill(std::begin(platform.seen_down), std::end(platform.seen_down), false);
    platform.pad = pad_state{};
    platform.real_pad = false;
}

// Accepts either case and returns 0 for anything but A to Z, so the name lookup only sees a single
// capital letter.
int letter_key_code(int letter) {
    if (letter >= 'a' && letter <= 'z') letter = std::toupper(letter);
    if (letter < 'A' || letter > 'Z') return 0;
    return script::key_code_from_name(std::string(1, static_cast<char>(letter)));
}

}  // namespace detail

using namespace detail;

bool keyboard_init() {
    // Both backends always have a keyboard: a real one, or the scripted one.
    return platform.initialised;
}

void keyboard_use_layout(bool on) {
    platform.keyboard_layout = on;
}

void keyboard_snapshot() {
    bool down[key_count] = {};
    if (platform.initialised) platform.ops->read_keys(down);
    for (int code = 0; code < key_count; ++code)
        platform.keys[code] = down[code] || platform.scripted_keys[code];
    journal_keys(platform.keys);
}

bool key_held(int code) {
    if (code < 0 || code >= key_count) return false;
    // Asking is what arms key_released: a press that no query saw while it was down is never
    // reported as released.
    if (platform.keys[code]) platform.seen_down[code] = true;
    return platform.keys[code];
}

bool key_released(int code) {
    if (code < 0 || code >= key_count) return false;
    if (platform.keys[code]) {
        platform.seen_down[code] = true;
        return false;
    }
    if (!platform.seen_down[code]) return false;
    // Forgetting the press makes the answer true once: down and queried gives false, up gives
    // true, and asking again gives false.
    platform.seen_down[code] = false;
    return true;
}

int controller_init() {
    if (!platform.initialised) return 0;
    if (platform.script_controller == scripted_link::disconnected) return journal_controllers(0);
    const int real = platform.ops->controller_open();
    if (real > 0) return journal_controllers(real);
    return journal_controllers(platform.script_controller == scripted_link::connected ? 1 : 0);
}

bool controller_poll() {
    if (!platform.initialised) return false;
    if (platform.script_controller == scripted_link::disconnected) {
        platform.pad = pad_state{};  // a controller that is gone holds nothing down
        platform.real_pad = false;
        bool connected = false;
        journal_pad(connected, platform.pad);
        return connected;
    }
    pad_state real;
    platform.real_pad = platform.ops->controller_read(real);
    const pad_state& scripted = platform.scripted_pad;
    pad_state merged;
    for (int b = 1; b <= button_count; ++b) merged.buttons[b] = real.buttons[b] || scripted.buttons[b];
    for (int s = 0; s < 3; ++s)
        for (int a = 0; a < 2; ++a)
            merged.axis[s][a] = scripted.axis[s][a] != 0 ? scripted.axis[s][a] : real.axis[s][a];
    // The hat follows the D-pad unless something moved it explicitly.
    int(&hat)[2] = merged.axis[static_cast<int>(stick::hat)];
    if (hat[0] == 0 && hat[1] == 0) {
        hat[0] = merged.buttons[8] ? 1000 : merged.buttons[7] ? -1000 : 0;
        hat[1] = merged.buttons[5] ? 1000 : merged.buttons[6] ? -1000 : 0;
    }
    platform.pad = merged;
    bool connected = platform.real_pad || platform.script_controller == scripted_link::connected;
    journal_pad(connected, platform.pad);
    return connected;
}

bool controller_button(int number) {
    return number >= 1 && number <= button_count && platform.pad.buttons[number];
}

int controller_axis_x(stick s) {
    const int i = static_cast<int>(s);
    return i >= 0 && i < 3 ? platform.pad.axis[i][0] : 0;
}

int controller_axis_y(stick s) {
    const int i = static_cast<int>(s);
    return i >= 0 && i < 3 ? platform.pad.axis[i][1] : 0;
}

std::string key_name(int code) {
    return script::key_name(code);
}

int key_code(std::string_view name) {
    return script::key_code_from_name(std::string(name));
}

namespace {

// Button names by number, as SDL's mapping lines name them (in capitals).
constexpr const char* button_names[button_count + 1] = {
    "",        "A",     "B",    "X",            "Y",             "DPAD_UP",   "DPAD_DOWN", "DPAD_LEFT",
    "DPAD_RIGHT", "START", "BACK", "LEFTSHOULDER", "RIGHTSHOULDER", "LEFTSTICK", "RIGHTSTICK",
};

// The platform field of a mapping line ("platform:Linux,") names the system it is for; a line
// without one is for every system.
bool mapping_for_this_system(const std::string& line) {
    const size_t at = line.find("platform:");
    if (at == std::string::npos) return true;
    const size_t end = line.find(',', at);
    return line.substr(at + 9, end == std::string::npos ? std::string::npos : end - at - 9) == "Linux";
}

}  // namespace

std::string button_name(int number) {
    return number >= 1 && number <= button_count ? button_names[number] : "";
}

int button_number(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int b = 1; b <= button_count; ++b)
        if (upper == button_names[b] || upper == std::to_string(b)) return b;
    return 0;
}

int add_controller_mappings(const std::string& path) {
    std::ifstream in(native_path(path));
    if (!in) {
        remember_error("pad mappings " + path + ": cannot be read");
        return -1;
    }
    if (platform.initialised && !is_headless()) return add_sdl_controller_mappings(path);
    // Without real pads the file is only read: "GUID,name,mapping...", comments start with '#'.
    int count = 0;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#' && std::count(line.begin(), line.end(), ',') >= 2 &&
            mapping_for_this_system(line))
            ++count;
    return count;
}

}  // namespace plat
