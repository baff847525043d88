// One movement step of the player or of an enemy: input or AI, scrolling, and the collision test.
#pragma once

#include <cstdint>

namespace velmoor {

// Who moves: the player follows input and transporters, an enemy its AI kind.
enum class mover_kind { player, enemy };

// Makes one step for the current object. May leave another object current (the collision rules
// select what they touch), so callers re-select their own entry afterwards.
void move_object(mover_kind kind);
// Scrolls the world one step of the current object (the player) in a direction, moving the
// player on the map by the same amount so that it keeps its place on the screen.
void scroll_world(int32_t direction);
// Picks the direction of the current object (an enemy): follow, automatic movement, AI kind, flee.
void enemy_ai();
// Turns the current object towards the player's position now and then.
void follow_player_step();

// Up and down swap, left and right swap; anything else stays as it is.
int32_t opposite_direction(int32_t direction);
// A map position moved by a step: rounded to the nearest integer, halves to even, and held
// inside the 32 bits a position may hold. A step that is no number leaves the position alone.
int64_t step_position(int64_t position, double step);

}  // namespace velmoor
