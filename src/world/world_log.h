// Engine log entries that name the loaded world's current map object.
#pragma once

#include "core/engine_log.h"

namespace velmoor {

// The current map object of the loaded world as a log entry names it (none: empty, -1).
logged_object current_logged_object();
// A loading problem of the current map object.
void log_engine_error();

}  // namespace velmoor
