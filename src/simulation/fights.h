// Axe fights: hits, misses, critical hits, the experience multiplier and enemy health bars.
#pragma once

namespace velmoor {

// Drops the experience multiplier to 0 once its time has run out.
void expire_multiplier();
// Sizes the current object's health bar to its hit points and ends an enemy the bar shows empty.
void update_enemy_health_bar();
// The axe's blow on the current object (an enemy).
void axe_hit();
// Raises the experience multiplier after a hit.
void raise_multiplier();

}  // namespace velmoor
