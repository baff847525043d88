// The table of shared texts.
#include "world/shared_text.h"

#include <unordered_map>

namespace velmoor {
namespace {

struct text_table {
    std::unordered_map<std::string_view, shared_text::entry*> entries;  // keys view the entries' texts
    // The last text asked for: a world file names the same source for long runs of records.
    shared_text::entry* last = nullptr;
};

// Never destroyed: records in static storage let their texts go while the program exits.
text_table& table() {
    static text_table* const t = new text_table;
    return *t;
}

}  // namespace

shared_text::entry* shared_text::hold(std::string_view text) {
    if (text.empty()) return nullptr;
    text_table& t = table();
    entry* e = t.last;
    if (!e || e->text != text) {
        auto found = t.entries.find(text);
        if (found != t.entries.end()) {
            e = found->second;
        } else {
            e = new entry{std::string(text), 0};
            t.entries.emplace(std::string_view(e->text), e);
        }
        t.last = e;
    }
    ++e->holders;
    return e;
}

void shared_text::forget(entry* e) {
    text_table& t = table();
    t.entries.erase(std::string_view(e->text));
    if (t.last == e) t.last = nullptr;
    delete e;
}

size_t shared_text::distinct_texts() { return table().entries.size(); }

}  // namespace velmoor
