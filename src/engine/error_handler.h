// The run-time error handler: logs the error and asks whether to restart the game.
#pragma once

#include <string>

#include "core/engine_log.h"

namespace velmoor {

// Routes run-time errors (uncaught exceptions) to handle_runtime_error.
void install_runtime_error_handler();
// Logs (with a world loaded), asks whether to restart, and ends the process with exit status 1
// either way. Without a world loaded the error is missing data: `missing` names it on stderr.
[[noreturn]] void handle_runtime_error(const std::string& missing = {});

}  // namespace velmoor
