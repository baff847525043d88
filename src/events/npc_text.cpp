// NPC texts: choosing and reading a villager's or a sign's text file into the window's lines, and
// opening and closing the window.
#include "events/npc_text.h"

#include <algorithm>
#include <cstdint>

#include "core/diagnostics.h"
#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// Length of the valid UTF-8 sequence at the start of s, or 0 when it is invalid; bad_length is
// then the number of bytes that one replacement character stands for (the maximal bad prefix).
size_t utf8_sequence(std::string_view s, size_t& bad_length) {
    const auto byte = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    bad_length = 1;
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (i >= s.size()) return 0;
        const unsigned char c = byte(i);
        if (i == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) return 0;
        bad_length = i + 1;
    }
    return length;
}

// Raw bytes of a line that can make up a shown one: a shown line of npc_line_bytes takes no more
// than as many raw bytes, and its last character may begin at its last byte and take four; the
// first line may also begin with a byte order mark.
constexpr size_t raw_line_bytes = npc_line_bytes + 4 + byte_order_mark.size();

// Reads one text file into the window's entries from index on; returns false when it does not
// open. Empty lines are kept only when keep_empty is set (otherwise the next line overwrites
// them). The file is read only up to the line that fills the entries before the "[B]" entry,
// and of each line only what can be shown is kept, so a huge file or line costs no more memory
// than a short one.
bool read_text_file(const std::string& path, int& index, bool keep_empty) {
    plat::line_stream reader;
    if (!reader.open(path)) return false;
    npc_text_t& t = g.npc_text;
    bool first = true;
    std::string line;
    while (index < npc_line_slots - 1 && reader.next_line(line, raw_line_bytes)) {
        std::string_view raw = line;
        if (first && raw.substr(0, byte_order_mark.size()) == byte_order_mark) raw.remove_prefix(byte_order_mark.size());
        first = false;
        t.npc_lines[index] = displayable_npc_line(raw);
        if (keep_empty || !t.npc_lines[index].empty()) ++index;
    }
    return true;
}

map_object* remembered_npc() {
    const int64_t position = g.npc_text.npc_index;
    if (position < 0 || !g.world.objects.select_position(static_cast<long>(position))) return nullptr;
    return g.world.objects.current();
}

}  // namespace

std::string displayable_npc_line(std::string_view raw) {
    std::string out;
    out.reserve(std::min(raw.size(), npc_line_bytes));
    size_t i = 0;
    while (i < raw.size()) {
        size_t bad_length = 1;
        const size_t length = utf8_sequence(raw.substr(i), bad_length);
        std::string_view piece = length ? raw.substr(i, length) : replacement;
        if (length == 1) {
            const unsigned char c = static_cast<unsigned char>(raw[i]);
            if (c == '\t') piece = " ";
            else if (c < 0x20 || c == 0x7F) piece = replacement;
        }
        if (out.size() + piece.size() > npc_line_bytes) break;
        out += piece;
        i += length ? length : bad_length;
    }
    return out;
}

void open_npc_text() {
    g.npc_text.npc_window_open = 1;
    load_npc_text();
}

void load_npc_text() {
    npc_text_t& t = g.npc_text;
    t.language_suffix = g.settings.language == language_german ? ".de" : "";
    const map_object* npc = remembered_npc();
    if (!npc) return;
    // A negative upper bound from the configuration means no variants.
    const int maximum = std::max<int>(0, g.settings.npc_text_maximum_alternative);
    const uint64_t variant = random(static_cast<uint64_t>(maximum));
    const std::string base = g.run.base_dir + std::string(npc->cd().npc_text_path.view());
    t.npc_text_file = base + std::to_string(variant) + t.language_suffix;
    int index = 0;
    if (g.settings.show_npc_core == 1) t.npc_lines[index++] = t.npc_text_file;
    // A numbered or translated file drops its empty lines; the plain fallback keeps them.
    if (!read_text_file(t.npc_text_file, index, false) && !read_text_file(base + t.language_suffix, index, false) &&
        !read_text_file(base, index, true)) {
        // Named from the data tree's root, as its authors write them.
        const std::string shown = base.substr(base.starts_with(g.run.base_dir) ? g.run.base_dir.size() : 0);
        report_problem(npc->source.view(), 0, plat::log_level::error,
                       "no text file of this NPC opens (tried \"" + shown + std::to_string(variant) + t.language_suffix +
                           "\", \"" + shown + t.language_suffix + "\" and \"" + shown + "\")");
        // The window keeps the text it showed last; one that showed none still says how it closes.
        if (t.npc_line_count == 0 && t.npc_lines[0].empty()) t.npc_lines[0] = npc_closing_line;
        return;
    }
    t.npc_lines[index] = npc_closing_line;
    t.npc_line_count = index;
    // What a longer earlier text left behind the "[B]" entry is no part of this one.
    for (int i = index + 1; i < npc_line_slots; ++i) t.npc_lines[i].clear();
}

void close_npc_text() {
    g.npc_text.npc_window_open = 0;
    // A window closed by its own input would otherwise leave the game in the text state until
    // the input step sees the button again, with the HUD hidden and no pause possible.
    if (g.run.game_state == state_npc_text) {
        g.run.game_state = state_playing;
        play_text_window_sound();
    }
}

void play_text_window_sound() {
    const plat::sound pop_up = g.settings.text_window_pop_up_snd;
    if (plat::sound_valid(pop_up)) plat::play_sound(pop_up, 100);
}

}  // namespace velmoor
