// The run-time error handler: logs the error and asks whether to restart the game.
#pragma once

#include "core/engine_log.h"

namespace velmoor {

// Routes run-time errors (uncaught exceptions) to handle_runtime_error.
void install_runtime_error_handler();
// Logs (with a world loaded), asks whether to restart, and ends the process either way.
[[noreturn]] void handle_runtime_error();

}  // namespace velmoor
