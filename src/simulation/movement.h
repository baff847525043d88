// One movement step of the player or of an enemy: input or AI, scrolling, and the collision test.
#pragma once

namespace velmoor {

// Who moves: the player follows input and transporters, an enemy its AI kind.
enum class mover_kind { player, enemy };

// Makes one step for the current object. May leave another object current (the collision rules
// select what they touch), so callers re-select their own entry afterwards.
void move_object(mover_kind kind);

}  // namespace velmoor
