// Small fixtures shared by the platform tests: a scratch folder and picture/text file writers.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace plat_test {

// A fresh folder under the system temp directory, removed with everything in it.
struct scratch_dir {
    std::filesystem::path path;
    scratch_dir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmoor-plat-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~scratch_dir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
    std::string dir() const { return path.string() + "/"; }
};

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes a w x h PNG of one RGBA colour.
inline bool write_solid_png(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b,
                            uint8_t a = 255) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, a});
    return plat::write_png_rgba(path, w, h, rgba);
}

// A mono 16-bit PCM WAV of a quiet tone lasting ms milliseconds.
inline std::string wav_bytes(int ms, uint32_t rate = 22050) {
    auto put = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const uint32_t samples = rate * static_cast<uint32_t>(ms) / 1000;
    std::string data;
    for (uint32_t i = 0; i < samples; ++i)
        put(data, static_cast<uint16_t>(static_cast<int16_t>(1000 * std::sin(i * 0.05))), 2);
    std::string wav = "RIFF";
    put(wav, 36 + static_cast<uint32_t>(data.size()), 4);
    wav += "WAVEfmt ";
    put(wav, 16, 4);        // format block size
    put(wav, 1, 2);         // PCM
    put(wav, 1, 2);         // mono
    put(wav, rate, 4);
    put(wav, rate * 2, 4);  // bytes per second
    put(wav, 2, 2);         // bytes per frame
    put(wav, 16, 2);        // bits per sample
    wav += "data";
    put(wav, static_cast<uint32_t>(data.size()), 4);
    return wav + data;
}

struct rgba_picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    // Channel c (0 red .. 3 alpha) of pixel (x, y).
    int at(int x, int y, int c) const { return px[(static_cast<size_t>(y) * w + x) * 4 + c]; }
};

// The screenshot of the last presented frame, read back.
inline rgba_picture screenshot(const std::string& path) {
    rgba_picture pic;
    plat::save_screenshot(path);
    plat::read_png_rgba(path, pic.w, pic.h, pic.px);
    return pic;
}

}  // namespace plat_test
