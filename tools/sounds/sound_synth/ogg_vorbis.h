// Writes a mono buffer as an Ogg Vorbis file through libvorbisenc.
#pragma once

#include <cstdint>
#include <string>

#include "synth.h"

namespace synth {

// VBR quality -0.1 .. 1.0; `serial` names the Ogg stream, so a fixed value keeps the file identical
// from run to run. Throws std::runtime_error when the file cannot be written.
void write_ogg(const std::string& path, const buffer& b, float quality, uint32_t serial);

}  // namespace synth
