// Keyboard and controller state shared by both backends: snapshots of the real devices merged
// with scripted input, and the "released once" rule of key_released.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/platform_internal.h"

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
    // Starts all false, so before init the snapshot holds scripted keys only.
    bool down[key_count] = {};
    if (platform.initialised) platform.ops->read_keys(down);
    for (int code = 0; code < key_count; ++code)
        platform.keys[code] = down[code] || platform.scripted_keys[code];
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
    // A scripted disconnect is tested before the device is opened, so it hides real controllers
    // too.
    if (!platform.initialised || platform.script_controller == scripted_link::disconnected) return 0;
    const int real = platform.ops->controller_open();
    if (real > 0) return real;
    return platform.script_controller == scripted_link::connected ? 1 : 0;
}

bool controller_poll() {
    if (!platform.initialised) return false;
    if (platform.script_controller == scripted_link::disconnected) {
        platform.pad = pad_state{};  // a controller that is gone holds nothing down
        platform.real_pad = false;
        return false;
    }
    pad_state real;
    platform.real_pad = platform.ops->controller_read(real);
    const pad_state& scripted = platform.scripted_pad;
    pad_state merged;
    for (int b = 1; b <= 10; ++b) merged.buttons[b] = real.buttons[b] || scripted.buttons[b];
    // A scripted axis value replaces the real one, except that 0 lets the real value through.
    for (int s = 0; s < 3; ++s)
        for (int a = 0; a < 2; ++a)
            merged.axis[s][a] = scripted.axis[s][a] != 0 ? scripted.axis[s][a] : real.axis[s][a];
    // The hat follows the D-pad unless something moved it explicitly.
    int(&hat)[2] = merged.axis[static_cast<int>(stick::hat)];
    // Either hat axis being nonzero keeps both as they are. Otherwise buttons 5 and 7 held give x
    // -1000 and y 1000; with opposite directions held, 8 beats 7 and 5 beats 6.
    if (hat[0] == 0 && hat[1] == 0) {
        hat[0] = merged.buttons[8] ? 1000 : merged.buttons[7] ? -1000 : 0;
        hat[1] = merged.buttons[5] ? 1000 : merged.buttons[6] ? -1000 : 0;
    }
    platform.pad = merged;
    return platform.real_pad || platform.script_controller == scripted_link::connected;
}

bool controller_button(int number) {
    // The range test comes first, so a bad number never indexes the array.
    return number >= 1 && number <= 10 && platform.pad.buttons[number];
}

int controller_axis_x(stick s) {
    const int i = static_cast<int>(s);
    return i >= 0 && i < 3 ? platform.pad.axis[i][0] : 0;
}

int controller_axis_y(stick s) {
    const int i = static_cast<int>(s);
    return i >= 0 && i < 3 ? platform.pad.axis[i][1] : 0;
}

}  // namespace plat
