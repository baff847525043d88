// The headless backend: an off-screen frame drawn by SDL's software renderer, no window or
// device, a virtual clock and scripted input only. Runs are deterministic.
#include "platform/platform_internal.h"

namespace plat::detail {

namespace {

bool headless_start() {
    // Nothing to start: the software renderer, SDL_image and SDL_ttf need no video subsystem.
    return true;
}

bool headless_open_screen(int w, int h, int, int, bool, const std::string&) {
    // The pictures' own format: SDL blends a copy between equal formats on its fast path, about
    // twice as fast as one that converts every pixel.
    platform.offscreen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!platform.offscreen) {
        fail(std::string("the off-screen frame cannot be made: ") + SDL_GetError());
        return false;
    }
    platform.renderer = SDL_CreateSoftwareRenderer(platform.offscreen);
    if (!platform.renderer) {
        fail(std::string("the software renderer cannot start: ") + SDL_GetError());
        SDL_FreeSurface(platform.offscreen);
        platform.offscreen = nullptr;
        return false;
    }
    platform.full_screen = !platform.options.windowed;
    return true;
}

void headless_close_screen() {
    if (platform.renderer) SDL_DestroyRenderer(platform.renderer);
    if (platform.offscreen) SDL_FreeSurface(platform.offscreen);
}

void headless_present() {}

void headless_pump_events() {}

int32_t headless_clock_ms() {
    return static_cast<int32_t>(static_cast<uint32_t>(platform.virtual_ms));
}

void headless_read_keys(bool[key_count]) {}

int headless_controller_open() {
    return 0;
}

bool headless_controller_read(pad_state&) {
    return false;
}

bool headless_show_box(const std::string&, const std::string&, box_buttons, box_answer&) {
    return false;
}

bool headless_window_minimised() {
    return platform.headless_minimised;
}

// The frame stands for a maximised window whenever it is not minimised.
bool headless_window_maximised() {
    return !platform.headless_minimised;
}

// Like a window manager, reports a change of the window's state as an event.
void set_headless_minimised(bool minimised) {
    if (platform.headless_minimised == minimised) return;
    platform.headless_minimised = minimised;
    queue_window_event(window_event::other);
}

void headless_minimise_window() {
    set_headless_minimised(true);
}

void headless_restore_window() {
    set_headless_minimised(false);
}

// Full screen or not, the frame keeps its size; the change reaches the engine as a window event.
void headless_set_full_screen(bool on) {
    platform.full_screen = on;
    queue_window_event(window_event::other);
}

void headless_nothing() {}

double headless_dpi_scale() {
    return 1.0;
}

const backend_ops ops = {
    .start = headless_start,
    .open_screen = headless_open_screen,
    .close_screen = headless_close_screen,
    .present = headless_present,
    .pump_events = headless_pump_events,
    .pause = headless_nothing,  // the virtual clock moves with the passes, not with time
    .clock_ms = headless_clock_ms,
    .read_keys = headless_read_keys,
    .controller_open = headless_controller_open,
    .controller_read = headless_controller_read,
    .show_box = headless_show_box,
    .window_minimised = headless_window_minimised,
    .window_maximised = headless_window_maximised,
    .minimise_window = headless_minimise_window,
    .maximise_window = headless_restore_window,
    .restore_window = headless_restore_window,
    .set_full_screen = headless_set_full_screen,
    .hide_cursor = headless_nothing,
    .dpi_scale = headless_dpi_scale,
    .shutdown = headless_nothing,
};

}  // namespace

const backend_ops& headless_backend() {
    return ops;
}

}  // namespace plat::detail
