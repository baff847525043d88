// Animation frame sets of map objects and the shared cache of main pictures.
#pragma once

namespace velmoor {

// Loads the five frame sets of the current record from base_dir + ANIM_PATH + internal_name +
// "/" + LEFT/, RIGHT/, UP/, DOWN/, DEFAULT/ (files "<n>.<type>"), rotates them once, and sets the
// presence flags, frame indices, frame_interval and next_frame_at. Frames the record still holds
// from an earlier load are freed first. Full-screen objects get no frames.
void load_frame_sets();

// Gives the current record its own copy of the cached master picture of `file`, loading and
// caching it on first use; a missing picture gives the placeholder at round(w) x round(h). Any
// main sprite the record still holds is freed first.
void cached_sprite();

// Frees every master picture of the cache and empties it. Copies held by objects stay valid.
void flush_sprite_cache();

}  // namespace velmoor
