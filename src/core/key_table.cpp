// The kind names and key derivations the key tables share.
#include "core/key_table.h"

#include <cctype>
#include <string>

#include "core/diagnostics.h"
#include "core/numbers.h"

namespace velmoor {

// Checks how numbers are spelled, trims keys and words the warnings about faulty lines of data
// files. The checks accept or reject a spelling without converting it, so they say nothing about
// range. The reports build their text here and hand it to report_problem with the reader's path
// and a line. A naming_scope also routes platform warnings to the line its reader has reached; it
// works through one shared pointer, so nested scopes must end in reverse order.
std::string_view value_kind_name(value_kind kind) {
    switch (kind) {
    case value_kind::none: return "none";
    case value_kind::text: return "text";
    case value_kind::trimmed: return "trimmed";
    case value_kind::integer: return "integer";
    case value_kind::flag: return "flag";
    case value_kind::flag01: return "flag01";
    case value_kind::number: return "number";
    }
    return "?";
}

std::string_view key_trimmed(std::string_view line) { return trimmed_spaces(line); }

// Strips spaces at the end only; leading spaces and tabs stay part of the key. A line of nothing
// but spaces gives an empty key.
std::string_view key_without_trailing_spaces(std::string_view line) {
    const size_t end = line.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

namespace {

std::string_view without_blanks(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    // A non-blank exists here, so the second search cannot fail: for " \t12 " it finds 3, and 3 -
    // 2 + 1 keeps two characters.
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// Refuses empty text, which is how a lone sign, "$" or "%" fails in the callers.
bool digits_of(std::string_view text, std::string_view digits) {
    return !text.empty() && text.find_first_not_of(digits) == std::string_view::npos;
}

bool same_word(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

// Blank text counts as an integer. A sign comes before the base mark: "-$1F" (hexadecimal) and
// "%101" (binary) pass, "$-1F" and "1.5" do not.
bool is_integer_text(std::string_view text) {
    text = without_blanks(text);
    if (text.empty()) return true;
    if (text[0] == '+' || text[0] == '-') text.remove_prefix(1);
    if (!text.empty() && text[0] == '$') return digits_of(text.substr(1), "0123456789abcdefABCDEF");
    if (!text.empty() && text[0] == '%') return digits_of(text.substr(1), "01");
    return digits_of(text, "0123456789");
}

bool is_number_text(std::string_view text) {
    text = without_blanks(text);
    if (text.empty()) return true;
    // Matched whole and in either case, before the sign is cut: "-infinity" passes, "-nan" and
    // "inf" do not.
    for (const std::string_view word : {"+Infinity", "-Infinity", "Infinity", "NaN"})
        if (same_word(text, word)) return true;
    if (text[0] == '+' || text[0] == '-') text.remove_prefix(1);
    const size_t exponent = text.find_first_of("eE");
    // Without an exponent the npos length takes the whole text. "-1.5e+3" splits into whole "1",
    // fraction "5" and power "3".
    const std::string_view mantissa = text.substr(0, exponent);
    const size_t point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    // One side of the point may be missing, not both: "5." and ".5" pass, "." and "e5" fail.
    if (whole.empty() && fraction.empty()) return false;
    if ((!whole.empty() && !digits_of(whole, "0123456789")) || (!fraction.empty() && !digits_of(fraction, "0123456789")))
        return false;
    if (exponent == std::string_view::npos) return true;
    std::string_view power = text.substr(exponent + 1);
    if (!power.empty() && (power[0] == '+' || power[0] == '-')) power.remove_prefix(1);
    // An exponent mark needs digits after it, so "1e" and "1e+" fail.
    return digits_of(power, "0123456789");
}

namespace key_reports {

namespace {
// The reader whose keys are being applied: a call-scope context of the read loops, not game state.
const plat::line_reader* naming_reader = nullptr;

// The handler given to catch_warnings: places the message at the line the reader is on when it
// arrives, and drops it when no scope is active.
void report_named_file(const std::string& message) {
    if (naming_reader) report_problem(naming_reader->path(), naming_reader->line_number(), plat::log_level::warning, message);
}
}  // namespace

// Saves the outer reader and handler before replacing them. Only the reader's address is kept, so
// the reader must outlive the scope.
naming_scope::naming_scope(const plat::line_reader& file)
    : outer_(naming_reader), outer_catcher_(plat::catch_warnings(report_named_file)) {
    naming_reader = &file;
}

// Puts both back, so after a nested file warnings name the outer one again.
naming_scope::~naming_scope() {
    naming_reader = outer_;
    plat::catch_warnings(outer_catcher_);
}

void unknown_key(const plat::line_reader& file, size_t line, std::string_view key, std::span<const std::string_view> keys) {
    std::string text = "unknown key " + quoted(key);
    const std::string_view meant = nearest_key(key, keys);
    if (!meant.empty()) text += " (did you mean " + quoted(meant) + "?)";
    text += "; the line is skipped";
    report_problem(file.path(), line, plat::log_level::warning, text);
}

void bad_number(const plat::line_reader& file, size_t line, std::string_view key, std::string_view value,
                std::string_view read_as) {
    report_problem(file.path(), line, plat::log_level::warning,
                   "the value " + quoted(value) + " of " + quoted(key) + " is no number; it reads as " + std::string(read_as));
}

void shifted(const plat::line_reader& file, size_t line, std::string_view why) {
    report_problem(file.path(), line, plat::log_level::warning,
                   std::string(why) + ", so every key and value after it is off by one line");
}

// Stays silent unless the key is near a known one or starts with the prefix. Prefixes under three
// characters are ignored; an empty one would match every line.
void unknown_line_key(const plat::line_reader& file, size_t line, std::string_view key,
                      std::span<const std::string_view> keys, std::string_view prefix) {
    if (nearest_key(key, keys).empty() && !(prefix.size() >= 3 && key.starts_with(prefix))) return;
    unknown_key(file, line, key, keys);
}

// One character outside the alphabet rules the line out. "MAP_2" passes if the alphabet holds its
// characters; "12_3" has no letter, and an empty line fails too.
bool looks_like_key(std::string_view line, std::string_view alphabet) {
    bool letter = false;
    for (const char c : line) {
        if (alphabet.find(c) == std::string_view::npos) return false;
        if (std::isalpha(static_cast<unsigned char>(c))) letter = true;
    }
    // Every key of a file read line by line joins words with "_" or ends in ":" or "#"; a lone
    // word is the first word of a description line.
    const bool joined = line.find('_') != std::string_view::npos || line.ends_with(':') || line.ends_with('#');
    return letter && joined;
}

}  // namespace key_reports

}  // namespace velmoor
