// The drawing surface shared by both backends: opening, clearing, presenting, screenshots and
// the window calls that each backend answers in its own way.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/journal_internal.h"
#include "platform/platform_internal.h"

namespace plat {

namespace detail {

namespace {

// Does nothing when no screen is open, so open_screen and release_graphics call it without
// checking. Textures and queued commands go first, while the renderer they depend on still exists;
// an SDL texture must not be used once its renderer is destroyed.
void close_screen() {
    if (!platform.renderer) return;
    release_textures();
    forget_commands();
    // The backend runs while the platform's renderer and window pointers are still set; they are
    // reset only afterwards.
    platform.ops->close_screen();
    platform.renderer = nullptr;
    platform.gpu = false;
    platform.output_scaled = false;
    platform.window = nullptr;
    platform.offscreen = nullptr;
    platform.internal_w = platform.internal_h = 0;
    platform.frame.clear();
    platform.frame_valid = false;
}

// Whether the renderer shows the internal size at another size (a window larger or smaller than
// it); drawn at their own size, pictures are then still scaled on their way to the window.
bool renderer_scales() {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(platform.renderer, &sx, &sy);
    return sx != 1.0f || sy != 1.0f;
}

// Reads the drawing surface as it is now into rgba (internal size, RGBA rows). A window that shows
// the surface scaled is read at its own size and sampled back to the internal size.
bool read_surface(std::vector<uint8_t>& rgba) {
    // Drawing calls only queue commands, so without this the read would miss everything drawn
    // since the queue last ran.
    run_queued_commands();
    const int iw = platform.internal_w, ih = platform.internal_h;
    rgba.resize(static_cast<size_t>(iw) * ih * 4);
    int out_w = iw, out_h = ih;
    if (platform.window && SDL_GetRendererOutputSize(platform.renderer, &out_w, &out_h) != 0) out_w = iw, out_h = ih;
    const bool scaled = platform.window && renderer_scales();
    // The viewport (the letterboxed picture) in window pixels.
    int view_w = iw, view_h = ih;
    if (scaled) {
        float sx = 1, sy = 1;
        SDL_RenderGetScale(platform.renderer, &sx, &sy);
        // The scaled size is rounded down and kept within the output: a width of 320 at scale 2.5
        // gives 800 window pixels.
        view_w = std::clamp(static_cast<int>(std::floor(iw * sx)), 1, out_w);
        view_h = std::clamp(static_cast<int>(std::floor(ih * sy)), 1, out_h);
    }
    std::vector<uint8_t> window_pixels;
    // An unscaled surface is read straight into the caller's buffer; only a scaled one needs the
    // extra copy and the sampling below.
    std::vector<uint8_t>& target = scaled ? window_pixels : rgba;
    // Scaled rows are laid out at the full output width, even where the picture is narrower, so
    // the sampling must step rows by this pitch and not by view_w.
    const int pitch = (scaled ? out_w : iw) * 4;
    target.resize(static_cast<size_t>(pitch) * (scaled ? out_h : ih));
    if (SDL_RenderReadPixels(platform.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, target.data(), pitch) != 0) {
        warn_once("readback", std::string("the drawn frame cannot be read back: ") + SDL_GetError());
        return false;
    }
    if (!scaled) return true;
    for (int y = 0; y < ih; ++y) {
        // Takes the window pixel under the centre of each internal pixel. With ih 200 and view_h
        // 500, row 0 reads row 1 (1.25) and row 199 reads row 498 (498.75). The minimum keeps the
        // index inside the picture.
        const int src_y = std::min(view_h - 1, static_cast<int>((y + 0.5) * view_h / ih));
        for (int x = 0; x < iw; ++x) {
            const int src_x = std::min(view_w - 1, static_cast<int>((x + 0.5) * view_w / iw));
            std::memcpy(&rgba[(static_cast<size_t>(y) * iw + x) * 4],
                        &window_pixels[static_cast<size_t>(src_y) * pitch + static_cast<size_t>(src_x) * 4], 4);
        }
    }
    return true;
}

}  // namespace

void release_textures() {
    release_sprite_textures();
    release_text_textures();
}

// The screen closes last, so the renderer is still there while fonts and sprites are released.
void release_graphics() {
    release_fonts();
    release_sprites();
    close_screen();
}

}  // namespace detail

using namespace detail;

// Any open screen is closed first, so a failed call leaves no screen open rather than the previous
// one. Sizes below 1 are raised to 1.
bool open_screen(int internal_w, int internal_h, int x, int y, bool vsync, const std::string& title) {
    if (!platform.initialised) {
        fail("open_screen called before init");
        return false;
    }
    close_screen();
    internal_w = std::max(1, internal_w);
    internal_h = std::max(1, internal_h);
    // Stored before the backend opens its screen, and set back to 0 if that fails.
    platform.internal_w = internal_w;
    platform.internal_h = internal_h;
    if (!platform.ops->open_screen(internal_w, internal_h, x, y, vsync, title)) {
        platform.internal_w = platform.internal_h = 0;
        return false;
    }
    platform.frame.assign(static_cast<size_t>(internal_w) * internal_h * 4, 0);
    platform.frame_valid = false;
    platform.output_scaled = platform.window && renderer_scales();
    // This only queues the clear; it reaches the surface when the queue next runs, in flip or in a
    // surface read.
    clear(0);
    return true;
}

bool screen_open() {
    return platform.renderer != nullptr;
}

void clear(uint32_t colour) {
    if (!platform.renderer) return;
    draw_command c;
    c.what = draw_command::kind::clear;
    unpack_colour(colour, c.r, c.g, c.b);
    queue_command(c);
}

// An intensity of 0 or less draws nothing, and one above 255 counts as 255.
void fill_rect(int x, int y, int w, int h, uint32_t colour, int intensity) {
    if (!platform.renderer || w < 1 || h < 1 || intensity <= 0) return;
    // Clipped here in 64 bits: SDL adds position and size in int, which huge sizes overflow.
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    // With x -10 and w 30, left is 0 and right is 20, so a strip 20 wide remains. A rectangle
    // wholly outside the surface ends with left >= right or top >= bottom and is dropped.
    const int64_t right = std::min<int64_t>(int64_t{x} + w, platform.internal_w);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + h, platform.internal_h);
    if (left >= right || top >= bottom) return;
    draw_command c;
    c.what = draw_command::kind::fill;
    unpack_colour(colour, c.r, c.g, c.b);
    c.a = static_cast<Uint8>(std::min(intensity, 255));
    c.x = static_cast<int>(left);
    c.y = static_cast<int>(top);
    c.w = static_cast<int>(right - left);
    c.h = static_cast<int>(bottom - top);
    queue_command(c);
}

// Events are pumped even with no screen open, as long as the platform is initialised.
void flip() {
    if (!platform.initialised) return;
    if (platform.renderer) {
        // Reading the frame back stalls a GPU renderer, so only runs that will take a screenshot
        // keep a copy of every presented frame.
        run_queued_commands();
        // The copy has to be taken before present, because SDL does not promise what the back
        // buffer holds afterwards. A failed read clears frame_valid, so save_screenshot then reads
        // the surface itself.
        if (platform.keep_frames) platform.frame_valid = read_surface(platform.frame);
        platform.ops->present();
        frame_shown();
        // A resized window changes how pictures reach it, which decides their sampling.
        platform.output_scaled = platform.window && renderer_scales();
    }
    platform.ops->pump_events();
}

// Screenshot lines already in script_outputs keep the copies on even when on is false. Lines
// arriving later from an input stream set keep_frames themselves in take_line.
void keep_presented_frames(bool on) {
    const bool script_shots = std::any_of(platform.script_outputs.begin(), platform.script_outputs.end(),
                                          [](const script::event& e) { return e.kind == script::event_kind::screenshot; });
    platform.keep_frames = on || script_shots;
}

// Prefers the copy of the presented frame; without one it reads the surface as it stands,
// including drawing still queued. The picture has the internal size, whatever the window size.
bool save_screenshot(const std::string& png_path) {
    if (!platform.renderer) {
        fail("screenshot " + png_path + ": no screen is open");
        return false;
    }
    std::vector<uint8_t> pixels;
    // Works on a copy, so forcing the alpha below leaves the kept frame unchanged.
    if (platform.frame_valid) pixels = platform.frame;
    else if (!read_surface(pixels)) return false;
    // What the player sees is opaque, whatever alpha the drawing left in the surface.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return write_png_rgba(png_path, platform.internal_w, platform.internal_h, pixels);
}

// The outputs w, h and rgba are assigned only once loading and conversion have succeeded; on
// failure they keep their old values.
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
    // Copied row by row because an SDL surface's pitch may be larger than its width times 4, while
    // rgba is tightly packed.
    for (int row = 0; row < h; ++row)
        std::memcpy(rgba.data() + row * row_bytes, pixels + static_cast<size_t>(row) * converted->pitch,
                    row_bytes);
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

// Needs at least w * h * 4 bytes, 256000 for 320 by 200; bytes beyond that are ignored.
bool write_png_rgba(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    if (w < 1 || h < 1 || rgba.size() < static_cast<size_t>(w) * h * 4) {
        fail("picture " + path + ": no pixels to write");
        return false;
    }
    // The surface borrows the caller's pixels without copying them, so rgba must outlive it.
    // Freeing the surface does not free them, and saving only reads them, which is why the
    // const_cast is acceptable.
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

// Returns an empty string when no screen is open or SDL gives no name.
std::string renderer_name() {
    SDL_RendererInfo info{};
    if (!platform.renderer || SDL_GetRendererInfo(platform.renderer, &info) != 0 || !info.name) return "";
    return info.name;
}

// The journal call is made even without a screen, with false as the value, and the caller gets the
// journal's result. An early return here would skip that call.
bool window_minimised() {
    return journal_flag('m', platform.ops && platform.renderer && platform.ops->window_minimised());
}

bool window_maximised() {
    return journal_flag('x', platform.ops && platform.renderer && platform.ops->window_maximised());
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

// Hands out one event per call, oldest first. An empty queue still goes through the journal, as
// none.
window_event take_window_event() {
    if (platform.events.empty()) return journal_window_event(window_event::none);
    const window_event e = platform.events.front();
    platform.events.pop_front();
    return journal_window_event(e);
}

// Needs only a backend, not an open screen; without a backend the value passed on is 1.0.
double dpi_scale() {
    return journal_number('D', platform.ops ? platform.ops->dpi_scale() : 1.0);
}

}  // namespace plat
