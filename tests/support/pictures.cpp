// Picture fixtures and pixel checks shared by the suites.
#include "support/pictures.h"

#include <cstdlib>
#include <filesystem>

#include "platform/platform.h"

namespace test_support {

// Writes RGBA pixels as PNG files, reads them back and compares single pixels with an expected
// colour. The one-colour writer builds a buffer and hands it to the raw writer, so folder creation
// and the failure report sit in one place. File problems are recorded as non-fatal failures, so
// the calling test runs on.
void write_picture_rgba(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent, and creating an empty path is an error.
    if (!parent.empty()) std::filesystem::create_directories(parent);
    if (!plat::write_png_rgba(path, w, h, rgba)) ADD_FAILURE() << "cannot write the picture " << path;
}

void write_picture(const std::string& path, int w, int h, colour c, uint8_t alpha) {
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i)
        rgba.insert(rgba.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b), alpha});
    write_picture_rgba(path, w, h, rgba);
}

rgba_picture read_picture(const std::string& path) {
    rgba_picture pic;
    if (!plat::read_png_rgba(path, pic.w, pic.h, pic.px)) {
        ADD_FAILURE() << "cannot read the picture " << path;
        // Drops whatever a failed read left, so width and height are 0 and pixel_is finds each
        // pixel outside.
        pic = {};
    }
    return pic;
}

testing::AssertionResult pixel_is(const rgba_picture& pic, int x, int y, colour c, int tolerance) {
    auto describe = [](int r, int g, int b) {
        return "(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ")";
    };
    // Must precede the at() calls, which index px without a bounds check.
    if (x < 0 || y < 0 || x >= pic.w || y >= pic.h)
        return testing::AssertionFailure() << "pixel " << x << "," << y << " is outside the " << pic.w << " x "
                                           << pic.h << " picture";
    const int r = pic.at(x, y, 0), g = pic.at(x, y, 1), b = pic.at(x, y, 2);
    // The tolerance is inclusive: 102 against 100 passes with 2, 103 does not. Alpha is not
    // compared.
    if (std::abs(r - c.r) <= tolerance && std::abs(g - c.g) <= tolerance && std::abs(b - c.b) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel " << x << "," << y << " is " << describe(r, g, b) << ", expected "
                                       << describe(c.r, c.g, c.b) << " within " << tolerance;
}

}  // namespace test_support
