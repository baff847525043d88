// Sprites: pictures loaded through SDL_image, shared between copied handles, drawn through the
// renderer with intensity (alpha), tint (colour modulation), rotation and zoom.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

// Sizes come from data files: anything beyond a billion pixels is held there, so that no later
// sum of a position and a size overflows.
int rounded_size(float size) {
    if (!(size >= 0.5f)) return 0;  // also NaN
    if (size >= 1e9f) return 1000000000;
    return static_cast<int>(std::lround(size));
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

namespace {

// Sizes come from data files, and a scaled copy that crosses the edge of the surface costs the
// renderer a scratch picture of the whole drawn size (the software renderer scales first and
// clips afterwards). Sprites of up to twice the surface in each direction keep that exact path;
// larger ones are cut to the surface here, so they cost what their visible part costs.
bool oversized(int w, int h) {
    return static_cast<int64_t>(w) > 2 * static_cast<int64_t>(platform.internal_w) ||
           static_cast<int64_t>(h) > 2 * static_cast<int64_t>(platform.internal_h);
}

// The visible part of an oversized sprite as two textured triangles: the picture's corners are
// turned about its centre, then the quad is cut to the surface with texture coordinates that
// keep their place in the picture.
void draw_oversized(SDL_Texture* texture, int x, int y, int w, int h, float angle, Uint8 r, Uint8 g, Uint8 b,
                    Uint8 alpha) {
    const double cx = x + w / 2.0, cy = y + h / 2.0;
    const double radians = angle * 3.14159265358979323846 / 180.0;
    const double cs = std::cos(radians), sn = std::sin(radians);
    // Corners of the picture and their texture coordinates, clockwise from the top left.
    const double corner[4][2] = {{-w / 2.0, -h / 2.0}, {w / 2.0, -h / 2.0}, {w / 2.0, h / 2.0}, {-w / 2.0, h / 2.0}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Polygon clipping of the turned quad against the four surface edges (Sutherland-Hodgman);
    // positions are doubles, so no size a data file can give overflows here.
    struct point { double x, y, u, v; };
    std::vector<point> poly;
    for (int k = 0; k < 4; ++k)
        poly.push_back({cx + corner[k][0] * cs - corner[k][1] * sn, cy + corner[k][0] * sn + corner[k][1] * cs,
                        uv[k][0], uv[k][1]});
    const double edge[4] = {0, 0, static_cast<double>(platform.internal_w), static_cast<double>(platform.internal_h)};
    for (int side = 0; side < 4 && !poly.empty(); ++side) {
        // side 0: x >= 0, 1: y >= 0, 2: x <= W, 3: y <= H.
        auto inside = [&](const point& p) {
            return side == 0 ? p.x >= edge[0] : side == 1 ? p.y >= edge[1] : side == 2 ? p.x <= edge[2] : p.y <= edge[3];
        };
        auto cut = [&](const point& a, const point& b) {
            const double t = side == 0 || side == 2 ? (edge[side] - a.x) / (b.x - a.x) : (edge[side] - a.y) / (b.y - a.y);
            return point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
        };
        std::vector<point> out;
        for (size_t k = 0; k < poly.size(); ++k) {
            const point& cur = poly[k];
            const point& prev = poly[(k + poly.size() - 1) % poly.size()];
            if (inside(cur)) {
                if (!inside(prev)) out.push_back(cut(prev, cur));
                out.push_back(cur);
            } else if (inside(prev)) {
                out.push_back(cut(prev, cur));
            }
        }
        poly.swap(out);
    }
    if (poly.size() < 3) return;
    // A fan around the centre: four corners and six indices would be taken for a plain copy,
    // which rounds the texture coordinates to whole texels.
    point centre{0, 0, 0, 0};
    for (const point& p : poly) {
        centre.x += p.x / static_cast<double>(poly.size());
        centre.y += p.y / static_cast<double>(poly.size());
        centre.u += p.u / static_cast<double>(poly.size());
        centre.v += p.v / static_cast<double>(poly.size());
    }
    poly.insert(poly.begin(), centre);
    std::vector<SDL_Vertex> vertices;
    for (const point& p : poly)
        vertices.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)}, {r, g, b, alpha},
                            {static_cast<float>(p.u), static_cast<float>(p.v)}});
    std::vector<int> indices;
    const int ring = static_cast<int>(vertices.size()) - 1;
    for (int k = 1; k <= ring; ++k) indices.insert(indices.end(), {0, k, k % ring + 1});
    SDL_RenderGeometry(platform.renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

}  // namespace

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
    const Uint8 alpha = static_cast<Uint8>(intensity);
    // Rotation leaves transparent corners, so rotated pictures always blend.
    const bool rotated = std::fmod(slot->angle, 360.0f) != 0.0f;
    // Cut geometry is modulated by its vertex colours, so the texture itself stays neutral.
    const bool cut = oversized(w, h);
    SDL_SetTextureColorMod(texture, cut ? 255 : r, cut ? 255 : gr, cut ? 255 : b);
    SDL_SetTextureAlphaMod(texture, cut ? 255 : alpha);
    const bool blend = cut || slot->pic->translucent || intensity < 255 || rotated;
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, platform.bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (cut) {
        draw_oversized(texture, x, y, w, h, rotated ? slot->angle : 0.0f, r, gr, b, alpha);
        return;
    }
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
    const int64_t ax0 = ax, ay0 = ay, bx0 = bx, by0 = by;
    return ax0 < bx0 + bw && bx0 < ax0 + aw && ay0 < by0 + bh && by0 < ay0 + ah;
}

}  // namespace plat
