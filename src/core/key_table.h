// Key tables: every settings and data file is read through entries of (key, kind, apply), looked
// up through one index per table and walked by one loop per file layout.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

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
        for (const entry& e : entries_) index_.emplace(e.key, &e);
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
    // Lines are views into the reader's buffer, which no key action reopens.
    void read_pairs(plat::line_reader& file, Args... args) const {
        while (!file.eof()) {
            const std::string_view key = file.next_line();
            const std::string_view value = file.next_line();
            if (const entry* e = find_line(key)) apply(*e, value, args...);
        }
    }

    // Every line is tested as a key; a recognised key reads the next line as its value unless its
    // kind has none. each_line runs after every line, recognised or not.
    template <class Each>
    void read_keyed_lines(plat::line_reader& file, Args... args, Each each_line) const {
        while (!file.eof()) {
            const std::string_view line = file.next_line();
            if (const entry* e = find_line(line))
                apply(*e, e->kind == value_kind::none ? std::string_view() : file.next_line(), args...);
            each_line();
        }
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
    static constexpr size_t short_table = 24;
    std::string_view name_;
    std::span<const entry> entries_;
    key_rules rules_;
    std::unordered_map<std::string_view, const entry*> index_;
};

}  // namespace velmoor
