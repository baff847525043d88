// Sprites: pictures loaded through SDL_image, shared between copied handles, drawn through the
// renderer with intensity (alpha), tint (colour modulation), rotation and zoom.
#include <SDL_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/platform_internal.h"

namespace plat {

namespace detail {

namespace {

void destroy_texture(SDL_Texture*& texture) {
    if (!texture) return;
    texture_going(texture);
    SDL_DestroyTexture(texture);
    texture = nullptr;
}

}  // namespace

picture::~picture() {
    destroy_texture(texture);
    destroy_texture(smooth_texture);
    for (tinted_copy& copy : tinted) destroy_texture(copy.texture);
    if (surface) SDL_FreeSurface(surface);
}

void release_sprites() {
    platform.sprites.clear();
    platform.kept_pictures.clear();
    platform.pictures.clear();
}

void release_sprite_textures() {
    auto release = [](picture& pic) {
        destroy_texture(pic.texture);
        destroy_texture(pic.smooth_texture);
        for (picture::tinted_copy& copy : pic.tinted) destroy_texture(copy.texture);
    };
    for (sprite_slot& slot : platform.sprites)
        if (slot.pic) release(*slot.pic);
    for (const std::shared_ptr<picture>& pic : platform.kept_pictures.items()) release(*pic);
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

// Sizes come from data files: anything beyond a billion pixels is held there, so that no later
// sum of a position and a size overflows.
int rounded_size(float size) {
    if (!(size >= 0.5f)) return 0;  // also NaN
    if (size >= 1e9f) return 1000000000;
    return static_cast<int>(std::lround(size));
}

// Positions beyond it are far off any surface, whatever the sprite's size.
constexpr int far_off = 1 << 30;

// Textures are made at first draw, so pictures can be loaded before the screen opens.
SDL_Texture* texture_of(picture& pic, bool smooth) {
    SDL_Texture*& texture = smooth ? pic.smooth_texture : pic.texture;
    if (!texture && platform.renderer) {
        texture = SDL_CreateTextureFromSurface(platform.renderer, pic.surface);
        if (!texture) {
            warn_once("texture", std::string("a picture cannot be made into a texture: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        // A GPU renderer takes modulation from the vertices and blends every sprite: the texture
        // is set so once, not before each batch.
        if (platform.gpu) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    return texture;
}

// SDL's software renderer blends a tinted or faded copy through a generic per-pixel routine about
// twice as slow as its plain blend. Shadows draw the same picture with the same tint every frame,
// so the picture is copied once with tint and intensity multiplied in, then blended plainly; two
// copies per picture cover a shadow and a see-through state side by side.
SDL_Texture* tinted_texture(picture& pic, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    const uint32_t key = static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
    if (pic.tinted[1].texture && pic.tinted[1].key == key) std::swap(pic.tinted[0], pic.tinted[1]);
    if (pic.tinted[0].texture && pic.tinted[0].key == key) return pic.tinted[0].texture;
    const SDL_Surface* source = pic.surface;
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, source->w, source->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!copy) return nullptr;
    auto scale = [](Uint32 value, Uint32 by) { return (value * by + 127) / 255; };
    for (int y = 0; y < source->h; ++y) {
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) +
                                                         static_cast<size_t>(y) * source->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + static_cast<size_t>(y) * copy->pitch);
        for (int x = 0; x < source->w; ++x) {
            const Uint32 p = in[x];
            out[x] = scale(p >> 24, a) << 24 | scale(p >> 16 & 0xFF, r) << 16 | scale(p >> 8 & 0xFF, g) << 8 |
                     scale(p & 0xFF, b);
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(platform.renderer, copy);
    SDL_FreeSurface(copy);
    if (!texture) return nullptr;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    destroy_texture(pic.tinted[1].texture);  // runs the queued commands that may still use it
    pic.tinted[1] = {key, texture};
    std::swap(pic.tinted[0], pic.tinted[1]);
    return texture;
}

}  // namespace

std::pair<int64_t, int64_t> file_stamp(const std::string& native) {
    struct stat st {};
    if (stat(native.c_str(), &st) != 0) return {-1, -1};
    return {static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + static_cast<int64_t>(st.st_mtim.tv_nsec)};
}

}  // namespace detail

using namespace detail;

namespace {

// Whether a picture of this size may be decoded; a refusal is named once per file and size.
bool picture_size_allowed(const std::string& path, uint64_t w, uint64_t h) {
    const uint64_t limit = static_cast<uint64_t>(platform.picture_size_limit);
    if (w <= limit && h <= limit) return true;
    const std::string message = "picture " + path + " is " + std::to_string(w) + " x " + std::to_string(h) +
                                " pixels, more than " + std::to_string(limit) + " on a side: refused";
    remember_error(message);
    warn_once("size " + std::to_string(w) + "x" + std::to_string(h) + " " + path, message);
    return false;
}

// The rectangle of pixels with alpha above 0, grown by one pixel on each side (within the picture)
// so that bilinear sampling at its edges still meets the transparent texels it met before; w 0
// when no pixel shows. Large pictures of trees are mostly transparent margin. For translucent
// pictures also each row's shown and opaque span, which cut sprites drawn texel to pixel by row.
void find_visible_parts(picture& pic) {
    SDL_Surface* surface = pic.surface;
    const int w = surface->w, h = surface->h;
    if (!pic.translucent) {
        pic.visible = {0, 0, w, h};
        return;
    }
    pic.shown_rows.assign(static_cast<size_t>(h), {});
    pic.opaque_rows.assign(static_cast<size_t>(h), {});
    int x0 = w, y0 = h, x1 = 0, y1 = 0;  // half open
    SDL_LockSurface(surface);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<size_t>(y) * surface->pitch);
        int first = 0;
        while (first < w && (row[first] >> 24) == 0) ++first;
        if (first == w) continue;
        int last = w;
        while ((row[last - 1] >> 24) == 0) --last;
        pic.shown_rows[static_cast<size_t>(y)] = {first, last};
        picture::row_span& opaque = pic.opaque_rows[static_cast<size_t>(y)];
        for (int x = first; x < last;) {
            if ((row[x] >> 24) != 0xFF) {
                ++x;
                continue;
            }
            int end = x;
            while (end < last && (row[end] >> 24) == 0xFF) ++end;
            if (end - x > opaque.x1 - opaque.x0) opaque = {x, end};
            x = end;
        }
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y + 1;
    }
    SDL_UnlockSurface(surface);
    if (x0 >= x1) {
        pic.visible = {0, 0, 0, 0};
        return;
    }
    x0 = std::max(x0 - 1, 0);
    y0 = std::max(y0 - 1, 0);
    x1 = std::min(x1 + 1, w);
    y1 = std::min(y1 + 1, h);
    pic.visible = {x0, y0, x1 - x0, y1 - y0};
}

std::shared_ptr<picture> decode_picture(const std::string& path, const std::string& native, bool with_alpha) {
    // A picture of a few kilobytes can ask for gigabytes of pixels: its size comes first, and a
    // picture whose size is not known before decoding is not decoded.
    picture_extent header;
    if (!picture_header_size(native, header)) {
        if (!file_exists(native)) fail("picture " + path + " cannot be loaded: the file does not exist");
        else fail("picture " + path + " cannot be loaded: not a picture whose size its header tells");
        return nullptr;
    }
    if (!picture_size_allowed(path, header.w, header.h)) return nullptr;
    SDL_Surface* loaded = IMG_Load(native.c_str());
    if (!loaded) {
        fail("picture " + path + " cannot be loaded: " + IMG_GetError());
        return nullptr;
    }
    // A header that understated the size (a decoder that reads further than it).
    if (!picture_size_allowed(path, static_cast<uint64_t>(loaded->w), static_cast<uint64_t>(loaded->h))) {
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    // Opaque pictures lose their alpha channel on the way, so intensity still fades them evenly;
    // they come out with alpha 255 throughout, so a renderer that always blends shows them whole.
    SDL_Surface* converted = nullptr;
    if (with_alpha) {
        converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    } else if (SDL_Surface* opaque = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0)) {
        converted = SDL_ConvertSurfaceFormat(opaque, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(opaque);
    }
    SDL_FreeSurface(loaded);
    if (!converted) {
        fail("picture " + path + " cannot be converted: " + SDL_GetError());
        return nullptr;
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
    find_visible_parts(*pic);
    return pic;
}

}  // namespace

void set_picture_size_limit(int pixels) {
    if (pixels >= 1) platform.picture_size_limit = pixels;
}

int picture_size_limit() {
    return platform.picture_size_limit;
}

sprite load_sprite(const std::string& path, bool with_alpha) {
    // Every object that shows a file shares its pixels and texture, however it was loaded: a
    // world of many objects of few pictures then holds few textures and decodes each file once.
    const std::string native = native_path(path);
    note_named_file(native);
    const std::pair<int64_t, int64_t> stamp = file_stamp(native);
    const std::string key = (with_alpha ? "a:" : "o:") + native;
    std::shared_ptr<picture> pic = platform.pictures[key].lock();
    if (!pic || pic->file_size != stamp.first || pic->file_changed_ns != stamp.second) {
        pic = decode_picture(path, native, with_alpha);
        if (!pic) {
            platform.pictures.erase(key);
            return 0;
        }
        pic->file_size = stamp.first;
        pic->file_changed_ns = stamp.second;
        platform.pictures[key] = pic;
    }
    sprite_slot slot;
    slot.w = static_cast<float>(pic->surface->w);
    slot.h = static_cast<float>(pic->surface->h);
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
    sprite_slot* slot = slot_of(s);
    if (!slot) return;
    platform.kept_pictures.keep(slot->pic);  // a world entered again finds it decoded
    *slot = sprite_slot{};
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
    if (!std::isfinite(degrees)) return;
    if (sprite_slot* slot = slot_of(s)) slot->angle = degrees;
}

void rotate_sprite_by(sprite s, float degrees) {
    if (!std::isfinite(degrees)) return;
    sprite_slot* slot = slot_of(s);
    if (!slot) return;
    // Whole turns are taken off, so a sprite turned every step for hours keeps a precise angle
    // and no sum of turns overflows.
    float turned = slot->angle + degrees;
    if (!(std::fabs(turned) < 360.0f))
        turned = std::fmod(std::fmod(slot->angle, 360.0f) + std::fmod(degrees, 360.0f), 360.0f);
    slot->angle = turned;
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
    draw_command c;
    c.what = draw_command::kind::sprite;
    unpack_colour(tint, c.r, c.g, c.b);
    c.a = static_cast<Uint8>(std::min(intensity, 255));
    // Whole turns are no turn; any other angle leaves transparent corners, so it always blends.
    // The renderer gets less than a whole turn: SDL's software renderer counts quarter turns in
    // an int, which angles of a data file's size overflow.
    const float turn = std::fmod(slot->angle, 360.0f);
    c.angle = std::isfinite(turn) ? turn : 0.0f;
    c.blend = slot->pic->translucent || c.a < 255 || c.angle != 0.0f;
    c.opaque_picture = !slot->pic->translucent;
    c.faded = c.a < 255;
    // Drawn at its own size, unturned and unscaled on its way to the window, a picture maps pixel to
    // pixel: point sampling shows it exactly, and bilinear sampling would only cost.
    const bool own_size = w == slot->pic->surface->w && h == slot->pic->surface->h;
    const bool smooth = platform.bilinear && (!own_size || c.angle != 0.0f || platform.output_scaled);
    c.texture = texture_of(*slot->pic, smooth);
    if (!c.texture) return;
    const bool modulated = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
    if (modulated && !platform.gpu && !smooth)
        if (SDL_Texture* tinted = tinted_texture(*slot->pic, c.r, c.g, c.b, c.a)) {
            c.texture = tinted;
            c.r = c.g = c.b = c.a = 255;
        }
    // Held where a size of up to a billion pixels added to it still fits an int, as SDL adds them.
    c.x = std::clamp(x, -far_off, far_off);
    c.y = std::clamp(y, -far_off, far_off);
    c.w = w;
    c.h = h;
    // Unturned at its own size, the drawing may cut it to its picture's visible bounds.
    if (own_size && c.angle == 0.0f) c.margins = slot->pic.get();
    // Texel to pixel, any part of it can be drawn alone as the same pixels: the drawing of the
    // frame leaves out what shows nowhere.
    if (own_size && c.angle == 0.0f && !smooth && !platform.output_scaled) c.texels = slot->pic.get();
    queue_command(c);
}

bool sprites_overlap(sprite a, int ax, int ay, sprite b, int bx, int by) {
    const int aw = sprite_width(a), ah = sprite_height(a);
    const int bw = sprite_width(b), bh = sprite_height(b);
    if (aw < 1 || ah < 1 || bw < 1 || bh < 1) return false;
    const int64_t ax0 = ax, ay0 = ay, bx0 = bx, by0 = by;
    return ax0 < bx0 + bw && bx0 < ax0 + aw && ay0 < by0 + bh && by0 < ay0 + ah;
}

}  // namespace plat
