// The sdl backend: a real window drawn straight at the renderer's logical size (the internal size,
// letterboxed to the window) or, while the window is smaller, through a frame of the internal size
// scaled down as a whole; full screen and window, the window's messages, the real clock and real
// message boxes.
#include <algorithm>
#include <cmath>

#include "platform/platform_internal.h"
#include "platform/sdl/sdl_input.h"

namespace plat::detail {

namespace {

// A normal window never grows past this when the desktop does not tell its size.
constexpr int fallback_window_w = 1280, fallback_window_h = 720;

bool sdl_start() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fail(std::string("no video device: ") + SDL_GetError());
        return false;
    }
    // SDL falls back to drivers that show nothing when no display answers; a player would face
    // an invisible game, so those count as no video device unless asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
        fail("no video device: no display was found (SDL_VIDEODRIVER=" + driver +
             " runs without one)");
        SDL_Quit();
        return false;
    }
    platform.sdl_started = true;
    return true;
}

// Index of the display that holds the point, else the first one.
int display_at(int x, int y) {
    const SDL_Point p{x, y};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&p, &bounds)) return i;
    }
    return 0;
}

// A normal window's size: the internal size when the desktop has room for it, so pictures reach the
// window pixel for pixel; else shrunk to fit, keeping the proportions.
SDL_Point windowed_size(int display, int w, int h) {
    SDL_Rect room{0, 0, fallback_window_w, fallback_window_h};
    if (SDL_GetDisplayUsableBounds(display, &room) != 0 || room.w < 1 || room.h < 1)
        room = {0, 0, fallback_window_w, fallback_window_h};
    const double scale = std::min({1.0, static_cast<double>(room.w) / w, static_cast<double>(room.h) / h});
    return {std::max(1, static_cast<int>(std::lround(w * scale))), std::max(1, static_cast<int>(std::lround(h * scale)))};
}

SDL_Window* create_window(int w, int h, int x, int y, const std::string& title) {
    const int display = display_at(x, y);
    if (platform.options.windowed) {
        const SDL_Point size = windowed_size(display, w, h);
        return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                SDL_WINDOWPOS_CENTERED_DISPLAY(display), size.x, size.y,
                                SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    }
    // Borderless and covering the usable area of the display that holds (x, y), as a maximised
    // window would, also where no window manager maximises it.
    SDL_Rect area{x, y, w, h};
    if (SDL_GetDisplayUsableBounds(display, &area) != 0) SDL_GetDisplayBounds(display, &area);
    return SDL_CreateWindow(title.c_str(), area.x, area.y, area.w, area.h,
                            SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_MAXIMIZED);
}

void destroy_screen() {
    if (platform.scaled_target) SDL_DestroyTexture(platform.scaled_target);
    platform.scaled_target = nullptr;
    if (platform.renderer) SDL_DestroyRenderer(platform.renderer);
    if (platform.window) SDL_DestroyWindow(platform.window);
    platform.renderer = nullptr;
    platform.window = nullptr;
}

bool sdl_open_screen(int w, int h, int x, int y, bool vsync, const std::string& title) {
    // The renderer draws in painter's order and never reads depth or stencil: without those
    // buffers Mesa's software rasteriser can take screen-aligned quads as rectangles.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    platform.window = create_window(w, h, x, y, title);
    if (!platform.window) {
        fail(std::string("the window cannot be opened: ") + SDL_GetError());
        return false;
    }
    const Uint32 vsync_flag = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    platform.renderer = SDL_CreateRenderer(platform.window, -1, SDL_RENDERER_ACCELERATED | vsync_flag);
    if (!platform.renderer) {
        warn(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        platform.renderer = SDL_CreateRenderer(platform.window, -1, SDL_RENDERER_SOFTWARE);
    }
    // Drawn straight to the window: an intermediate surface stretched to it would cost a full
    // screen of fragments more per frame. The renderer scales the internal size to the window,
    // keeping its proportions, with black bars where they differ.
    if (!platform.renderer || SDL_RenderSetLogicalSize(platform.renderer, w, h) != 0) {
        fail(std::string("the drawing surface cannot be made: ") + SDL_GetError());
        destroy_screen();
        return false;
    }
    SDL_RendererInfo info{};
    platform.gpu = SDL_GetRendererInfo(platform.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    platform.full_screen = !platform.options.windowed;
    choose_frame_target();
    return true;
}

}  // namespace

bool drawing_through_frame() {
    return platform.scaled_target && SDL_GetRenderTarget(platform.renderer) == platform.scaled_target;
}

void show_frame_in_window() {
    SDL_SetRenderTarget(platform.renderer, nullptr);
    SDL_SetRenderDrawColor(platform.renderer, 0, 0, 0, 255);
    SDL_RenderClear(platform.renderer);
    // The logical size letterboxes the copy, as it does direct drawing.
    SDL_RenderCopy(platform.renderer, platform.scaled_target, nullptr, nullptr);
}

void choose_frame_target() {
    int out_w = 0, out_h = 0;
    if (!platform.renderer || SDL_GetRendererOutputSize(platform.renderer, &out_w, &out_h) != 0) return;
    const bool smaller = out_w < platform.internal_w || out_h < platform.internal_h;
    if (smaller == drawing_through_frame()) return;
    if (!smaller) {
        SDL_SetRenderTarget(platform.renderer, nullptr);
        return;
    }
    if (!platform.scaled_target) {
        platform.scaled_target = SDL_CreateTexture(platform.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                                   platform.internal_w, platform.internal_h);
        if (!platform.scaled_target) {
            warn_once("frame target", std::string("a window smaller than the game is drawn picture by picture: ") +
                                          SDL_GetError());
            return;
        }
        SDL_SetTextureScaleMode(platform.scaled_target, SDL_ScaleModeLinear);
    }
    if (SDL_SetRenderTarget(platform.renderer, platform.scaled_target) != 0)
        warn_once("frame target", std::string("a window smaller than the game is drawn picture by picture: ") +
                                      SDL_GetError());
}

namespace {

void sdl_present() {
    if (drawing_through_frame()) show_frame_in_window();
    SDL_RenderPresent(platform.renderer);
    // The window may have changed its size since the last frame.
    choose_frame_target();
}

void sdl_pump_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            queue_window_event(window_event::close);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) queue_window_event(window_event::close);
            else if (e.window.event != SDL_WINDOWEVENT_ENTER && e.window.event != SDL_WINDOWEVENT_LEAVE)
                queue_window_event(window_event::other);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
            // The next detection opens the first controller again.
            platform.pads_changed = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.clicks == 2)
                queue_window_event(window_event::left_double_click);
            break;
        default:
            break;
        }
    }
}

// A modal wait polls about a hundred times a second: quick enough for a button press, and the
// process sleeps nearly all the time.
void sdl_pause() {
    SDL_Delay(10);
}

int32_t sdl_clock_ms() {
    const uint64_t now = SDL_GetTicks64();
    if (!platform.clock_started) {
        platform.clock_started = true;
        platform.clock_base = now;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(now - platform.clock_base));
}

bool sdl_show_box(const std::string& title, const std::string& text, box_buttons buttons,
                  box_answer& answer) {
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            lines += text[i];
        }
    }
    const SDL_MessageBoxButtonData ok_buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"}};
    const SDL_MessageBoxButtonData yes_no_buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "No"}};
    const bool yes_no = buttons == box_buttons::yes_no;
    const SDL_MessageBoxData data{
        SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
        platform.window,
        title.c_str(),
        lines.c_str(),
        yes_no ? 2 : 1,
        yes_no ? yes_no_buttons : ok_buttons,
        nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) return false;
    if (!yes_no) answer = box_answer::ok;
    else answer = pressed == 1 ? box_answer::yes : box_answer::no;
    return true;
}

bool sdl_window_minimised() {
    return platform.window && (SDL_GetWindowFlags(platform.window) & SDL_WINDOW_MINIMIZED) != 0;
}

bool sdl_window_maximised() {
    return platform.window && (SDL_GetWindowFlags(platform.window) & SDL_WINDOW_MAXIMIZED) != 0;
}

void sdl_minimise_window() {
    if (platform.window) SDL_MinimizeWindow(platform.window);
}

void sdl_maximise_window() {
    if (platform.window) SDL_MaximizeWindow(platform.window);
}

// Only from minimised: restoring a maximised window would shrink it.
void sdl_restore_window() {
    if (sdl_window_minimised()) SDL_RestoreWindow(platform.window);
}

void sdl_set_full_screen(bool on) {
    SDL_Window* window = platform.window;
    if (!window) return;
    if (on) {
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            warn(std::string("the window cannot go full screen: ") + SDL_GetError());
            return;
        }
    } else {
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0 && SDL_SetWindowFullscreen(window, 0) != 0) {
            warn(std::string("the window cannot leave full screen: ") + SDL_GetError());
            return;
        }
        // The borderless window of start-up becomes a normal one too, centred on its display.
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0) SDL_RestoreWindow(window);
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowResizable(window, SDL_TRUE);
        const SDL_Point size = windowed_size(display, platform.internal_w, platform.internal_h);
        SDL_SetWindowSize(window, size.x, size.y);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
    platform.full_screen = on;
    queue_window_event(window_event::other);
}

void sdl_hide_cursor() {
    if (SDL_ShowCursor(SDL_DISABLE) < 0) warn(std::string("the cursor cannot be hidden: ") + SDL_GetError());
}

double sdl_dpi_scale() {
    const int display = platform.window ? std::max(0, SDL_GetWindowDisplayIndex(platform.window)) : 0;
    float vertical = 0;
    if (SDL_GetDisplayDPI(display, nullptr, nullptr, &vertical) != 0) return 1.0;
    const double scale = vertical / 96.0;
    return scale < 0.5 || scale > 4.0 ? 1.0 : scale;
}

void sdl_shutdown() {
    close_sdl_controller();
    if (platform.controller_subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    platform.controller_subsystem = false;
}

const backend_ops ops = {
    .start = sdl_start,
    .open_screen = sdl_open_screen,
    .close_screen = destroy_screen,
    .present = sdl_present,
    .pump_events = sdl_pump_events,
    .pause = sdl_pause,
    .clock_ms = sdl_clock_ms,
    .read_keys = sdl_read_keys,
    .controller_open = sdl_controller_open,
    .controller_read = sdl_controller_read,
    .show_box = sdl_show_box,
    .window_minimised = sdl_window_minimised,
    .window_maximised = sdl_window_maximised,
    .minimise_window = sdl_minimise_window,
    .maximise_window = sdl_maximise_window,
    .restore_window = sdl_restore_window,
    .set_full_screen = sdl_set_full_screen,
    .hide_cursor = sdl_hide_cursor,
    .dpi_scale = sdl_dpi_scale,
    .shutdown = sdl_shutdown,
};

}  // namespace

const backend_ops& sdl_backend() {
    return ops;
}

}  // namespace plat::detail
