// The frame's drawing as a list of commands, sent to the renderer when the frame is shown or read
// back. On a GPU renderer every sprite blends and each run of one texture becomes one geometry call
// (turned on the CPU, intensity and tint per vertex): switching blending or drawing sprite by sprite
// costs the GL driver far more than the pixels do. The software renderer copies sprite by sprite,
// opaque pictures without blending, which is its own fastest way. The list of the last shown frame
// is kept, so a modal wait can show that frame again without a drawing surface of its own.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/hidden_sprites.h"
#include "platform/platform_internal.h"

namespace plat::detail {

namespace {

// Sizes come from data files, and a scaled copy that crosses the edge of the surface costs the
// software renderer a scratch picture of the whole drawn size (it scales first and clips after).
// Sprites of up to twice the surface in each direction keep the plain path; larger ones are cut
// to the surface, so they cost what their visible part costs, and no GPU sees huge coordinates.
bool oversized(const draw_command& c) {
    return static_cast<int64_t>(c.w) > 2 * static_cast<int64_t>(platform.internal_w) ||
           static_cast<int64_t>(c.h) > 2 * static_cast<int64_t>(platform.internal_h);
}

SDL_Vertex vertex(double x, double y, float u, float v, const draw_command& c) {
    return {{static_cast<float>(x), static_cast<float>(y)}, {c.r, c.g, c.b, c.a}, {u, v}};
}

// The visible part of an oversized sprite: the picture's corners are turned about its centre, then
// the quad is cut to the surface with texture coordinates that keep their place in the picture,
// and laid out as a fan around its centre (a plain four-corner copy would round the texture
// coordinates to whole texels).
void append_cut(const draw_command& c, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    const double w = c.w, h = c.h;
    const double cx = c.x + w / 2.0, cy = c.y + h / 2.0;
    const double radians = c.angle * 3.14159265358979323846 / 180.0;
    const double cs = std::cos(radians), sn = std::sin(radians);
    const double corner[4][2] = {{-w / 2.0, -h / 2.0}, {w / 2.0, -h / 2.0}, {w / 2.0, h / 2.0}, {-w / 2.0, h / 2.0}};
    const double uv[4][2] = {{c.u0, c.v0}, {c.u1, c.v0}, {c.u1, c.v1}, {c.u0, c.v1}};
    // Sutherland-Hodgman against the four surface edges; positions are doubles, so no size a data
    // file can give overflows here.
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
    point centre{0, 0, 0, 0};
    for (const point& p : poly) {
        const double n = static_cast<double>(poly.size());
        centre = {centre.x + p.x / n, centre.y + p.y / n, centre.u + p.u / n, centre.v + p.v / n};
    }
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(vertex(centre.x, centre.y, static_cast<float>(centre.u), static_cast<float>(centre.v), c));
    for (const point& p : poly)
        vertices.push_back(vertex(p.x, p.y, static_cast<float>(p.u), static_cast<float>(p.v), c));
    const int ring = static_cast<int>(poly.size());
    for (int k = 1; k <= ring; ++k) indices.insert(indices.end(), {base, base + k, base + k % ring + 1});
}

// A sprite as two triangles over its corners (top left, bottom left, top right, bottom right), with
// the texture coordinates of the texels it draws, turned about its centre as the renderer's own
// copy would turn it.
void append_quad(const draw_command& c, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    const int base = static_cast<int>(vertices.size());
    const double hw = c.w / 2.0, hh = c.h / 2.0, cx = c.x + hw, cy = c.y + hh;
    const double radians = c.angle * 3.14159265358979323846 / 180.0;
    // Unturned corners are placed exactly, without the rounding of a turn by zero.
    const double cs = c.angle == 0.0f ? 1.0 : std::cos(radians), sn = c.angle == 0.0f ? 0.0 : std::sin(radians);
    const auto corner = [&](double dx, double dy, float u, float v) {
        return vertex(cx + dx * cs - dy * sn, cy + dx * sn + dy * cs, u, v, c);
    };
    vertices.insert(vertices.end(), {corner(-hw, -hh, c.u0, c.v0), corner(-hw, hh, c.u0, c.v1),
                                     corner(hw, -hh, c.u1, c.v0), corner(hw, hh, c.u1, c.v1)});
    indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
}

// Where a sprite may draw: its rectangle, or for a turned one the square its turns stay within.
batch_item bounds_of(const draw_command& c) {
    const float hw = static_cast<float>(c.w) / 2, hh = static_cast<float>(c.h) / 2;
    const float cx = static_cast<float>(c.x) + hw, cy = static_cast<float>(c.y) + hh;
    const float reach = c.angle == 0.0f ? 0.0f : std::sqrt(hw * hw + hh * hh);
    const float rx = c.angle == 0.0f ? hw : reach, ry = c.angle == 0.0f ? hh : reach;
    // One pixel more on every side covers the rounding of the rasteriser.
    return {c.texture, cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1};
}

// Surface pixels as one bit each, 64 to a word, row by row.
struct pixel_area {
    int64_t x0, y0, x1, y1;  // half open; empty when x0 >= x1 or y0 >= y1
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// The pixels a sprite may shade, cut to the surface: an unturned copy shades exactly its
// rectangle, a turned one stays within its bounds (with their rounding margin).
pixel_area shaded_area(const draw_command& c) {
    pixel_area a{};
    if (c.angle == 0.0f) {
        a = {c.x, c.y, int64_t(c.x) + c.w, int64_t(c.y) + c.h};
    } else {
        const batch_item b = bounds_of(c);
        a = {static_cast<int64_t>(std::floor(b.x0)) - 1, static_cast<int64_t>(std::floor(b.y0)) - 1,
             static_cast<int64_t>(std::ceil(b.x1)) + 1, static_cast<int64_t>(std::ceil(b.y1)) + 1};
    }
    a.x0 = std::max<int64_t>(a.x0, 0);
    a.y0 = std::max<int64_t>(a.y0, 0);
    a.x1 = std::min<int64_t>(a.x1, platform.internal_w);
    a.y1 = std::min<int64_t>(a.y1, platform.internal_h);
    return a;
}

// Bits x0..x1-1 of a row's word w.
uint64_t row_mask(int64_t w, int64_t x0, int64_t x1) {
    const int64_t lo = std::max<int64_t>(x0 - w * 64, 0), hi = std::min<int64_t>(x1 - w * 64, 64);
    if (lo >= hi) return 0;
    const uint64_t upto = hi == 64 ? ~uint64_t(0) : (uint64_t(1) << hi) - 1;
    return upto & ~((uint64_t(1) << lo) - 1);
}

// Whether every pixel of a is covered (cover false), or covers them (cover true).
bool walk_area(const pixel_area& a, bool cover) {
    const int64_t words = (platform.internal_w + 63) / 64;
    for (int64_t y = a.y0; y < a.y1; ++y) {
        uint64_t* row = platform.covered.data() + y * words;
        for (int64_t w = a.x0 / 64; w <= (a.x1 - 1) / 64; ++w) {
            const uint64_t mask = row_mask(w, a.x0, a.x1);
            if (cover) row[w] |= mask;
            else if ((row[w] & mask) != mask) return false;
        }
    }
    return true;
}

// Marks in platform.hidden the sprites of [from, to) whose every shaded pixel an opaque, unturned
// sprite drawn after them paints over, and those wholly off the surface: leaving them out changes
// no pixel (an opaque picture at full intensity blends to itself), and saves their shading, which
// on a renderer without a GPU is the cost of a frame.
void find_hidden_sprites(size_t from, size_t to) {
    std::vector<uint8_t>& hidden = platform.hidden;
    hidden.assign(to - from, 0);
    const int64_t words = (platform.internal_w + 63) / 64;
    if (!platform.hide_covered || words <= 0 || platform.internal_h <= 0) return;
    bool covering = false;
    for (size_t k = to; k-- > from;) {
        const draw_command& c = platform.commands[k];
        if (c.what != draw_command::kind::sprite) continue;
        const pixel_area a = shaded_area(c);
        if (a.empty() || (covering && walk_area(a, false))) {
            hidden[k - from] = 1;
            continue;
        }
        // c.blend is false only for an opaque picture at full intensity, unturned.
        if (c.blend || c.angle != 0.0f || c.a != 255 || !c.texture) continue;
        if (!covering) platform.covered.assign(static_cast<size_t>(words * platform.internal_h), 0);
        covering = true;
        walk_area(a, true);
    }
}

// The sprite commands from `from` on, up to the next command of another kind, as one geometry call
// per batch of one texture; returns the index after them.
size_t run_gpu_sprites(size_t from, size_t to, size_t run_from) {
    size_t end = from;
    while (end < to && platform.commands[end].what == draw_command::kind::sprite) ++end;
    std::vector<batch_item>& items = platform.batch_items;
    std::vector<uint32_t>& commands = platform.batch_commands;
    items.clear();
    commands.clear();
    for (size_t k = from; k < end; ++k) {
        if (platform.hidden[k - run_from]) continue;
        items.push_back(bounds_of(platform.commands[k]));
        commands.push_back(static_cast<uint32_t>(k));
    }
    std::vector<SDL_Vertex>& vertices = platform.batch_vertices;
    std::vector<int>& indices = platform.batch_indices;
    for (const sprite_batch& batch : platform.batches.group(items, platform.internal_w, platform.internal_h)) {
        vertices.clear();
        indices.clear();
        for (uint32_t member : batch.members) {
            const draw_command& c = platform.commands[commands[member]];
            if (oversized(c)) append_cut(c, vertices, indices);
            else append_quad(c, vertices, indices);
        }
        auto* texture = static_cast<SDL_Texture*>(const_cast<void*>(batch.texture));
        // Modulation comes with the vertices, so the shared texture itself stays neutral.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        if (!indices.empty())
            SDL_RenderGeometry(platform.renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                               indices.data(), static_cast<int>(indices.size()));
    }
    return end;
}

void run_software_sprite(const draw_command& c) {
    const bool cut = oversized(c);
    // Cut geometry is modulated by its vertex colours, so the texture itself stays neutral.
    SDL_SetTextureColorMod(c.texture, cut ? 255 : c.r, cut ? 255 : c.g, cut ? 255 : c.b);
    SDL_SetTextureAlphaMod(c.texture, cut ? 255 : c.a);
    SDL_SetTextureBlendMode(c.texture, cut || c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (cut) {
        std::vector<SDL_Vertex>& vertices = platform.batch_vertices;
        std::vector<int>& indices = platform.batch_indices;
        vertices.clear();
        indices.clear();
        append_cut(c, vertices, indices);
        if (!indices.empty())
            SDL_RenderGeometry(platform.renderer, c.texture, vertices.data(), static_cast<int>(vertices.size()),
                               indices.data(), static_cast<int>(indices.size()));
        return;
    }
    const SDL_Rect dst{c.x, c.y, c.w, c.h};
    // A sprite cut to its picture's visible bounds copies just those texels, one to a pixel.
    const SDL_Rect* source = c.source.w > 0 ? &c.source : nullptr;
    if (c.angle == 0.0f) SDL_RenderCopy(platform.renderer, c.texture, source, &dst);
    else SDL_RenderCopyEx(platform.renderer, c.texture, source, &dst, c.angle, nullptr, SDL_FLIP_NONE);
}

void run_commands(size_t from, size_t to) {
    if (from >= to) return;  // keeps what the last run hid, for sprites_hidden
    find_hidden_sprites(from, to);
    platform.sprite_area = 0;
    for (size_t k = from; k < to; ++k) {
        const draw_command& c = platform.commands[k];
        if (c.what == draw_command::kind::sprite && !platform.hidden[k - from])
            platform.sprite_area += static_cast<uint64_t>(c.w) * static_cast<uint64_t>(c.h);
    }
    for (size_t k = from; k < to;) {
        const draw_command& c = platform.commands[k];
        switch (c.what) {
        case draw_command::kind::clear:
            SDL_SetRenderDrawColor(platform.renderer, c.r, c.g, c.b, 255);
            SDL_RenderClear(platform.renderer);
            break;
        case draw_command::kind::fill: {
            const bool blend = platform.gpu || c.a != 255;
            SDL_SetRenderDrawBlendMode(platform.renderer, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(platform.renderer, c.r, c.g, c.b, c.a);
            const SDL_Rect area{c.x, c.y, c.w, c.h};
            SDL_RenderFillRect(platform.renderer, &area);
            break;
        }
        case draw_command::kind::text: {
            const SDL_Rect dst{c.x, c.y, c.w, c.h};
            SDL_RenderCopy(platform.renderer, c.texture, nullptr, &dst);
            break;
        }
        case draw_command::kind::sprite:
            if (platform.gpu) {
                k = run_gpu_sprites(k, to, from);
                continue;
            }
            if (!platform.hidden[k - from]) run_software_sprite(c);
            break;
        }
        ++k;
    }
}

}  // namespace

void queue_command(const draw_command& command) {
    if (platform.frame_shown) {
        // The first drawing after a shown frame starts the next frame's list.
        platform.commands.clear();
        platform.commands_run = 0;
        platform.frame_shown = false;
        platform.replayable = true;
    }
    platform.commands.push_back(command);
}

void run_queued_commands() {
    if (!platform.renderer) return;
    run_commands(platform.commands_run, platform.commands.size());
    platform.commands_run = platform.commands.size();
}

void frame_shown() {
    platform.frame_shown = true;
}

bool redraw_shown_frame() {
    if (!platform.renderer || !platform.frame_shown || !platform.replayable) return false;
    run_commands(0, platform.commands.size());
    return true;
}

void texture_going(SDL_Texture* texture) {
    if (!texture) return;
    // Commands still waiting may name it, and the kept frame can no longer be drawn again.
    run_queued_commands();
    platform.replayable = false;
}

void forget_commands() {
    platform.commands.clear();
    platform.commands_run = 0;
    platform.frame_shown = false;
    platform.replayable = false;
}

}  // namespace plat::detail

namespace plat {

void hide_covered_sprites(bool on) {
    detail::platform.hide_covered = on;
}

void cut_sprite_margins(bool on) {
    detail::platform.cut_margins = on;
}

uint64_t sprite_area_drawn() {
    return detail::platform.sprite_area;
}

size_t sprites_hidden() {
    const std::vector<uint8_t>& hidden = detail::platform.hidden;
    return static_cast<size_t>(std::count(hidden.begin(), hidden.end(), uint8_t(1)));
}

}  // namespace plat
