// JSON dump of the engine state for tests and authors.
#pragma once

#include <string>

namespace velmoor {

// Writes every field of the engine state as JSON under the engine's field names, grouped as in
// engine_t, and every object record of the world. False on failure.
bool write_state_dump(const std::string& path);

}  // namespace velmoor
