// Picture fixtures and pixel checks: the one picture writer, the reader of PNG files and frames,
// and the one pixel expectation, so that every suite states colours and tolerances the same way.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

struct colour {
    int r, g, b;
};

// 8-bit RGBA pixels, top row first, as plat::read_png_rgba gives them.
struct rgba_picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    // Channel c (0 red .. 3 alpha) of pixel (x, y).
    int at(int x, int y, int c) const { return px[(static_cast<size_t>(y) * w + x) * 4 + c]; }
};

// Writes a PNG (creating folders) of w x h pixels of one colour, or of these RGBA pixels. A picture
// that cannot be written fails the test: every later check would be meaningless.
void write_picture(const std::string& path, int w, int h, colour c, uint8_t alpha = 255);
void write_picture_rgba(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba);

// A PNG file read back; a file that cannot be read fails the test and gives an empty picture.
rgba_picture read_picture(const std::string& path);

// Whether pixel (x, y) has colour c, each channel within the tolerance; the failure message names
// the pixel and both colours. Use EXPECT_TRUE(pixel_is(...)).
testing::AssertionResult pixel_is(const rgba_picture& pic, int x, int y, colour c, int tolerance = 0);

}  // namespace test_support
