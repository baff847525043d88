// The drawing surface shared by both backends: opening, clearing, presenting, screenshots and
// the window calls that each backend answers in its own way.
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "platform/platform_internal.h"

namespace plat {

namespace detail {

namespace {

void close_screen() {
    if (!g.renderer) return;
    release_textures();
    g.ops->close_screen();
    g.renderer = nullptr;
    g.target = nullptr;
    g.window = nullptr;
    g.offscreen = nullptr;
    g.internal_w = g.internal_h = 0;
    g.frame.clear();
    g.frame_valid = false;
}

// Reads the drawing surface as it is now into rgba (internal size, RGBA rows).
bool read_surface(std::vector<uint8_t>& rgba) {
    rgba.resize(static_cast<size_t>(g.internal_w) * g.internal_h * 4);
    if (SDL_RenderReadPixels(g.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                             g.internal_w * 4) != 0) {
        warn_once("readback", std::string("the drawn frame cannot be read back: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

void release_textures() {
    release_sprite_textures();
    release_text_textures();
}

void release_graphics() {
    release_fonts();
    release_sprites();
    close_screen();
}

}  // namespace detail

using namespace detail;

bool open_screen(int internal_w, int internal_h, int x, int y, bool vsync, const std::string& title) {
    if (!g.initialised) {
        fail("open_screen called before init");
        return false;
    }
    close_screen();
    internal_w = std::max(1, internal_w);
    internal_h = std::max(1, internal_h);
    g.internal_w = internal_w;
    g.internal_h = internal_h;
    if (!g.ops->open_screen(internal_w, internal_h, x, y, vsync, title)) {
        g.internal_w = g.internal_h = 0;
        return false;
    }
    g.frame.assign(static_cast<size_t>(internal_w) * internal_h * 4, 0);
    g.frame_valid = false;
    SDL_SetRenderDrawBlendMode(g.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(g.renderer, 0, 0, 0, 255);
    SDL_RenderClear(g.renderer);
    return true;
}

bool screen_open() {
    return g.renderer != nullptr;
}

void clear(uint32_t colour) {
    if (!g.renderer) return;
    Uint8 r, gr, b;
    unpack_colour(colour, r, gr, b);
    SDL_SetRenderDrawColor(g.renderer, r, gr, b, 255);
    SDL_RenderClear(g.renderer);
}

void flip() {
    if (!g.initialised) return;
    if (g.renderer) {
        // Reading the frame back stalls a GPU renderer, so only runs that will take a screenshot
        // keep a copy of every presented frame.
        if (g.keep_frames) g.frame_valid = read_surface(g.frame);
        g.ops->present();
    }
    g.ops->pump_events();
}

void keep_presented_frames(bool on) {
    g.keep_frames = on;
}

bool save_screenshot(const std::string& png_path) {
    if (!g.renderer) {
        fail("screenshot " + png_path + ": no screen is open");
        return false;
    }
    std::vector<uint8_t> pixels;
    if (g.frame_valid) pixels = g.frame;
    else if (!read_surface(pixels)) return false;
    // What the player sees is opaque, whatever alpha the drawing left in the surface.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return write_png_rgba(png_path, g.internal_w, g.internal_h, pixels);
}

bool read_png_rgba(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgba) {
    SDL_Surface* loaded = IMG_Load(native_path(path).c_str());
    if (!loaded) {
        fail("picture " + path + " cannot be read: " + IMG_GetError());
        return false;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!converted) {
        fail("picture " + path + " cannot be converted: " + SDL_GetError());
        return false;
    }
    w = converted->w;
    h = converted->h;
    rgba.resize(static_cast<size_t>(w) * h * 4);
    SDL_LockSurface(converted);
    const auto* pixels = static_cast<const uint8_t*>(converted->pixels);
    const size_t row_bytes = static_cast<size_t>(w) * 4;
    for (int row = 0; row < h; ++row)
        std::memcpy(rgba.data() + row * row_bytes, pixels + static_cast<size_t>(row) * converted->pitch,
                    row_bytes);
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

bool write_png_rgba(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    if (w < 1 || h < 1 || rgba.size() < static_cast<size_t>(w) * h * 4) {
        fail("picture " + path + ": no pixels to write");
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba.data()), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        fail("picture " + path + ": " + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, native_path(path).c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) fail("picture " + path + " cannot be written: " + IMG_GetError());
    return ok;
}

void set_filtering(bool bilinear) {
    g.bilinear = bilinear;
}

bool window_minimised() {
    return g.ops && g.renderer && g.ops->window_minimised();
}

bool window_maximised() {
    return g.ops && g.renderer && g.ops->window_maximised();
}

void minimise_window() {
    if (g.ops && g.renderer) g.ops->minimise_window();
}

void maximise_window() {
    if (g.ops && g.renderer) g.ops->maximise_window();
}

void hide_cursor() {
    if (g.ops) g.ops->hide_cursor();
}

window_event take_window_event() {
    if (g.events.empty()) return window_event::none;
    const window_event e = g.events.front();
    g.events.pop_front();
    return e;
}

double dpi_scale() {
    return g.ops ? g.ops->dpi_scale() : 1.0;
}

}  // namespace plat
