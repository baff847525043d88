// JSON dump of the engine state for tests and authors.
#pragma once

#include <string>

namespace velmoor {

// Writes the world, settings, player and every object record as JSON. False on failure.
bool write_state_dump(const std::string& path);

}  // namespace velmoor
