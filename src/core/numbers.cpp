// Integer and float parsing and the number text format shared by every reader and writer.
#include "core/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace velmoor {

int64_t parse_int(std::string_view text) {
    size_t i = 0;
    // Leading spaces are tolerated, as the value lines are trimmed anyway.
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    unsigned base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i < text.size() && text[i] == '%') {
        base = 2;
        ++i;
    }
    uint64_t value = 0;  // unsigned so that overlong numbers wrap instead of overflowing
    for (; i < text.size(); ++i) {
        char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9') digit = unsigned(c - '0');
        else if (c >= 'a' && c <= 'f') digit = unsigned(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = unsigned(c - 'A' + 10);
        else break;
        if (digit >= base) break;
        value = value * base + digit;
    }
    if (negative) value = 0 - value;
    return static_cast<int64_t>(value);
}

double parse_float(std::string_view text) {
    // strtod needs a terminated buffer; number texts are short, longer input is cut, which can
    // only drop digits that a double cannot hold anyway.
    char buffer[128];
    size_t n = text.size() < sizeof buffer - 1 ? text.size() : sizeof buffer - 1;
    size_t start = 0;
    while (start < n && text[start] == ' ') ++start;
    size_t len = 0;
    for (size_t i = start; i < n; ++i) {
        char c = text[i];
        // Only plain decimal notation: this keeps strtod away from "inf", "nan" and hex floats.
        if ((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E')
            buffer[len++] = c;
        else
            break;
    }
    buffer[len] = '\0';
    double value = std::strtod(buffer, nullptr);
    if (!std::isfinite(value)) return 0.0;
    return value;
}

std::string format_number(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "+Infinity" : "-Infinity";
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.10f", value);
    std::string text = buffer;
    size_t point = text.find('.');
    if (point != std::string::npos) {
        size_t end = text.find_last_not_of('0');
        if (end == point) end = point - 1;  // a bare trailing point goes too
        text.erase(end + 1);
    }
    if (text == "-0") text = "0";
    return text;
}

int64_t round_even(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(value);  // default rounding mode: ties to even
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (rounded >= limit) return std::numeric_limits<int64_t>::max();
    if (rounded <= -limit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(rounded);
}

std::string_view trimmed_spaces(std::string_view text) {
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

std::string trim_spaces(std::string_view text) { return std::string(trimmed_spaces(text)); }

}  // namespace velmoor
