// Objects the player walks under (tree tops, roofs): see-through while the player overlaps them.
#pragma once

namespace velmoor {

// Gives the current object back its defined intensity when it shows see-through on contact;
// a contact in this step lowers it again.
void restore_intensity();
// For the current object with touch_collision: when the player's sprite overlaps it on screen,
// it takes collision_transparency as its intensity (tree tops and roofs the player walks under).
void touch_check();

}  // namespace velmoor
