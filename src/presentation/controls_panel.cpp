// The controls panel: an object whose definition lists rows of controls (the options picture) has
// the keys and buttons in effect written over it, so that a player's own controls file shows there.
#include "presentation/controls_panel.h"

#include <algorithm>
#include <span>

#include "core/numbers.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "simulation/controls.h"

namespace velmoor {
namespace {

constexpr int gui_font = 3;
constexpr uint32_t white = 0xFFFFFF;
// Pixels kept clear before the next column or the object's right edge.
constexpr int column_gap = 12;
constexpr std::string_view ellipsis = "…";

bool german() { return g.settings.language == language_german; }

// A name of the controls file and how a player reads it in each language.
struct shown_word {
    std::string_view name;
    std::string_view english;
    std::string_view german;
};

// Keys whose names are words the player reads otherwise; every other key shows as the controls
// file writes it ("X", "F11").
constexpr shown_word key_words[] = {
    {"UP", "↑", "↑"},
    {"DOWN", "↓", "↓"},
    {"LEFT", "←", "←"},
    {"RIGHT", "→", "→"},
    {"SPACE", "SPACE", "LEERTASTE"},
    {"ESCAPE", "ESC", "ESC"},
    {"RETURN", "ENTER", "EINGABE"},
    {"KP_ENTER", "KEYPAD ENTER", "ZEHNERBLOCK EINGABE"},
    {"LCTRL", "CTRL", "STRG"},
    {"RCTRL", "RIGHT CTRL", "STRG RECHTS"},
    {"LALT", "ALT", "ALT"},
    {"RALT", "RIGHT ALT", "ALT GR"},
    {"LSHIFT", "SHIFT", "UMSCHALT"},
    {"RSHIFT", "RIGHT SHIFT", "UMSCHALT RECHTS"},
    {"BACKSPACE", "BACKSPACE", "RÜCKTASTE"},
    {"CAPSLOCK", "CAPS LOCK", "FESTSTELLTASTE"},
    {"INSERT", "INSERT", "EINFG"},
    {"DELETE", "DELETE", "ENTF"},
    {"HOME", "HOME", "POS1"},
    {"END", "END", "ENDE"},
    {"PAGEUP", "PAGE UP", "BILD AUF"},
    {"PAGEDOWN", "PAGE DOWN", "BILD AB"},
    {"PRINT", "PRINT", "DRUCK"},
};

constexpr shown_word button_words[] = {
    {"DPAD_UP", "D-pad up", "Steuerkreuz oben"},
    {"DPAD_DOWN", "D-pad down", "Steuerkreuz unten"},
    {"DPAD_LEFT", "D-pad left", "Steuerkreuz links"},
    {"DPAD_RIGHT", "D-pad right", "Steuerkreuz rechts"},
    {"START", "Start", "Start"},
    {"BACK", "Back", "Zurück"},
    {"LEFTSHOULDER", "left shoulder", "linke Schultertaste"},
    {"RIGHTSHOULDER", "right shoulder", "rechte Schultertaste"},
    {"LEFTSTICK", "left stick pressed", "linker Stick gedrückt"},
    {"RIGHTSTICK", "right stick pressed", "rechter Stick gedrückt"},
};

std::string shown(std::span<const shown_word> words, const std::string& name) {
    for (const shown_word& w : words)
        if (w.name == name) return std::string(german() ? w.german : w.english);
    return name;
}

std::string in_language(std::string_view english, std::string_view german_text) {
    return std::string(german() ? german_text : english);
}

std::string key_text(const key_chord& chord) {
    const std::string key = shown(key_words, plat::key_name(chord.key));
    return chord.modifier == 0 ? key : shown(key_words, plat::key_name(chord.modifier)) + "+" + key;
}

void add_once(std::vector<std::string>& texts, std::string text) {
    if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(std::move(text));
}

// A setting's value as the row shows it; false for a name that is no setting.
bool setting_value(std::string_view name, std::string& value) {
    if (name == "language") {
        value = in_language("English", "Deutsch");
    } else if (name == "sound_on") {
        value = g.music.sound_on == 1 ? in_language("on", "an") : in_language("off", "aus");
    } else if (name == "controls_file") {
        value = g.input.controls_file.empty() ? in_language("none: the defaults", "keine: die Vorgaben")
                                              : g.input.controls_file;
    } else {
        return false;
    }
    return true;
}

bool is_item_separator(char c) { return c == ' ' || c == ',' || c == '\t'; }

// The names of one row, split at spaces, tabs and commas.
std::vector<std::string_view> items_of_row(std::string_view row) {
    std::vector<std::string_view> items;
    while (!row.empty()) {
        while (!row.empty() && is_item_separator(row.front())) row.remove_prefix(1);
        size_t end = 0;
        while (end < row.size() && !is_item_separator(row[end])) ++end;
        if (end > 0) items.push_back(row.substr(0, end));
        row.remove_prefix(end);
    }
    return items;
}

// The byte where the UTF-8 character after the one starting at `at` starts.
size_t next_character(std::string_view text, size_t at) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    return at;
}

}  // namespace

std::vector<std::string_view> controls_rows_of(std::string_view rows) {
    std::vector<std::string_view> out;
    while (true) {
        const size_t end = rows.find(';');
        out.push_back(rows.substr(0, end));
        if (end == std::string_view::npos) break;
        rows.remove_prefix(end + 1);
    }
    return out;
}

std::vector<std::string> unknown_controls_items(std::string_view rows) {
    std::vector<std::string> unknown;
    std::string value;
    for (const std::string_view row : controls_rows_of(rows))
        for (const std::string_view item : items_of_row(row))
            if (!setting_value(item, value) && control_named(item) == control_count) unknown.emplace_back(item);
    return unknown;
}

controls_row_text controls_row(std::string_view row) {
    controls_row_text out;
    const std::vector<binding_t>& bindings = g.input.bindings;
    for (const std::string_view item : items_of_row(row)) {
        std::string value;
        if (setting_value(item, value)) {
            add_once(out.keys, value);
            continue;
        }
        const int control = control_named(item);
        if (control == control_count || static_cast<size_t>(control) >= bindings.size()) {
            add_once(out.keys, "?" + std::string(item));
            continue;
        }
        out.controls = true;
        for (const key_chord& k : bindings[control].keys) add_once(out.keys, key_text(k));
        if (control_table()[control].pad == pad_use::none) {
            add_once(out.buttons, in_language("left stick", "linker Stick"));
        } else {
            for (const int32_t b : bindings[control].buttons) add_once(out.buttons, shown(button_words, plat::button_name(b)));
        }
    }
    if (out.controls) {
        if (out.keys.empty()) out.keys.push_back("-");
        if (out.buttons.empty()) out.buttons.push_back("-");
    }
    return out;
}

std::string fitted_items(const std::vector<std::string>& items, int width) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string longer = text.empty() ? items[i] : text + ", " + items[i];
        const bool last = i + 1 == items.size();
        // Room for the ellipsis is kept while more items follow.
        if (plat::text_width(gui_font, last ? longer : longer + ", " + std::string(ellipsis)) <= width) {
            text = longer;
            continue;
        }
        if (!text.empty()) return text + ", " + std::string(ellipsis);
        // The first item alone is too wide: its end says the most (a file name, not its folders).
        std::string_view rest = items[i];
        while (!rest.empty() && plat::text_width(gui_font, std::string(ellipsis) + std::string(rest)) > width)
            rest.remove_prefix(next_character(rest, 0));
        text = std::string(ellipsis) + std::string(rest);
        return last ? text : text + ", " + std::string(ellipsis);
    }
    return text;
}

void draw_controls_panel(const map_object& o, double sx, double sy) {
    const object_details& d = o.cd();
    // An object hidden or faded out takes its table with it.
    if (d.controls_rows.empty() || draw_intensity(d.intensity) == 0) return;
    const int keys_x = screen_px(sx + d.controls_keys_x);
    const int buttons_x = screen_px(sx + d.controls_buttons_x);
    const int right = screen_px(sx + static_cast<double>(o.w));
    const std::vector<std::string_view> rows = controls_rows_of(d.controls_rows.view());
    for (size_t r = 0; r < rows.size(); ++r) {
        const controls_row_text row = controls_row(rows[r]);
        const int y = screen_px(sy + d.controls_y + static_cast<double>(r) * d.controls_row_h);
        // A row of settings has no controller column: its values may use both.
        const int keys_end = row.controls && buttons_x > keys_x ? buttons_x : right;
        if (!row.keys.empty())
            plat::draw_text(gui_font, keys_x, y, fitted_items(row.keys, keys_end - keys_x - column_gap), white);
        if (!row.buttons.empty())
            plat::draw_text(gui_font, buttons_x, y, fitted_items(row.buttons, right - buttons_x - column_gap), white);
    }
}

}  // namespace velmoor
