// The frame's drawing as a list of commands, sent to the renderer when the frame is shown or read
// back. On a GPU renderer every sprite blends and each run of one texture becomes one geometry call
// (turned on the CPU, intensity and tint per vertex): switching blending or drawing sprite by sprite
// costs the GL driver far more than the pixels do. The software renderer copies sprite by sprite,
// opaque pictures without blending, which is its own fastest way. The list of the last shown frame
// is kept, so a modal wait can show that frame again without a drawing surface of its own.
#include <algorithm>
#include <climits>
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

// Piece-making tuning: a covered gap narrower than this is drawn through rather than split (a
// quad's setup costs about what a few dozen pixels do), and a band's only piece widens the piece
// above it when that adds at most this many pixels.
constexpr int64_t gap_drawn_through = 8;
constexpr int64_t widen_slack = 64;
constexpr int band_rows = 4;  // the rasteriser works in tiles 4 pixels high: bands of that height

// The texel of the sprite's picture that surface pixel (x, y) shows, for a sprite drawn texel to
// pixel: the quad's corner shows the source rectangle's corner (or the picture's when uncut).
int64_t texel_origin_x(const draw_command& c) { return int64_t(c.x) - (c.source.w > 0 ? c.source.x : 0); }
int64_t texel_origin_y(const draw_command& c) { return int64_t(c.y) - (c.source.w > 0 ? c.source.y : 0); }

// The first x in [from, end) whose bit in the band's words (bit 0 of word 0 is pixel w0 * 64) is
// set (or clear), else end.
int64_t next_bit(const std::vector<uint64_t>& band, int64_t w0, int64_t from, int64_t end, bool set) {
    for (int64_t x = from; x < end;) {
        const size_t w = static_cast<size_t>(x / 64 - w0);
        const uint64_t word = (set ? band[w] : ~band[w]) >> (x % 64);
        if (word) return std::min(end, x + __builtin_ctzll(word));
        x = (x / 64 + 1) * 64;
    }
    return end;
}

// Cuts a sprite drawn texel to pixel into the pieces that still show: within its area a, the
// texels its rows show (when by_rows), less the pixels that opaque sprites drawn after it paint
// over (when covered). Appends them, disjoint, to platform.pieces, band by band, and returns how
// many; 0 when nothing shows.
uint32_t cut_into_pieces(const draw_command& c, const pixel_area& a, bool by_rows, bool covered) {
    const picture& pic = *c.texels;
    const int64_t ox = texel_origin_x(c), oy = texel_origin_y(c);
    const int64_t words = (platform.internal_w + 63) / 64;
    const int64_t w0 = a.x0 / 64, w1 = (a.x1 - 1) / 64;
    const size_t span = static_cast<size_t>(w1 - w0 + 1);
    std::vector<uint64_t>& band = platform.band_bits;
    std::vector<pixel_rect>& pieces = platform.pieces;
    const size_t start = pieces.size();
    // Pieces of the band above, which this band may extend downwards. A lone one (no other piece
    // shares any of its rows) may also be widened.
    size_t open_from = start, open_to = start;
    bool open_alone = false;
    for (int64_t band_y = a.y0 & ~int64_t(band_rows - 1); band_y < a.y1; band_y += band_rows) {
        const int64_t y0 = std::max(band_y, a.y0), y1 = std::min(band_y + band_rows, a.y1);
        band.assign(span, 0);
        int64_t first_row = y1, last_row = y0;  // rows of the band with something to draw
        for (int64_t y = y0; y < y1; ++y) {
            int64_t x0 = a.x0, x1 = a.x1;
            if (by_rows) {
                const picture::row_span& r = pic.shown_rows[static_cast<size_t>(y - oy)];
                x0 = std::max(x0, ox + r.x0);
                x1 = std::min(x1, ox + r.x1);
                if (x0 >= x1) continue;
            }
            const uint64_t* cover = platform.covered.data() + y * words;
            uint64_t any = 0;
            for (int64_t w = x0 / 64; w <= (x1 - 1) / 64; ++w) {
                uint64_t need = row_mask(w, x0, x1);
                if (covered) need &= ~cover[w];
                band[static_cast<size_t>(w - w0)] |= need;
                any |= need;
            }
            if (!any) continue;
            first_row = std::min(first_row, y);
            last_row = y + 1;
        }
        if (first_row >= last_row) {
            open_from = open_to = pieces.size();
            continue;
        }
        // The band's runs of pixels to draw, joined across narrow gaps.
        const size_t runs_from = pieces.size();
        for (int64_t x = next_bit(band, w0, a.x0, a.x1, true); x < a.x1;) {
            int64_t end = next_bit(band, w0, x, a.x1, false);
            for (int64_t next = next_bit(band, w0, end, a.x1, true); next < a.x1 && next - end < gap_drawn_through;
                 next = next_bit(band, w0, end, a.x1, true))
                end = next_bit(band, w0, next, a.x1, false);
            pieces.push_back({static_cast<int>(x), static_cast<int>(first_row), static_cast<int>(end),
                              static_cast<int>(last_row)});
            x = next_bit(band, w0, end, a.x1, true);
        }
        const size_t runs = pieces.size() - runs_from, open = open_to - open_from;
        const bool below_open = open > 0 && pieces[open_from].y1 == first_row;
        if (below_open && runs == 1 && open == 1 && open_alone) {
            pixel_rect& q = pieces[open_from];
            const pixel_rect p = pieces[runs_from];
            const int64_t ux0 = std::min(q.x0, p.x0), ux1 = std::max(q.x1, p.x1);
            const int64_t extra = (ux1 - ux0) * (int64_t(p.y1) - q.y0) - int64_t(q.x1 - q.x0) * (q.y1 - q.y0) -
                                  int64_t(p.x1 - p.x0) * (p.y1 - p.y0);
            if (extra <= widen_slack) {
                q = {static_cast<int>(ux0), q.y0, static_cast<int>(ux1), p.y1};
                pieces.pop_back();
                continue;
            }
        }
        bool same = below_open && runs == open;
        for (size_t k = 0; same && k < runs; ++k)
            same = pieces[open_from + k].x0 == pieces[runs_from + k].x0 && pieces[open_from + k].x1 == pieces[runs_from + k].x1;
        if (same) {
            for (size_t k = 0; k < runs; ++k) pieces[open_from + k].y1 = static_cast<int>(last_row);
            pieces.resize(runs_from);
            open_alone = open_alone && runs == 1;
            continue;
        }
        open_from = runs_from;
        open_to = pieces.size();
        open_alone = runs == 1;
    }
    return static_cast<uint32_t>(pieces.size() - start);
}

// Marks the opaque pixels of a sprite as covering the ones below it.
void cover(const draw_command& c, const pixel_area& a) {
    // c.blend is false only for an opaque picture at full intensity, unturned.
    if (!c.blend && c.angle == 0.0f && c.a == 255 && c.texture) {
        walk_area(a, true);
        return;
    }
    // A turned opaque picture at full intensity paints over the square its turns always fill,
    // less two pixels on every side for the rounding of either renderer at its edges.
    if (c.angle != 0.0f && !c.faded && c.opaque_picture && c.texture && platform.opaque_rows_cover) {
        const double radians = c.angle * 3.14159265358979323846 / 180.0;
        const double r = std::min(c.w, c.h) / 2.0 / (std::fabs(std::cos(radians)) + std::fabs(std::sin(radians))) - 2;
        const double cx = c.x + c.w / 2.0, cy = c.y + c.h / 2.0;
        if (r <= 0) return;
        pixel_area inner{static_cast<int64_t>(std::ceil(cx - r)), static_cast<int64_t>(std::ceil(cy - r)),
                         static_cast<int64_t>(std::floor(cx + r)), static_cast<int64_t>(std::floor(cy + r))};
        inner = {std::max(inner.x0, a.x0), std::max(inner.y0, a.y0), std::min(inner.x1, a.x1), std::min(inner.y1, a.y1)};
        if (!inner.empty()) walk_area(inner, true);
        return;
    }
    // A translucent picture drawn texel to pixel at full intensity paints over its opaque rows.
    if (!platform.opaque_rows_cover || !c.texels || c.faded || c.texels->opaque_rows.empty()) return;
    const int64_t ox = texel_origin_x(c), oy = texel_origin_y(c);
    for (int64_t y = a.y0; y < a.y1; ++y) {
        const picture::row_span& r = c.texels->opaque_rows[static_cast<size_t>(y - oy)];
        const pixel_area row{std::max(a.x0, ox + r.x0), y, std::min(a.x1, ox + r.x1), y + 1};
        if (!row.empty()) walk_area(row, true);
    }
}

// Plans the sprites of [from, to) in platform.plans, walking from the last drawn to the first with
// a map of the pixels that opaque sprites drawn later paint over: a sprite all of whose pixels are
// covered, or that lies wholly off the surface, is left out; one drawn texel to pixel is cut into
// the pieces that still show (its rows' shown texels, less what is covered). Leaving out covered
// pixels changes none (an opaque texel at full intensity blends to itself), nor does leaving out
// transparent texels (they blend to what lies below), and each saves its shading, which on a
// renderer without a GPU is the cost of a frame.
void plan_sprites(size_t from, size_t to) {
    std::vector<sprite_plan>& plans = platform.plans;
    plans.assign(to - from, {});
    platform.pieces.clear();
    const int64_t words = (platform.internal_w + 63) / 64;
    if (words <= 0 || platform.internal_h <= 0) return;
    const bool hide = platform.hide_covered, cut_covered = platform.cut_covered;
    bool covering = false;
    for (size_t k = to; k-- > from;) {
        const draw_command& c = platform.run[k];
        if (c.what != draw_command::kind::sprite) continue;
        sprite_plan& plan = plans[k - from];
        const pixel_area a = shaded_area(c);
        if (a.empty() || c.w < 1 || c.h < 1) {
            plan.hidden = hide || c.w < 1 || c.h < 1;
            continue;
        }
        if (hide && covering && walk_area(a, false)) {
            plan.hidden = true;
            continue;
        }
        const bool by_rows = platform.cut_rows && c.texels && !c.texels->shown_rows.empty();
        if (c.texels && (by_rows || (cut_covered && covering))) {
            const size_t first = platform.pieces.size();
            const uint32_t count = cut_into_pieces(c, a, by_rows, cut_covered && covering);
            if (count == 0) {
                plan.hidden = true;
                continue;
            }
            const pixel_rect& only = platform.pieces[first];
            if (count == 1 && only.x0 == c.x && only.y0 == c.y && int64_t(only.x1) == int64_t(c.x) + c.w &&
                int64_t(only.y1) == int64_t(c.y) + c.h)
                platform.pieces.resize(first);  // the whole quad after all
            else
                plan = {false, static_cast<uint32_t>(first), count};
        }
        if (!hide && !cut_covered) continue;
        if (!covering && (!c.blend || c.texels || c.opaque_picture)) {
            platform.covered.assign(static_cast<size_t>(words * platform.internal_h), 0);
            covering = true;
        }
        if (covering) cover(c, a);
    }
}

// Bounds of what a planned sprite draws, for the batch grouper.
batch_item planned_bounds(const draw_command& c, const sprite_plan& plan) {
    if (plan.count == 0) return bounds_of(c);
    pixel_rect box = platform.pieces[plan.first];
    for (uint32_t k = 1; k < plan.count; ++k) {
        const pixel_rect& p = platform.pieces[plan.first + k];
        box = {std::min(box.x0, p.x0), std::min(box.y0, p.y0), std::max(box.x1, p.x1), std::max(box.y1, p.y1)};
    }
    return {c.texture, static_cast<float>(box.x0) - 1, static_cast<float>(box.y0) - 1, static_cast<float>(box.x1) + 1,
            static_cast<float>(box.y1) + 1};
}

// One piece of a sprite drawn texel to pixel, as two triangles with the texture coordinates of
// its texels.
void append_piece(const draw_command& c, const pixel_rect& p, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    const int64_t ox = texel_origin_x(c), oy = texel_origin_y(c);
    const float tw = static_cast<float>(c.texels->surface->w), th = static_cast<float>(c.texels->surface->h);
    const float u0 = static_cast<float>(p.x0 - ox) / tw, u1 = static_cast<float>(p.x1 - ox) / tw;
    const float v0 = static_cast<float>(p.y0 - oy) / th, v1 = static_cast<float>(p.y1 - oy) / th;
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {vertex(p.x0, p.y0, u0, v0, c), vertex(p.x0, p.y1, u0, v1, c),
                                     vertex(p.x1, p.y0, u1, v0, c), vertex(p.x1, p.y1, u1, v1, c)});
    indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
}

// The sprite commands from `from` on, up to the next command of another kind, as one geometry call
// per batch of one texture; returns the index after them.
size_t run_gpu_sprites(size_t from, size_t to, size_t run_from) {
    size_t end = from;
    while (end < to && platform.run[end].what == draw_command::kind::sprite) ++end;
    std::vector<batch_item>& items = platform.batch_items;
    std::vector<uint32_t>& commands = platform.batch_commands;
    items.clear();
    commands.clear();
    for (size_t k = from; k < end; ++k) {
        const sprite_plan& plan = platform.plans[k - run_from];
        if (plan.hidden) continue;
        const draw_command& c = platform.run[k];
        items.push_back(planned_bounds(c, plan));
        commands.push_back(static_cast<uint32_t>(k));
    }
    std::vector<SDL_Vertex>& vertices = platform.batch_vertices;
    std::vector<int>& indices = platform.batch_indices;
    for (const sprite_batch& batch : platform.batches.group(items, platform.internal_w, platform.internal_h)) {
        vertices.clear();
        indices.clear();
        for (uint32_t member : batch.members) {
            const size_t k = commands[member];
            const draw_command& c = platform.run[k];
            const sprite_plan& plan = platform.plans[k - run_from];
            if (plan.count > 0) {
                for (uint32_t p = 0; p < plan.count; ++p) append_piece(c, platform.pieces[plan.first + p], vertices, indices);
            } else if (oversized(c)) {
                append_cut(c, vertices, indices);
            } else {
                append_quad(c, vertices, indices);
            }
        }
        // Modulation comes with the vertices, and the texture was made neutral and blending.
        auto* texture = static_cast<SDL_Texture*>(const_cast<void*>(batch.texture));
        if (!indices.empty())
            SDL_RenderGeometry(platform.renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                               indices.data(), static_cast<int>(indices.size()));
    }
    return end;
}

void run_software_sprite(const draw_command& c, const sprite_plan& plan) {
    const bool cut = oversized(c) && plan.count == 0;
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
    if (plan.count > 0) {
        // Each piece copies its own texels, one to a pixel.
        const int64_t ox = texel_origin_x(c), oy = texel_origin_y(c);
        for (uint32_t k = 0; k < plan.count; ++k) {
            const pixel_rect& p = platform.pieces[plan.first + k];
            const SDL_Rect source{static_cast<int>(p.x0 - ox), static_cast<int>(p.y0 - oy), p.x1 - p.x0, p.y1 - p.y0};
            const SDL_Rect dst{p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0};
            SDL_RenderCopy(platform.renderer, c.texture, &source, &dst);
        }
        return;
    }
    const SDL_Rect dst{c.x, c.y, c.w, c.h};
    // A sprite cut to its picture's visible bounds copies just those texels, one to a pixel.
    const SDL_Rect* source = c.source.w > 0 ? &c.source : nullptr;
    if (c.angle == 0.0f) SDL_RenderCopy(platform.renderer, c.texture, source, &dst);
    else SDL_RenderCopyEx(platform.renderer, c.texture, source, &dst, c.angle, nullptr, SDL_FLIP_NONE);
}

// A sprite at its picture's own size, unturned, cut to the picture's visible bounds: its texels map
// to whole surface pixels, and the pixels left out would only have blended a transparent texel.
// Nothing is left of it when no texel shows.
void cut_margins(draw_command& c) {
    const picture& pic = *c.margins;
    const SDL_Rect& visible = pic.visible;
    const int w = pic.surface->w, h = pic.surface->h;
    if (visible.w == w && visible.h == h) return;
    c.w = c.h = 0;
    if (visible.w < 1 || visible.h < 1) return;
    // Positions are held within 2^30 of the surface and pictures are far smaller, so this fits.
    c.source = visible;
    c.x = static_cast<int>(std::clamp<int64_t>(int64_t(c.x) + visible.x, INT_MIN, INT_MAX));
    c.y = static_cast<int>(std::clamp<int64_t>(int64_t(c.y) + visible.y, INT_MIN, INT_MAX));
    c.w = visible.w;
    c.h = visible.h;
    c.u0 = static_cast<float>(visible.x) / static_cast<float>(w);
    c.v0 = static_cast<float>(visible.y) / static_cast<float>(h);
    c.u1 = static_cast<float>(visible.x + visible.w) / static_cast<float>(w);
    c.v1 = static_cast<float>(visible.y + visible.h) / static_cast<float>(h);
}

// Sends commands [from, to) of the frame's list, each cut as the switches say now: the list itself
// keeps them whole, so that a kept frame drawn again follows the switches of that time.
void run_commands(size_t from, size_t to) {
    if (from >= to) return;  // keeps what the last run hid, for sprites_hidden
    platform.run.assign(platform.commands.begin() + static_cast<std::ptrdiff_t>(from),
                        platform.commands.begin() + static_cast<std::ptrdiff_t>(to));
    if (platform.cut_margins)
        for (draw_command& c : platform.run)
            if (c.what == draw_command::kind::sprite && c.margins) cut_margins(c);
    if (from == 0) platform.sprite_area = 0;  // the list's first run: the area counts the frame's runs
    to -= from;
    from = 0;
    plan_sprites(from, to);
    for (size_t k = from; k < to; ++k) {
        const draw_command& c = platform.run[k];
        const sprite_plan& plan = platform.plans[k - from];
        if (c.what != draw_command::kind::sprite || plan.hidden) continue;
        if (plan.count == 0) platform.sprite_area += static_cast<uint64_t>(c.w) * static_cast<uint64_t>(c.h);
        for (uint32_t p = 0; p < plan.count; ++p) {
            const pixel_rect& r = platform.pieces[plan.first + p];
            platform.sprite_area += static_cast<uint64_t>(r.x1 - r.x0) * static_cast<uint64_t>(r.y1 - r.y0);
        }
    }
    for (size_t k = from; k < to;) {
        const draw_command& c = platform.run[k];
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
            if (!platform.plans[k - from].hidden) run_software_sprite(c, platform.plans[k - from]);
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

bool draw_shown_frame_again() {
    if (!detail::redraw_shown_frame()) return false;
    flip();
    return true;
}

uint64_t sprite_area_drawn() {
    return detail::platform.sprite_area;
}

size_t sprites_hidden() {
    const std::vector<detail::sprite_plan>& plans = detail::platform.plans;
    return static_cast<size_t>(std::count_if(plans.begin(), plans.end(), [](const detail::sprite_plan& p) { return p.hidden; }));
}

void cut_sprite_rows(bool on) {
    detail::platform.cut_rows = on;
}

void cut_covered_parts(bool on) {
    detail::platform.cut_covered = on;
}

void count_opaque_rows_as_cover(bool on) {
    detail::platform.opaque_rows_cover = on;
}

}  // namespace plat
