// The engine's account of each pass for the journal, by which a replay sees where it departs.
#pragma once

#include <cstdint>
#include <string>

namespace velmoor {

// The exit status of a replay that departed from its journal.
constexpr int exit_replay_departed = 4;

// A digest of the state a pass leaves: the world, game state, offsets, the player's numbers, the
// random generator and every object's position, layer and activity.
uint32_t pass_digest();
// The same state as "name=value" words a person can compare: what a departed replay names.
std::string pass_account();
// Hands both to the journal at the end of a main-loop pass.
void check_pass();

}  // namespace velmoor
