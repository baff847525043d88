// Pixels a frame need not shade: sprites, or parts of them, that opaque sprites drawn after them
// hide, and pictures' transparent margins; a switch for each cut, for comparing frames.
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
// Whether sprites drawn texel to pixel (at their picture's own size, unturned, on an unscaled
// output) are cut, row by row, to the texels each row of their picture shows (on from the start).
void cut_sprite_rows(bool on);
// Whether such sprites are drawn only in the parts that no opaque sprite drawn after them paints
// over (on from the start).
void cut_covered_parts(bool on);
// Whether the opaque insides of sprites at full intensity count as painting over what lies below:
// each row's longest run of opaque texels of a translucent picture drawn texel to pixel, and the
// square a turned opaque picture always fills (on from the start).
void count_opaque_rows_as_cover(bool on);
// Draws the frame shown last again from its kept list, cut as the switches say now, and shows it
// (save_screenshot then writes it); false when that frame can no longer be drawn (a picture it
// used is gone, or nothing was shown yet).
bool draw_shown_frame_again();
// The area, in surface pixels before clipping, of the sprite quads that the frame drawn last sent
// so far, every run of its commands (pieces of sprites drawn in parts counted as drawn).
uint64_t sprite_area_drawn();

}  // namespace plat
