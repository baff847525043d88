// Axe fights: hits, misses, critical hits, the experience multiplier and enemy health bars.
#pragma once

namespace velmoor {

// Drops the experience multiplier to 0 once its time has run out.
void expire_multiplier();
// Sizes the current object's health bar to its hit points and ends an enemy the bar shows empty.
void update_enemy_health_bar();
// The axe's blow on the current object (an enemy): renews the fight, deals damage, reports misses
// and critical hits, and on a defeat awards experience and removes the enemy. The object current
// afterwards is the enemy's alternative when one was created.
void axe_hit();
// Raises the experience multiplier after a defeat and restarts its timer.
void raise_multiplier();

}  // namespace velmoor
