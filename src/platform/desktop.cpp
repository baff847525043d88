// What a desktop expects of a game's window, in both backends: full screen or a window, the icon,
// and the frame as the window shows it.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/journal_internal.h"
#include "platform/platform_internal.h"
#include "platform/sdl/sdl_input.h"

namespace plat {

using namespace detail;

bool window_full_screen() {
    return journal_flag('f', platform.renderer && platform.full_screen);
}

void set_window_full_screen(bool on) {
    // Only a real change reaches the backend. platform.full_screen is compared here but not
    // written.
    if (!platform.ops || !platform.renderer || platform.full_screen == on) return;
    platform.ops->set_full_screen(on);
}

bool set_window_icon(const std::string& path) {
    SDL_Surface* icon = IMG_Load(native_path(path).c_str());
    if (!icon) {
        warn("the window icon " + path + " cannot be read: " + IMG_GetError());
        return false;
    }
    // SDL keeps its own copy of the icon, so the surface can be freed at once; without a window a
    // readable file still counts as success.
    if (platform.window) SDL_SetWindowIcon(platform.window, icon);
    SDL_FreeSurface(icon);
    return true;
}

bool read_window_rgba(int& w, int& h, std::vector<uint8_t>& rgba) {
    if (!platform.renderer) return false;
    // Drawing still waiting in the queue would otherwise be absent from the pixels read.
    run_queued_commands();
    const bool through_frame = platform.window && drawing_through_frame();
    if (through_frame) show_frame_in_window();
    // The part of the window the picture covers: the renderer's viewport, in window pixels.
    int out_w = platform.internal_w, out_h = platform.internal_h;
    float sx = 1, sy = 1;
    if (platform.window) {
        SDL_GetRendererOutputSize(platform.renderer, &out_w, &out_h);
        SDL_RenderGetScale(platform.renderer, &sx, &sy);
    }
    // A 640 wide picture at scale 1.5 gives 960, or 900 when the output is only 900 wide. A failed
    // read leaves w and h set but rgba untouched.
    w = std::clamp(static_cast<int>(std::floor(platform.internal_w * sx)), 1, std::max(1, out_w));
    h = std::clamp(static_cast<int>(std::floor(platform.internal_h * sy)), 1, std::max(1, out_h));
    // The read names no rectangle, so the buffer has room for the whole output, not just w by h.
    std::vector<uint8_t> pixels(static_cast<size_t>(std::max(out_w, w)) * std::max(out_h, h) * 4);
    const int pitch = std::max(out_w, w) * 4;
    const bool read = SDL_RenderReadPixels(platform.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), pitch) == 0;
    // Restored before the result is checked, so that later drawing goes to the scaled target after
    // a failed read too.
    if (through_frame) SDL_SetRenderTarget(platform.renderer, platform.scaled_target);
    if (!read) {
        warn_once("window readback", std::string("the window's frame cannot be read: ") + SDL_GetError());
        return false;
    }
    rgba.resize(static_cast<size_t>(w) * h * 4);
    // Rows are packed: with an output 1000 wide and w 960, each 4000 byte row gives its first 3840
    // bytes.
    for (int row = 0; row < h; ++row)
        std::memcpy(&rgba[static_cast<size_t>(row) * w * 4], &pixels[static_cast<size_t>(row) * pitch],
                    static_cast<size_t>(w) * 4);
    return true;
}

}  // namespace plat
