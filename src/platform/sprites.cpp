// Sprites: pictures loaded through SDL_image, shared between copied handles, drawn through the
// renderer with intensity (alpha), tint (colour modulation), rotation and zoom.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/platform_internal.h"

namespace plat {

namespace detail {

picture::~picture() {
    if (texture) SDL_DestroyTexture(texture);
    if (surface) SDL_FreeSurface(surface);
}

void release_sprites() {
    platform.sprites.clear();
}

void release_sprite_textures() {
    for (sprite_slot& slot : platform.sprites)
        if (slot.pic && slot.pic->texture) {
            SDL_DestroyTexture(slot.pic->texture);
            slot.pic->texture = nullptr;
        }
}

namespace {

sprite_slot* slot_of(sprite s) {
    if (s < 1 || static_cast<size_t>(s) > platform.sprites.size()) return nullptr;
    sprite_slot& slot = platform.sprites[static_cast<size_t>(s) - 1];
    return slot.pic ? &slot : nullptr;
}

sprite new_handle(const sprite_slot& content) {
    auto free_slot = std::find_if(platform.sprites.begin(), platform.sprites.end(),
                                  [](const sprite_slot& slot) { return !slot.pic; });
    if (free_slot == platform.sprites.end())
        free_slot = platform.sprites.insert(platform.sprites.end(), sprite_slot{});
    *free_slot = content;
    return static_cast<sprite>(free_slot - platform.sprites.begin()) + 1;
}

int rounded_size(float size) {
    return std::max(0, static_cast<int>(std::lround(size)));
}

// Textures are made at first draw, so pictures can be loaded before the screen opens.
SDL_Texture* texture_of(picture& pic) {
    if (!pic.texture && platform.renderer) {
        pic.texture = SDL_CreateTextureFromSurface(platform.renderer, pic.surface);
        if (!pic.texture)
            warn_once("texture", std::string("a picture cannot be made into a texture: ") + SDL_GetError());
    }
    return pic.texture;
}

}  // namespace
}  // namespace detail

using namespace detail;

sprite load_sprite(const std::string& path, bool with_alpha) {
    SDL_Surface* loaded = IMG_Load(native_path(path).c_str());
    if (!loaded) {
        fail("picture " + path + " cannot be loaded: " + IMG_GetError());
        return 0;
    }
    // Opaque pictures lose their alpha channel here, so intensity still fades them evenly.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(
        loaded, with_alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (!converted) {
        fail("picture " + path + " cannot be converted: " + SDL_GetError());
        return 0;
    }
    auto pic = std::make_shared<picture>();
    pic->surface = converted;
    pic->with_alpha = with_alpha;
    // Opaque pictures (ground tiles, most screens) can be copied without blending, which is much
    // cheaper for a software renderer; finding out costs one pass over the pixels at load.
    if (with_alpha) {
        SDL_LockSurface(converted);
        for (int y = 0; y < converted->h && !pic->translucent; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(converted->pixels) +
                                                              static_cast<size_t>(y) * converted->pitch);
            for (int x = 0; x < converted->w; ++x)
                if ((row[x] >> 24) != 0xFF) {
                    pic->translucent = true;
                    break;
                }
        }
        SDL_UnlockSurface(converted);
    }
    sprite_slot slot;
    slot.w = static_cast<float>(converted->w);
    slot.h = static_cast<float>(converted->h);
    slot.pic = std::move(pic);
    return new_handle(slot);
}

sprite copy_sprite(sprite s) {
    sprite_slot* slot = slot_of(s);
    if (!slot) return 0;
    const sprite_slot copy = *slot;  // new_handle may move the table
    return new_handle(copy);
}

void free_sprite(sprite s) {
    if (sprite_slot* slot = slot_of(s)) *slot = sprite_slot{};
}

bool sprite_valid(sprite s) {
    return slot_of(s) != nullptr;
}

int sprite_width(sprite s) {
    const sprite_slot* slot = slot_of(s);
    return slot ? rounded_size(slot->w) : 0;
}

int sprite_height(sprite s) {
    const sprite_slot* slot = slot_of(s);
    return slot ? rounded_size(slot->h) : 0;
}

void zoom_sprite(sprite s, float w, float h) {
    if (sprite_slot* slot = slot_of(s)) {
        slot->w = w;
        slot->h = h;
    }
}

void rotate_sprite(sprite s, float degrees) {
    if (sprite_slot* slot = slot_of(s)) slot->angle = degrees;
}

void rotate_sprite_by(sprite s, float degrees) {
    if (sprite_slot* slot = slot_of(s)) slot->angle += degrees;
}

float sprite_angle(sprite s) {
    const sprite_slot* slot = slot_of(s);
    return slot ? slot->angle : 0.0f;
}

void draw_sprite(sprite s, int x, int y, int intensity, uint32_t tint) {
    sprite_slot* slot = slot_of(s);
    if (!slot || !platform.renderer || intensity <= 0) return;
    const int w = rounded_size(slot->w), h = rounded_size(slot->h);
    if (w < 1 || h < 1) return;
    SDL_Texture* texture = texture_of(*slot->pic);
    if (!texture) return;
    intensity = std::min(intensity, 255);
    Uint8 r, gr, b;
    unpack_colour(tint, r, gr, b);
    SDL_SetTextureColorMod(texture, r, gr, b);
    SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(intensity));
    // Rotation leaves transparent corners, so rotated pictures always blend.
    const bool rotated = std::fmod(slot->angle, 360.0f) != 0.0f;
    const bool blend = slot->pic->translucent || intensity < 255 || rotated;
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, platform.bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    const SDL_Rect dst{x, y, w, h};
    if (!rotated)
        SDL_RenderCopy(platform.renderer, texture, nullptr, &dst);
    else
        SDL_RenderCopyEx(platform.renderer, texture, nullptr, &dst, slot->angle, nullptr, SDL_FLIP_NONE);
}

bool sprites_overlap(sprite a, int ax, int ay, sprite b, int bx, int by) {
    const int aw = sprite_width(a), ah = sprite_height(a);
    const int bw = sprite_width(b), bh = sprite_height(b);
    if (aw < 1 || ah < 1 || bw < 1 || bh < 1) return false;
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

}  // namespace plat
