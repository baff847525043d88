// Text through SDL_ttf: eight font slots and a small cache of rendered strings, so the same HUD
// text drawn every frame is rendered only once.
#include <algorithm>

#include "platform/font_lookup.h"
#include "platform/platform_internal.h"

namespace plat {

namespace detail {

// Gives up the texture in a fixed order: texture_going is told while the handle is still valid,
// then SDL frees it, then the pointer is cleared so that a second call returns at once. The cache
// entry itself stays; the callers erase it.
void destroy_text_texture(text_entry& e) {
    if (!e.texture) return;
    texture_going(e.texture);
    SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
}

// The entries go together with their textures, because rendered_text would otherwise find an entry
// whose texture is null.
void release_text_textures() {
    for (text_entry& e : platform.text_cache) destroy_text_texture(e);
    platform.text_cache.clear();
}

void release_fonts() {
    release_text_textures();
    for (TTF_Font*& font : platform.fonts)
        if (font) {
            TTF_CloseFont(font);
            font = nullptr;
        }
    // The requests are forgotten too, so a face asked for earlier does not get opened later by
    // font_of.
    for (font_request& request : platform.font_requests) request = {};
}

namespace {

// Finding the file through fontconfig and opening it costs start-up several milliseconds per
// font, and games name fonts they seldom or never draw with; so a font opens on first use.
void open_requested_font(int slot) {
    font_request& request = platform.font_requests[slot];
    // Cleared before the attempt, so a font that fails to open is not looked for again on every
    // draw; only a new load_font call asks again.
    request.pending = false;
    const std::string file = font_file_for_face(request.face);
    TTF_Font* font = TTF_OpenFont(file.c_str(), request.size);
    // If the lookup already gave the fallback file, opening the same file again would gain
    // nothing.
    if (!font && file != fallback_font_file) {
        warn("font " + file + " for '" + request.face + "' cannot be opened (" + TTF_GetError() +
             "); using DejaVu Sans");
        font = TTF_OpenFont(fallback_font_file, request.size);
    }
    if (!font) {
        fail("font '" + request.face + "' cannot be loaded: " + TTF_GetError());
        return;
    }
    platform.fonts[slot] = font;
}

// Every user of a font goes through here, so the first measuring or drawing call on a slot may
// read the font from disk. A bad slot and a failed font both give null.
TTF_Font* font_of(int slot) {
    if (slot < 0 || slot >= font_slots) return nullptr;
    if (platform.font_requests[slot].pending) open_requested_font(slot);
    return platform.fonts[slot];
}

// Needed when a slot changes its font: cache entries are matched by slot, colour and text, not by
// face or size, so old renderings would still be found.
void forget_slot_texts(int slot) {
    for (auto it = platform.text_cache.begin(); it != platform.text_cache.end();) {
        if (it->slot == slot) {
            destroy_text_texture(*it);
            it = platform.text_cache.erase(it);
        } else {
            ++it;
        }
    }
}

// The cached rendering of this text, made when missing; null when it cannot be made.
const text_entry* rendered_text(int slot, const std::string& text, uint32_t colour) {
    auto hit = std::find_if(platform.text_cache.begin(), platform.text_cache.end(), [&](const text_entry& e) {
        return e.slot == slot && e.colour == colour && e.text == text;
    });
    if (hit != platform.text_cache.end()) {
        // Moves the entry to the front without copying it. The list is thus ordered by last use,
        // and the back holds the text unused for longest.
        platform.text_cache.splice(platform.text_cache.begin(), platform.text_cache, hit);
        return &platform.text_cache.front();
    }
    SDL_Color c{0, 0, 0, 255};
    unpack_colour(colour, c.r, c.g, c.b);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font_of(slot), text.c_str(), c);
    if (!surface) {
        warn_once("text", std::string("text cannot be rendered: ") + TTF_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(platform.renderer, surface);
    // The size is copied into the entry here because the surface is freed on the next line.
    text_entry e{slot, text, colour, texture, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!texture) {
        warn_once("text texture", std::string("text cannot be made into a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    platform.text_cache.push_front(std::move(e));
    // Drops the texts unused for longest, from the back, while the new entry sits at the front.
    while (platform.text_cache.size() > text_cache_limit) {
        destroy_text_texture(platform.text_cache.back());
        platform.text_cache.pop_back();
    }
    return &platform.text_cache.front();
}

}  // namespace
}  // namespace detail

using namespace detail;

// Only records the request, so true means that the slot exists, not that the face can be opened;
// font_loaded tells that.
bool load_font(int slot, const std::string& face, int size) {
    if (slot < 0 || slot >= font_slots) {
        warn("font slot " + std::to_string(slot) + " does not exist");
        return false;
    }
    forget_slot_texts(slot);
    if (platform.fonts[slot]) {
        TTF_CloseFont(platform.fonts[slot]);
        platform.fonts[slot] = nullptr;
    }
    // A size of 0 or -5 becomes 1. The last field marks the request as pending.
    platform.font_requests[slot] = {face, std::max(1, size), true};
    return true;
}

bool load_default_font(int slot, int size) {
    return load_font(slot, default_font_face, size);
}

// Opens a pending font in order to answer.
bool font_loaded(int slot) {
    return font_of(slot) != nullptr;
}

void draw_text(int slot, int x, int y, const std::string& text, uint32_t colour) {
    if (!font_of(slot) || !platform.renderer || text.empty()) return;
    const text_entry* e = rendered_text(slot, text, colour);
    if (!e) return;
    draw_command c;
    c.what = draw_command::kind::text;
    c.texture = e->texture;
    // Far off the surface either way; held so that SDL's sum of position and size fits an int.
    constexpr int far_off = 1 << 30;
    c.x = std::clamp(x, -far_off, far_off);
    c.y = std::clamp(y, -far_off, far_off);
    c.w = e->w;
    c.h = e->h;
    queue_command(c);
}

int text_width(int slot, const std::string& text) {
    TTF_Font* font = font_of(slot);
    // Checked first because SDL_ttf must not be given a null font; a missing font measures as 0.
    if (!font || text.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

int font_height(int slot) {
    TTF_Font* font = font_of(slot);
    return font ? TTF_FontHeight(font) : 0;
}

}  // namespace plat
