// Shared set-up of the fuzz targets: one headless platform for the process, a clean engine state
// and a scratch folder per input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz_support {

// Starts the headless platform once, resets the engine state and points every folder setting at
// the scratch folder, whose path (with a trailing '/') is returned. Data files named by the
// input then resolve inside it, never outside.
const std::string& begin_input();
// Writes the input's bytes as a file in the scratch folder and returns its full path.
std::string write_input(const std::string& name, const uint8_t* data, size_t size);
// Unloads the world and releases what the input loaded.
void end_input();

}  // namespace fuzz_support
