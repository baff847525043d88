// Pixels a frame need not shade: sprites that opaque sprites drawn after them hide (the switch and
// the count) and pictures' transparent margins (the switch), for comparing frames.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// Whether frames leave out sprites that later opaque, unturned sprites at full intensity paint
// over entirely (on from the start). A frame looks the same either way; off, every sprite is drawn.
void hide_covered_sprites(bool on);
// The sprites the run of drawing commands last sent to the renderer left out.
size_t sprites_hidden();

// Whether unturned sprites drawn at their picture's own size are cut to the picture's visible
// bounds (on from the start). A frame looks the same either way; off, every quad is drawn whole.
void cut_sprite_margins(bool on);
// The area, in surface pixels before clipping, of the sprite quads that run drew.
uint64_t sprite_area_drawn();

}  // namespace plat
