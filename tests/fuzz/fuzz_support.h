// Shared set-up of the fuzz targets: one headless platform for the process, a clean engine state
// and a scratch folder per input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz_support {

// Starts the headless platform once, resets the engine state and points every folder setting at
// the scratch folder, whose path (with a trailing '/') is returned. Data files named by the
// input then resolve inside it, never outside.
const std::string& begin_input();
// Writes the input's bytes as a file in the scratch folder and returns its full path.
std::string write_input(const std::string& name, const uint8_t* data, size_t size);
// Unloads the world and releases what the input loaded.
void end_input();

// The input as text, and its two parts around the first line "====": targets that read two
// files take the first from before it and the second from after it (empty without the line).
std::string_view text(const uint8_t* data, size_t size);
struct two_parts {
    std::string_view first, second;
};
two_parts split(std::string_view input);
// Writes text as a file of the scratch folder (name may hold subfolders, which are made) and
// returns its full path.
std::string write_text(const std::string& name, std::string_view text);
// The data directory (the save folder), made empty for this input; its path has a trailing '/'.
const std::string& fresh_save_folder();
// The whole content of a file, or nothing when it cannot be read.
std::string read_whole(const std::string& path);
// A property of the reader that must hold for every input: when it does not, the finding is
// reported like a crash, with what broke, and the input is kept by libFuzzer.
void require(bool holds, const char* what);

}  // namespace fuzz_support
