// Drawing of one object in view and of what is drawn on it; the world pass calls it.
#pragma once

#include "world/map_object.h"

namespace velmoor {

// Everything drawn for an object in view, in drawing order, at its map position shifted by the
// world's offset. An object whose definition file is missing is drawn from the defaults without
// being given a definition part.
void draw_object(map_object& record, double offset_x, double offset_y);
// Draws the current, animated object: the animation clock, the frame set for its direction and
// the frame with its shadow.
void draw_animated();
// Draws the fight symbol centred on the player object o at screen position (sx, sy), turning it
// once per simulation step.
void draw_fight_symbol(const map_object& o, double sx, double sy);
// Draws the quest marker slightly above and left of a quest object at screen position (sx, sy)
// while the world's quest is not done; drawn before the object's own picture.
void mark_quest_object(const map_object& o, double sx, double sy);

}  // namespace velmoor
