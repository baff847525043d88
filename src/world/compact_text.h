// A pointer-sized owned string for record fields that most objects leave empty.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace velmoor {

// Costs one pointer while empty; the text lives on the heap only once it is set. Most of the
// record's many texts stay empty for most objects, and worlds hold up to 100 000 records.
class compact_text {
public:
    compact_text() = default;
    compact_text(std::string_view text) { assign(text); }
    compact_text(const char* text) { assign(text); }
    compact_text(const compact_text& other) { assign(other.view()); }
    compact_text(compact_text&&) noexcept = default;
    compact_text& operator=(const compact_text& other) {
        if (this != &other) assign(other.view());
        return *this;
    }
    compact_text& operator=(compact_text&&) noexcept = default;
    compact_text& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    compact_text& operator=(const std::string& text) { return *this = std::string_view(text); }
    compact_text& operator=(const char* text) { return *this = std::string_view(text); }

    std::string_view view() const { return text_ ? std::string_view(*text_) : std::string_view(); }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }
    bool empty() const { return !text_ || text_->empty(); }
    void clear() { text_.reset(); }

    friend bool operator==(const compact_text& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const compact_text& a, const compact_text& b) { return a.view() == b.view(); }

private:
    void assign(std::string_view text) {
        if (text.empty()) text_.reset();
        else text_ = std::make_unique<std::string>(text);
    }
    std::unique_ptr<std::string> text_;
};

inline std::string operator+(const std::string& a, const compact_text& b) { return a + b.str(); }

}  // namespace velmoor
