// A pointer-sized text shared by every record that holds the same one (the records' sources).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmoor {

// Worlds place up to a million records that name a handful of definition files. Each distinct
// text is kept once, with a count of its holders, and goes when the last holder lets it go; a
// record holds one pointer and no allocation of its own. Not for use from several threads.
class shared_text {
public:
    shared_text() = default;
    shared_text(std::string_view text) : entry_(hold(text)) {}
    shared_text(const char* text) : shared_text(std::string_view(text)) {}
    shared_text(const std::string& text) : shared_text(std::string_view(text)) {}
    shared_text(const shared_text& other) : entry_(other.entry_) { add_holder(entry_); }
    shared_text(shared_text&& other) noexcept : entry_(other.entry_) { other.entry_ = nullptr; }
    ~shared_text() { let_go(entry_); }
    shared_text& operator=(const shared_text& other) {
        add_holder(other.entry_);
        let_go(entry_);
        entry_ = other.entry_;
        return *this;
    }
    shared_text& operator=(shared_text&& other) noexcept {
        if (this != &other) {
            let_go(entry_);
            entry_ = other.entry_;
            other.entry_ = nullptr;
        }
        return *this;
    }
    shared_text& operator=(std::string_view text) {
        entry* next = hold(text);
        let_go(entry_);
        entry_ = next;
        return *this;
    }
    shared_text& operator=(const std::string& text) { return *this = std::string_view(text); }
    shared_text& operator=(const char* text) { return *this = std::string_view(text); }

    std::string_view view() const { return entry_ ? std::string_view(entry_->text) : std::string_view(); }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }
    bool empty() const { return entry_ == nullptr; }

    friend bool operator==(const shared_text& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const shared_text& a, const char* b) { return a.view() == b; }
    friend bool operator==(const shared_text& a, const shared_text& b) { return a.entry_ == b.entry_; }

    // Distinct texts held at present.
    static size_t distinct_texts();

    struct entry {
        std::string text;
        size_t holders = 0;
    };

private:
    // The entry of text with one more holder (nullptr for the empty text).
    static entry* hold(std::string_view text);
    static void add_holder(entry* e) {
        if (e) ++e->holders;
    }
    static void let_go(entry* e) {
        if (e && --e->holders == 0) forget(e);
    }
    static void forget(entry* e);

    entry* entry_ = nullptr;
};

inline std::string operator+(const std::string& a, const shared_text& b) { return a + b.str(); }

}  // namespace velmoor
