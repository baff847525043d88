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
    if (!platform.renderer) return;
    release_textures();
    platform.ops->close_screen();
    platform.renderer = nullptr;
    platform.target = nullptr;
    platform.window = nullptr;
    platform.offscreen = nullptr;
    platform.internal_w = platform.internal_h = 0;
    platform.frame.clear();
    platform.frame_valid = false;
}

// Reads the drawing surface as it is now into rgba (internal size, RGBA rows).
bool read_surface(std::vector<uint8_t>& rgba) {
    rgba.resize(static_cast<size_t>(platform.internal_w) * platform.internal_h * 4);
    if (SDL_RenderReadPixels(platform.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                             platform.internal_w * 4) != 0) {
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
    if (!platform.initialised) {
        fail("open_screen called before init");
        return false;
    }
    close_screen();
    internal_w = std::max(1, internal_w);
    internal_h = std::max(1, internal_h);
    platform.internal_w = internal_w;
    platform.internal_h = internal_h;
    if (!platform.ops->open_screen(internal_w, internal_h, x, y, vsync, title)) {
        platform.internal_w = platform.internal_h = 0;
        return false;
    }
    platform.frame.assign(static_cast<size_t>(internal_w) * internal_h * 4, 0);
    platform.frame_valid = false;
    SDL_SetRenderDrawBlendMode(platform.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(platform.renderer, 0, 0, 0, 255);
    SDL_RenderClear(platform.renderer);
    return true;
}

bool screen_open() {
    return platform.renderer != nullptr;
}

void clear(uint32_t colour) {
    if (!platform.renderer) return;
    Uint8 r, gr, b;
    unpack_colour(colour, r, gr, b);
    SDL_SetRenderDrawColor(platform.renderer, r, gr, b, 255);
    SDL_RenderClear(platform.renderer);
}

void fill_rect(int x, int y, int w, int h, uint32_t colour, int intensity) {
    if (!platform.renderer || w < 1 || h < 1 || intensity <= 0) return;
    // Clipped here in 64 bits: SDL adds position and size in int, which huge sizes overflow.
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t{x} + w, platform.internal_w);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + h, platform.internal_h);
    if (left >= right || top >= bottom) return;
    Uint8 r, gr, b;
    unpack_colour(colour, r, gr, b);
    const Uint8 alpha = static_cast<Uint8>(std::min(intensity, 255));
    SDL_SetRenderDrawBlendMode(platform.renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(platform.renderer, r, gr, b, alpha);
    const SDL_Rect area{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                        static_cast<int>(bottom - top)};
    SDL_RenderFillRect(platform.renderer, &area);
}

void flip() {
    if (!platform.initialised) return;
    if (platform.renderer) {
        // Reading the frame back stalls a GPU renderer, so only runs that will take a screenshot
        // keep a copy of every presented frame.
        if (platform.keep_frames) platform.frame_valid = read_surface(platform.frame);
        platform.ops->present();
    }
    platform.ops->pump_events();
}

void keep_presented_frames(bool on) {
    platform.keep_frames = on;
}

bool save_screenshot(const std::string& png_path) {
    if (!platform.renderer) {
        fail("screenshot " + png_path + ": no screen is open");
        return false;
    }
    std::vector<uint8_t> pixels;
    if (platform.frame_valid) pixels = platform.frame;
    else if (!read_surface(pixels)) return false;
    // What the player sees is opaque, whatever alpha the drawing left in the surface.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return write_png_rgba(png_path, platform.internal_w, platform.internal_h, pixels);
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
    platform.bilinear = bilinear;
}

bool window_minimised() {
    return platform.ops && platform.renderer && platform.ops->window_minimised();
}

bool window_maximised() {
    return platform.ops && platform.renderer && platform.ops->window_maximised();
}

void minimise_window() {
    if (platform.ops && platform.renderer) platform.ops->minimise_window();
}

void maximise_window() {
    if (platform.ops && platform.renderer) platform.ops->maximise_window();
}

void hide_cursor() {
    if (platform.ops) platform.ops->hide_cursor();
}

window_event take_window_event() {
    if (platform.events.empty()) return window_event::none;
    const window_event e = platform.events.front();
    platform.events.pop_front();
    return e;
}

double dpi_scale() {
    return platform.ops ? platform.ops->dpi_scale() : 1.0;
}

}  // namespace plat
