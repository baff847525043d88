// Key tables: every settings and data file is read through entries of (key, kind, apply), looked
// up through one index per table and walked by one loop per file layout.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"

namespace velmoor {

// How a value line is handed to its key.
enum class value_kind : uint8_t {
    none,     // the key has no value line
    text,     // the value line as read
    trimmed,  // spaces removed at both ends
    integer,  // the table's integer rule, 64 bits
    flag,     // the table's integer rule kept to its low 8 bits
    flag01,   // any non-zero integer is 1
    number,   // the table's float rule
};

// The word --list-keys prints for a kind.
std::string_view value_kind_name(value_kind kind);

// A value line converted by its key's kind; the key reads the member its kind fills.
struct key_value {
    std::string_view text;  // the line as read, or trimmed for the trimmed kind
    int64_t integer = 0;    // integer, flag and flag01 kinds
    double number = 0;      // number kind
};

// Args are what a key works on besides the value (nothing for readers that fill the global state).
template <class... Args>
struct key_entry {
    std::string_view key;  // exact, letter case included
    value_kind kind;
    void (*apply)(Args... args, const key_value& value);
};

// Where a file's rules differ: which part of a line is the key, and how numbers are read.
struct key_rules {
    std::string_view (*key_of)(std::string_view line);
    int64_t (*integer)(std::string_view value);
    double (*number)(std::string_view value);
};

// Whether a value line is a whole integer in the engine's notation (sign, decimal, "$" hexadecimal,
// "%" binary), or a whole decimal number (or one of the words the engine writes for infinities and
// NaN); blanks around it are allowed. An empty line counts as no value given, not as a bad number.
bool is_integer_text(std::string_view text);
bool is_number_text(std::string_view text);

// What the read loops report about a file, at the reader's current line: a key line that is no
// key of the table (with the nearest key when one is near), a value that is no number, and pairs
// shifted by a blank or missing line. Reporting goes through report_problem; the behaviour of the
// reader does not change.
namespace key_reports {
void unknown_key(const plat::line_reader& file, size_t line, std::string_view key, std::span<const std::string_view> keys);
void bad_number(const plat::line_reader& file, size_t line, std::string_view key, std::string_view value,
                std::string_view read_as);
void shifted(const plat::line_reader& file, size_t line, std::string_view why);
// A line of a file read line by line that no key matched but looks like a key: reported when a key
// is near it or it begins as every key of the table does (3 characters or more); other lines are
// taken as descriptions, which such files may hold anywhere.
void unknown_line_key(const plat::line_reader& file, size_t line, std::string_view key,
                      std::span<const std::string_view> keys, std::string_view prefix);
// While a read loop applies its keys, a file that a key's value names and the platform cannot load
// is reported at the reader's line (the value that named it) instead of as a bare platform warning.
class naming_scope {
public:
    explicit naming_scope(const plat::line_reader& file);
    ~naming_scope();
    naming_scope(const naming_scope&) = delete;
    naming_scope& operator=(const naming_scope&) = delete;

private:
    const plat::line_reader* outer_;
    plat::warning_catcher outer_catcher_;
};
// Whether a line that no key matched looks like a key the author meant: made only of the characters
// the table's keys use, with a letter among them, and words joined by "_" or ending in ":" or "#"
// (values such as paths or numbers, and descriptions, do not).
bool looks_like_key(std::string_view line, std::string_view alphabet);
}  // namespace key_reports

// Key derivations shared by several files.
inline std::string_view key_as_read(std::string_view line) { return line; }
std::string_view key_trimmed(std::string_view line);             // spaces at both ends removed
std::string_view key_without_trailing_spaces(std::string_view line);

template <class... Args>
class key_table {
public:
    using entry = key_entry<Args...>;

    // name is the file kind --list-keys groups the keys by; entries must outlive the table.
    key_table(std::string_view name, std::span<const entry> entries, key_rules rules)
        : name_(name), entries_(entries), rules_(rules) {
        for (const entry& e : entries_) {
            index_.emplace(e.key, &e);
            keys_.push_back(e.key);
            for (const char c : e.key)
                if (alphabet_.find(c) == std::string::npos) alphabet_ += c;
        }
        if (!keys_.empty()) {
            prefix_ = std::string(keys_.front());
            for (const std::string_view k : keys_)
                while (!k.starts_with(prefix_)) prefix_.pop_back();
        }
    }
    key_table(const key_table&) = delete;
    key_table& operator=(const key_table&) = delete;

    std::string_view name() const { return name_; }
    std::span<const entry> entries() const { return entries_; }
    const entry* find(std::string_view key) const {
        // Walking a short table costs less than hashing the line: most keys already differ in
        // length. World bodies, whose lines are nearly all keys, are read this way.
        if (entries_.size() <= short_table) {
            for (const entry& e : entries_)
                if (e.key == key) return &e;
            return nullptr;
        }
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : found->second;
    }
    // The entry of the key a line stands for, by the table's rule.
    const entry* find_line(std::string_view line) const { return find(rules_.key_of(line)); }

    // Converts value_line by the entry's kind and applies the entry.
    void apply(const entry& e, std::string_view value_line, Args... args) const {
        key_value value;
        value.text = value_line;
        switch (e.kind) {
        case value_kind::none:
        case value_kind::text: break;
        case value_kind::trimmed: value.text = key_trimmed(value_line); break;
        case value_kind::integer: value.integer = rules_.integer(value_line); break;
        case value_kind::flag: value.integer = static_cast<uint8_t>(rules_.integer(value_line)); break;
        case value_kind::flag01: value.integer = rules_.integer(value_line) != 0; break;
        case value_kind::number: value.number = rules_.number(value_line); break;
        }
        e.apply(args..., value);
    }
    // Strict pairs: a key line, then its value line ("" when the file ends after the key), to the
    // end of the file. A blank line is a key like any other, so it shifts the pairs after it.
    // Lines are views into the reader's buffer, which no key action reopens. Once the pairs are
    // found shifted, the rest of the file is not reported line by line: it all follows from there.
    void read_pairs(plat::line_reader& file, Args... args) const {
        const key_reports::naming_scope naming(file);
        bool shifted = false;
        while (!file.eof()) {
            const std::string_view key = file.next_line();
            const size_t key_line = file.line_number();
            const std::string_view value = file.next_line();
            const entry* e = find_line(key);
            if (!shifted) shifted = report_pair(file, key_line, key, e, value);
            if (e) apply(*e, value, args...);
        }
    }

    // Every line is tested as a key; a recognised key reads the next line as its value unless its
    // kind has none. each_line runs after every line, recognised or not.
    template <class Each>
    void read_keyed_lines(plat::line_reader& file, Args... args, Each each_line) const {
        const key_reports::naming_scope naming(file);
        while (!file.eof()) read_keyed_line(file, args..., each_line);
    }
    // One line of read_keyed_lines, for readers that take the common lines of a large file their own
    // faster way and hand the rest to the table (inside a naming_scope of their own).
    template <class Each>
    void read_keyed_line(plat::line_reader& file, Args... args, Each each_line) const {
        const std::string_view line = file.next_line();
        if (const entry* e = find_line(line)) {
            if (e->kind == value_kind::none) {
                apply(*e, std::string_view(), args...);
            } else {
                const std::string_view value = file.next_line();
                check_value(file, *e, value);
                apply(*e, value, args...);
            }
        } else if (key_reports::looks_like_key(rules_.key_of(line), alphabet_)) {
            key_reports::unknown_line_key(file, file.line_number(), rules_.key_of(line), keys_, prefix_);
        }
        each_line();
    }
    void read_keyed_lines(plat::line_reader& file, Args... args) const {
        read_keyed_lines(file, args..., [] {});
    }

    // One "<table>\t<key>\t<kind>" line per entry, in table order.
    void list(std::string& out) const {
        for (const entry& e : entries_) {
            out.append(name_).append("\t").append(e.key).append("\t");
            out.append(value_kind_name(e.kind)).append("\n");
        }
    }

private:
    // A value line of a number kind that is no number: named with what it reads as.
    void check_value(const plat::line_reader& file, const entry& e, std::string_view value) const {
        const bool integer = e.kind == value_kind::integer || e.kind == value_kind::flag || e.kind == value_kind::flag01;
        if (integer && !is_integer_text(value))
            key_reports::bad_number(file, file.line_number(), e.key, value, std::to_string(rules_.integer(value)));
        else if (e.kind == value_kind::number && !is_number_text(value))
            key_reports::bad_number(file, file.line_number(), e.key, value, number_text(rules_.number(value)));
    }
    // One pair of a strict-pairs file; true when it shows the pairs shifted.
    bool report_pair(const plat::line_reader& file, size_t key_line, std::string_view key, const entry* e,
                     std::string_view value) const {
        const entry* value_as_key = find_line(value);
        if (e && value_as_key && value_as_key != e && !value.empty()) {
            key_reports::shifted(file, key_line + 1, "the value of \"" + std::string(e->key) + "\" is missing: the key \"" +
                                                         std::string(value) + "\" stands where it belongs");
            return true;
        }
        if (e) {
            check_value(file, *e, value);
            return false;
        }
        if (rules_.key_of(key).empty()) {
            key_reports::shifted(file, key_line, "a blank line where a key belongs");
            return true;
        }
        if (value_as_key) {
            key_reports::shifted(file, key_line, "\"" + std::string(key) + "\" stands where a key belongs and the key \"" +
                                                     std::string(value) + "\" where its value belongs");
            return true;
        }
        key_reports::unknown_key(file, key_line, rules_.key_of(key), keys_);
        return false;
    }
    static std::string number_text(double value);

    static constexpr size_t short_table = 24;
    std::string_view name_;
    std::span<const entry> entries_;
    key_rules rules_;
    std::unordered_map<std::string_view, const entry*> index_;
    std::vector<std::string_view> keys_;  // every key in table order, for the nearest-key hint
    std::string alphabet_;                 // the characters the keys are made of
    std::string prefix_;                   // what every key begins with ("object_" for definitions)
};

template <class... Args>
std::string key_table<Args...>::number_text(double value) {
    std::string text = std::to_string(value);
    // "36.000000" reads better as "36".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

}  // namespace velmoor
