// The number rules every reader shares: integer and float parsing, and the engine's number text.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmoor {

// Optional sign, then decimal digits; or '$' and hexadecimal, or '%' and binary digits. Parsing
// stops at the first character that does not fit; no digits give 0. Values beyond 64 bits wrap
// modulo 2^64, as a fixed-width accumulator does.
int64_t parse_int(std::string_view text);

// A decimal number with '.' as the decimal point (an exponent is accepted). Infinity, NaN and
// text without a number give 0.
double parse_float(std::string_view text);

// Floats as the engine writes them: up to 10 decimals, trailing zeros and a bare trailing point
// removed ("2.5", "3"); infinities and NaN as "+Infinity", "-Infinity", "NaN".
std::string format_number(double value);

// Nearest integer, ties to even (the rounding of every size and position the engine derives);
// NaN gives 0 and values beyond 64 bits are held at the ends of the range.
int64_t round_even(double value);

// Screen coordinate of a map coordinate plus the scroll offset, rounded as everything is drawn.
// Positions far off the screen are held at +-2^30, where adding a picture's size still cannot
// overflow; a position that is no number draws at 0.
inline int screen_px(double position) {
    constexpr double far_off = 1 << 30;
    if (!(position > -far_off)) return std::isnan(position) ? 0 : -(1 << 30);
    if (position > far_off) return 1 << 30;
    return static_cast<int>(std::nearbyint(position));
}

// A size in whole pixels, ties to even; a size that is no number (a bar of a maximum of 0) is 0.
inline float whole_pixels(float size) {
    return std::isfinite(size) ? static_cast<float>(std::nearbyint(static_cast<double>(size))) : 0.0f;
}

// Float intensities become the 0..255 the platform draws with.
inline int draw_intensity(double intensity) {
    if (!(intensity > 0)) return 0;
    if (intensity >= 255) return 255;
    return static_cast<int>(std::nearbyint(intensity));
}

// Leading and trailing space characters removed (tabs stay), as a view into text or as a copy.
std::string_view trimmed_spaces(std::string_view text);
std::string trim_spaces(std::string_view text);

}  // namespace velmoor
