// NPC texts: choosing and reading a villager's or a sign's text file, and the text window that
// shows it at the bottom of the screen.
#include "presentation/npc_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "presentation/screen_message.h"
#include "presentation/screen_pictures.h"
#include "simulation/input.h"

namespace velmoor {

namespace {

constexpr int npc_font_slot = 0;
constexpr int line_spacing = 24;
constexpr uint32_t window_colour = plat::rgb(0, 50, 100);  // the window when no banner picture loaded
constexpr uint32_t shadow_colour = plat::rgb(50, 25, 0);
constexpr uint32_t line_colour = plat::rgb(255, 255, 0);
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

// Reads one text file into the window's entries from index on; returns false when it does not
// open. Empty lines are kept only when keep_empty is set (otherwise the next line overwrites
// them). Reading stops once the entries before the "[B]" entry are full, so a huge file costs
// no more than a short one.
bool read_text_file(const std::string& path, int& index, bool keep_empty) {
    plat::line_reader reader;
    if (!reader.open(path)) return false;
    npc_text_t& t = g.display.npc_text;
    bool first = true;
    while (!reader.eof() && index < npc_line_slots - 1) {
        std::string_view raw = reader.next_line();
        if (first && raw.substr(0, byte_order_mark.size()) == byte_order_mark) raw.remove_prefix(byte_order_mark.size());
        first = false;
        t.npc_lines[index] = displayable_npc_line(raw);
        if (keep_empty || !t.npc_lines[index].empty()) ++index;
    }
    return true;
}

map_object* remembered_npc() {
    const int64_t position = g.display.npc_text.npc_index;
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

void talk_to_npc() {
    map_object* npc = g.world.objects.current();
    if (!npc || npc->cd().npc_show_text_on_collision == 0) return;
    if (g.player.in_fight != 1) {
        g.display.npc_text.npc_index = g.world.objects.current_index();
        g.display.screen_message.raised = 0;
        open_npc_text();
        return;
    }
    if (npc->cd().npc_internal_name.view() == "QUESTION_0")
        raise_screen_message("Kann waehrend des Kampfes nicht den Hinweis lesen", "Can not read, while in fight",
                             false);
    else
        raise_screen_message("Kann waehrend des Kampfes nicht mit Personen sprechen",
                             "Can not talk to people, while in fight", false);
}

void open_npc_text() {
    g.display.npc_window_open = 1;
    load_npc_text();
}

void load_npc_text() {
    npc_text_t& t = g.display.npc_text;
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
        !read_text_file(base, index, true))
        return;
    t.npc_lines[index] = npc_closing_line;
    t.npc_line_count = index;
    // What a longer earlier text left behind the "[B]" entry is no part of this one.
    for (int i = index + 1; i < npc_line_slots; ++i) t.npc_lines[i].clear();
}

void draw_npc_text_window() {
    display_t& d = g.display;
    npc_text_t& t = d.npc_text;
    if (d.npc_window_open != 1) {
        t.npc_window_first_frame = 1;
        t.npc_scroll = 0;
        return;
    }
    if (t.npc_window_first_frame == 1) {
        play_text_window_sound();
        g.run.game_state = state_npc_text;
        t.npc_window_first_frame = 0;
    }
    const float top = d.text_window_y;
    const plat::sprite banner = screen_picture_sprite(g.screens.dialog_banner);
    if (plat::sprite_valid(banner)) {
        plat::draw_sprite(banner, 0, static_cast<int>(std::lround(top)), g.settings.text_field_intensy);
    } else {
        plat::fill_rect(0, static_cast<int>(std::lround(top)), static_cast<int>(std::lround(d.text_window_w)),
                        static_cast<int>(std::lround(d.text_window_h)), window_colour, 255);
    }
    // Shorter texts fit the window and are closed only by the input step. Every test reads the
    // input afresh, and so does every move, so a key let go in between moves nothing.
    if (t.npc_line_count > 4) {
        if (npc_text_input() == 1 && t.npc_scroll < 0 && npc_text_input() == 1) t.npc_scroll += 1;
        if (npc_text_input() == -1 && t.npc_last_line_y > top && npc_text_input() == -1) t.npc_scroll -= 1;
    }
    const float bottom = g.settings.engine_internal_screen_h_f;
    const int count = std::clamp<int32_t>(t.npc_line_count, 0, npc_line_slots - 1);
    for (int i = 0; i <= count; ++i) {
        const float y = top + static_cast<float>(line_spacing * i) + t.npc_scroll;
        t.npc_last_line_y = y;
        // Lines below the screen's edge would show nothing: they are not rendered at all.
        if (y < top || y >= bottom) continue;
        const int yi = static_cast<int>(std::lround(y));
        plat::draw_text(npc_font_slot, 12, yi, t.npc_lines[i], shadow_colour);
        plat::draw_text(npc_font_slot, 10, yi, t.npc_lines[i], line_colour);
    }
}

int npc_text_input() {
    // The controller supplies what it has; the keyboard the rest, unless only the controller plays.
    // Its buttons are only read here: the step's own input reading acts on them.
    int direction = dir_none;
    int button = action_nothing;
    if (g.settings.controller_only_mode == 1 || g.input.controller_connected == 1) {
        const int stick = controller_direction(stick_left);
        if (stick >= dir_up && stick <= dir_right) direction = stick;
        button = read_controller_buttons();
        if (button != action_nothing) note_input();
    }
    if (g.settings.controller_only_mode == 0 && (direction == dir_none || button != action_back)) {
        const int code = read_input(input_device::keyboard, input_mode::query);
        if (direction == dir_none && (code == action_up || code == action_down)) direction = code;
        if (code == action_back) button = code;
    }
    if (direction == dir_up) return 1;
    if (direction == dir_down) return -1;
    if (button == action_back) close_npc_text();
    return 0;
}

void close_npc_text() {
    g.display.npc_window_open = 0;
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
