// Sprites that opaque sprites drawn after them hide: the switch and the count, for comparing frames.
#pragma once

#include <cstddef>

namespace plat {

// Whether frames leave out sprites that later opaque, unturned sprites at full intensity paint
// over entirely (on from the start). A frame looks the same either way; off, every sprite is drawn.
void hide_covered_sprites(bool on);
// The sprites the run of drawing commands last sent to the renderer left out.
size_t sprites_hidden();

}  // namespace plat
