// The controls table, the controls file that rebinds it, the pad mapping files and the listing of
// the bindings in effect.
//
// Controls file, $XDG_CONFIG_HOME/velmoor/controls.conf: "#" starts a comment; "[keyboard]" and
// "[controller]" start a section; in a section, "name = item, item ..." gives the control of that
// name exactly these keys (LCTRL+S for a key held with another) or buttons, replacing its defaults
// for that device; "name =" takes them all away. Controls a file leaves out keep their defaults.
#include "simulation/controls.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "core/diagnostics.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "simulation/input.h"

namespace velmoor {

namespace {

namespace key = plat::key;

// Button numbers as plat::button_number returns them and plat::button_name takes them, so table
// defaults and buttons read from a file can share one list. None of them may be 0, because 0 ends
// a row's default buttons and also marks an unknown button name.
constexpr int pad_a = 1, pad_b = 2, pad_x = 3, pad_y = 4, pad_left = 7, pad_right = 8;

// In control_code order. The defaults are the keys and buttons of the classic table; Esc, the
// window keys and the screenshot keys are the desktop's habits.
constexpr control_entry controls[] = {
    {"walk_up", action_up, {{key::up}}, {}, pad_use::none, "walk up"},
    {"walk_down", action_down, {{key::down}}, {}, pad_use::none, "walk down"},
    {"walk_left", action_left, {{key::left}}, {}, pad_use::none, "walk left"},
    {"walk_right", action_right, {{key::right}}, {}, pad_use::none, "walk right"},
    {"attack", action_attack, {{key::x}}, {pad_x}, pad_use::held, "throw the axe (held)"},
    {"pause", action_pause, {{key::space}}, {pad_right}, pad_use::held, "pause; a new game on the title"},
    {"menu", action_menu, {{key::escape}}, {}, pad_use::press,
     "pause in play, go on from the pause, close a text, leave the options and the end screen"},
    {"a", action_resume, {{key::a}}, {pad_a}, pad_use::held, "go on; continue the saved game on the title"},
    {"b", action_back, {{key::b}}, {pad_b}, pad_use::held, "back, close a text, leave for the title"},
    {"y", action_quit, {{key::y}}, {pad_y}, pad_use::held, "quit on the title and the end screen"},
    {"options", action_options, {{key::o}}, {pad_left}, pad_use::held, "the options, on the title"},
    {"sound", action_sound, {{key::m}}, {}, pad_use::press, "sound on or off"},
    {"save", action_save, {{key::s, key::left_ctrl}}, {}, pad_use::press, "save the game"},
    {"reload", action_reload, {{key::n, key::left_ctrl}}, {}, pad_use::press, "load the world again as last saved"},
    {"debug", action_debug, {{key::insert, key::left_ctrl}}, {}, pad_use::press, "the debug overlay"},
    {"end", action_end, {{key::e, key::left_ctrl}}, {}, pad_use::press, "end the program at once, saving nothing"},
    {"minimise", action_minimise, {{key::page_down}}, {}, pad_use::press, "minimise the window"},
    {"maximise", action_maximise, {{key::page_up}}, {}, pad_use::press, "maximise the window"},
    {"fullscreen", action_fullscreen, {{key::f11}, {key::ret, key::left_alt}, {key::ret, key::right_alt}}, {},
     pad_use::press, "full screen or a window"},
    {"screenshot", action_screenshot, {{key::f10}, {key::print}}, {}, pad_use::press,
     "a screenshot into the pictures folder"},
};
// The loops here run to control_count and index this table and g.input.bindings with the same
// number, so the sizes must agree. Only the count is checked: two rows in swapped places still
// compile, and keeping them in control_code order is up to whoever edits the table.
static_assert(std::size(controls) == control_count, "one table row per control");

std::string lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char holding a non-ASCII byte can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips spaces and tabs only. The result is a view into the caller's text, so that text must
// outlive it; blank text gives an empty view.
std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Splits at commas into trimmed views of the caller's text. Blank text gives no items, which is
// how "name =" takes everything away. A trailing comma adds nothing, as the loop ends once the
// rest is blank, but "A,,B" gives three items with an empty one in the middle.
std::vector<std::string_view> items_of(std::string_view list) {
    std::vector<std::string_view> items;
    while (!trimmed(list).empty()) {
        const size_t comma = list.find(',');
        items.push_back(trimmed(list.substr(0, comma)));
        // Without this break the last item would repeat for ever: npos + 1 wraps to 0, so
        // remove_prefix would remove nothing.
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return items;
}

// A problem of the controls file, in the form editors jump to.
void warn_at(const std::string& file, size_t line, const std::string& text) {
    report_problem(file, line, plat::log_level::warning, "controls: " + text);
}

// none holds before the first heading and after an unknown one; lines read in that state are not
// bound.
enum class section { none, keyboard, controller };

// Reads "name = items" of one section into the bindings; false, with the reason, for a line that
// changes nothing.
bool read_binding(section where, std::string_view line, std::string& reason) {
    // The new list is built completely and assigned only at the end, so one bad item leaves the
    // control's old binding whole. The caller must pass keyboard or controller, since anything but
    // keyboard is handled as a controller, and the bindings must already hold control_count
    // entries.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        reason = "expected \"name = ...\", found \"" + std::string(line) + "\"";
        return false;
    }
    const std::string name(trimmed(line.substr(0, equals)));
    const int control = control_named(name);
    if (control == control_count) {
        std::string names;
        for (const control_entry& c : controls) names += (names.empty() ? "" : ", ") + std::string(c.name);
        reason = "no control is called \"" + name + "\" (controls: " + names + ")";
        return false;
    }
    const std::vector<std::string_view> items = items_of(line.substr(equals + 1));
    binding_t& binding = g.input.bindings[control];
    if (where == section::keyboard) {
        std::vector<key_chord> keys;
        for (std::string_view item : items) {
            key_chord chord;
            // The search starts at position 1 so that a leading "+" counts as part of a key's name
            // and not as the separator. "LCTRL+S" splits at position 5 into the modifier "LCTRL"
            // and the key "S".
            const size_t plus = item.find('+', 1);
            const std::string_view key_text = trimmed(plus == std::string_view::npos ? item : item.substr(plus + 1));
            chord.key = plat::key_code(key_text);
            if (plus != std::string_view::npos) chord.modifier = plat::key_code(trimmed(item.substr(0, plus)));
            // A chord without a modifier stores 0 there, the same value as a failed lookup.
            // Testing plus as well tells the two apart; otherwise a misspelt modifier would
            // quietly bind the bare key.
            if (chord.key == 0 || (plus != std::string_view::npos && chord.modifier == 0)) {
                reason = "no key is called \"" + std::string(item) +
                         "\" (keys are named as in input scripts: SPACE, LCTRL, A, 7, F11, LALT+RETURN, ...)";
                return false;
            }
            const auto same = [&](const key_chord& k) { return k.key == chord.key && k.modifier == chord.modifier; };
            // A chord repeated on one line is kept once. The same key with and without a modifier
            // counts as two different chords.
            if (std::none_of(keys.begin(), keys.end(), same)) keys.push_back(chord);
        }
        binding.keys = keys;
        return true;
    }
    // The walking controls are refused before their items are looked at, so even an empty list for
    // them in [controller] is reported.
    if (controls[control].pad == pad_use::none) {
        reason = "a controller walks with its left stick; " + name + " takes no buttons";
        return false;
    }
    std::vector<int32_t> buttons;
    for (std::string_view item : items) {
        const int button = plat::button_number(item);
        if (button == 0) {
            reason = "no button is called \"" + std::string(item) + "\" (buttons: A, B, X, Y, DPAD_UP, DPAD_DOWN, " +
                     "DPAD_LEFT, DPAD_RIGHT, START, BACK, LEFTSHOULDER, RIGHTSHOULDER, LEFTSTICK, RIGHTSTICK)";
            return false;
        }
        if (std::find(buttons.begin(), buttons.end(), button) == buttons.end()) buttons.push_back(button);
    }
    binding.buttons = buttons;
    return true;
}

// A key or button that now gives two controls does what the first of them in the table does.
void warn_about_shared(const std::string& file, size_t line, section where, int control) {
    // Compares within one device only, against the bindings as they stand after this line,
    // defaults included. The order of lines in the file therefore decides which pairs are
    // reported.
    const binding_t& mine = g.input.bindings[control];
    for (int other = 0; other < control_count; ++other) {
        if (other == control) continue;
        const binding_t& theirs = g.input.bindings[other];
        // Holds the last match found, so each other control gets at most one warning however many
        // keys or buttons the two share.
        std::string shared;
        if (where == section::keyboard) {
            for (const key_chord& k : mine.keys)
                for (const key_chord& t : theirs.keys)
                    if (k.key == t.key && k.modifier == t.modifier) shared = chord_name(k);
        } else {
            for (int32_t b : mine.buttons)
                if (std::find(theirs.buttons.begin(), theirs.buttons.end(), b) != theirs.buttons.end())
                    shared = plat::button_name(b);
        }
        if (!shared.empty())
            warn_at(file, line, shared + " gives both " + std::string(controls[control].name) + " and " +
                                    std::string(controls[other].name) + "; give " +
                                    std::string(controls[other].name) + " another one");
    }
}

}  // namespace

std::span<const control_entry> control_table() { return controls; }

int control_named(std::string_view name) {
    // Only the wanted name is lowered, so names in the table must be written in lower case to be
    // found.
    const std::string wanted = lower(name);
    for (int c = 0; c < control_count; ++c)
        if (controls[c].name == wanted) return c;
    return control_count;
}

void set_default_controls() {
    // Drops every earlier binding and gives the vector the control_count entries that the rest of
    // the code indexes without checking.
    g.input.bindings.assign(control_count, binding_t{});
    for (int c = 0; c < control_count; ++c) {
        // A row fills only the slots it needs; the unused ones are zero and are skipped here, so
        // the bindings hold real chords only.
        for (const key_chord& k : controls[c].keys)
            if (k.key != 0) g.input.bindings[c].keys.push_back(k);
        for (int32_t b : controls[c].buttons)
            if (b != 0) g.input.bindings[c].buttons.push_back(b);
    }
}

std::string controls_file_path() { return plat::config_directory() + "velmoor/controls.conf"; }

// Puts the modifier first, the order read_binding splits on, so a listed chord has the form the
// controls file expects.
std::string chord_name(const key_chord& chord) {
    const std::string key = plat::key_name(chord.key);
    return chord.modifier == 0 ? key : plat::key_name(chord.modifier) + "+" + key;
}

void read_controls_file(const std::string& path) {
    // Defaults are set only when the bindings are not yet sized. Otherwise the file is laid over
    // what is in effect, so a second file adds to the first.
    if (g.input.bindings.size() != control_count) set_default_controls();
    plat::line_reader file;
    if (!file.open(path)) return;
    g.input.controls_file = path;
    section where = section::none;
    // The line each control was last given on, per section, to name a control given twice.
    std::vector<size_t> given[2] = {std::vector<size_t>(control_count, 0), std::vector<size_t>(control_count, 0)};
    for (size_t number = 1; !file.eof(); ++number) {
        std::string_view line = file.next_line();
        // The comment is cut before anything else is parsed, so "#" can't be part of an item.
        // Without a "#", find gives npos and the whole line is kept.
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        if (line.front() == '[') {
            const std::string name = lower(line);
            if (name == "[keyboard]") where = section::keyboard;
            else if (name == "[controller]") where = section::controller;
            else warn_at(path, number, "no section is called " + std::string(line) + " ([keyboard] or [controller]); "
                                      "the lines below it up to the next section are skipped");
            // Leaving the old section in force would bind the lines under a misspelt heading to
            // the wrong device.
            if (name != "[keyboard]" && name != "[controller]") where = section::none;
            continue;
        }
        if (where == section::none) {
            warn_at(path, number, "this line stands outside [keyboard] and [controller] and is skipped");
            continue;
        }
        std::string reason;
        if (!read_binding(where, line, reason)) {
            warn_at(path, number, reason + "; the line is skipped");
            continue;
        }
        // read_binding has accepted the line, so it has an "=" and a known name, and the index is
        // below control_count.
        const int control = control_named(trimmed(line.substr(0, line.find('='))));
        // Keyboard and controller are recorded apart, so giving a control once in each section is
        // no repeat. Line numbers start at 1, which leaves 0 to mean not given yet.
        size_t& earlier = given[where == section::keyboard ? 0 : 1][control];
        if (earlier != 0)
            warn_at(path, number, std::string(controls[control].name) + " was given on line " + std::to_string(earlier) +
                                      " too; this line counts");
        earlier = number;
        warn_about_shared(path, number, where, control);
    }
}

std::string controls_listing() {
    std::string out = "# Velmoor controls in effect: the defaults";
    out += g.input.controls_file.empty() ? ", no controls file (" + controls_file_path() + ").\n"
                                         : ", changed by " + g.input.controls_file + ".\n";
    out += "# As a controls file: \"name = item, item\" in [keyboard] and [controller]; \"name =\" takes all away.\n";
    const auto line = [](const control_entry& c, const std::string& items) {
        std::string text = std::string(c.name) + " = " + items;
        // Pads to 34 characters so the help texts line up, with at least one space before the "#".
        // "save = LCTRL+S" has 14 characters and gets 20 spaces; a text of 40 grows to 41.
        text.resize(std::max<size_t>(text.size() + 1, 34), ' ');
        return text + "# " + std::string(c.help) + "\n";
    };
    out += "[keyboard]\n";
    for (int c = 0; c < control_count; ++c) {
        std::string items;
        for (const key_chord& k : g.input.bindings[c].keys) items += (items.empty() ? "" : ", ") + chord_name(k);
        out += line(controls[c], items);
    }
    out += "[controller]\n# walking: the left stick\n";
    for (int c = 0; c < control_count; ++c) {
        // read_binding refuses these controls in [controller], so listing them would make the
        // output warn when read back as a controls file.
        if (controls[c].pad == pad_use::none) continue;
        std::string items;
        for (int32_t b : g.input.bindings[c].buttons) items += (items.empty() ? "" : ", ") + plat::button_name(b);
        out += line(controls[c], items);
    }
    return out;
}

void add_pad_mappings() {
    for (const std::string& path : {g.run.base_dir + "data/gamecontrollerdb.txt",
                                    plat::config_directory() + "velmoor/gamecontrollerdb.txt"}) {
        // Either file may be absent; that is passed over without a message, while a file that
        // exists but fails to load is logged and the loop goes on.
        if (!plat::file_exists(path)) continue;
        if (plat::add_controller_mappings(path) < 0)
            plat::log_line(plat::log_level::warning, "input", "the pad mappings " + path + " cannot be read: " + plat::last_error());
    }
}

}  // namespace velmoor
