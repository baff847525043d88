// Parser of the scripted-input file (keyboard, controller, window events, message-box answers).
//
// Input script format, one event per line:
//
//   # comment lines and blank lines are ignored; "#" also starts a comment after an event
//   <pass> key <code|NAME> down|up        e.g. "12 key SPACE down", "20 key 57 up"
//   <pass> button <1..14|NAME> down|up    1 A, 2 B, 3 X, 4 Y, 5 up, 6 down, 7 left, 8 right,
//                                         9 Start, 10 Back, 11 and 12 the left and right shoulder,
//                                         13 and 14 the left and right stick click; or their names
//                                         (A, DPAD_RIGHT, START, LEFTSHOULDER, ...)
//   <pass> axis <left|right|hat> <x> <y>  values -1000..1000 (sticks: y down positive; hat: y up
//                                         positive); the stick keeps the values until changed
//   <pass> controller connect|disconnect  plugs the scripted controller in or pulls it out
//   <pass> window dblclick|close          queues a window event
//   <pass> window minimise|restore        minimises the window or restores it
//   <pass> answer yes|no|ok               answers the next message box shown at or after this pass
//   <pass> screenshot FILE                writes the frame shown by this pass as PNG
//   <pass> dump FILE                      writes the state dump as it stands after this pass
//
// <pass> is the pass that applies the event (main-loop passes and modal turns alike), counted from
// 1; pass 0 applies at start-up, before the first pass. A key is a name or a code: names are the
// letters A..Z, the digits 0..9 and those of key_names below (UP, SPACE, LCTRL, F1..F12, PRINT,
// ...), in any letter case; codes are numbers of two or more digits, 10..255, or 01..09 for the
// lowest ones. Keys and buttons stay
// down until an "up" line. A script with button or axis lines has a controller plugged in from the
// start (a stream read as the run goes, from its first such line's pass); "controller" lines change
// that from their pass on. Lines of a file need not be in pass order; those of a stream must be
// (script_stream.cpp). A malformed line stops start-up with "input script line K: <reason>".
#include "platform/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

namespace plat::script {

namespace {

struct named_key {
    const char* name;
    int code;
};

// Names of keys besides letters and digits, by code (the same names serve the controls file).
constexpr named_key key_names[] = {
    {"ESCAPE", 1},      {"MINUS", 12},      {"EQUALS", 13},     {"BACKSPACE", 14},  {"TAB", 15},
    {"LBRACKET", 26},   {"RBRACKET", 27},   {"RETURN", 28},     {"LCTRL", 29},      {"SEMICOLON", 39},
    {"APOSTROPHE", 40}, {"GRAVE", 41},      {"LSHIFT", 42},     {"BACKSLASH", 43},  {"COMMA", 51},
    {"PERIOD", 52},     {"SLASH", 53},      {"RSHIFT", 54},     {"KP_MULTIPLY", 55}, {"LALT", 56},
    {"SPACE", 57},      {"CAPSLOCK", 58},   {"F1", 59},         {"F2", 60},         {"F3", 61},
    {"F4", 62},         {"F5", 63},         {"F6", 64},         {"F7", 65},         {"F8", 66},
    {"F9", 67},         {"F10", 68},        {"NUMLOCK", 69},    {"SCROLLLOCK", 70}, {"KP_7", 71},
    {"KP_8", 72},       {"KP_9", 73},       {"KP_MINUS", 74},   {"KP_4", 75},       {"KP_5", 76},
    {"KP_6", 77},       {"KP_PLUS", 78},    {"KP_1", 79},       {"KP_2", 80},       {"KP_3", 81},
    {"KP_0", 82},       {"KP_PERIOD", 83},  {"F11", 87},        {"F12", 88},        {"KP_ENTER", 156},
    {"RCTRL", 157},     {"KP_DIVIDE", 181}, {"PRINT", 183},     {"RALT", 184},      {"PAUSE", 197},
    {"HOME", 199},      {"UP", 200},        {"PAGEUP", 201},    {"LEFT", 203},      {"RIGHT", 205},
    {"END", 207},       {"DOWN", 208},      {"PAGEDOWN", 209},  {"INSERT", 210},    {"DELETE", 211},
};

// Letter rows of the keyboard with the code of their first key.
struct letter_row {
    const char* letters;
    int first_code;
};
constexpr letter_row letter_rows[] = {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}};

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool parse_int(const std::string& token, long long& value) {
    const char* first = token.data();
    const char* last = first + token.size();
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last && first != last;
}

bool parse_down_up(const std::string& token, bool& down) {
    const std::string t = upper(token);
    if (t == "DOWN") { down = true; return true; }
    if (t == "UP") { down = false; return true; }
    return false;
}

// One word a line may end with, and what it stands for.
struct word_choice {
    const char* word;  // lower case, as written in messages
    int value;
};

// Parses "<pass> <device> <word>" with the word one of the choices (any case); returns an empty
// string or the reason of failure.
template <size_t n>
std::string parse_choice(const std::vector<std::string>& w, const word_choice (&choices)[n], int& value) {
    std::string words, listed;
    for (size_t i = 0; i < n; ++i) {
        words += (i ? "|" : "") + std::string(choices[i].word);
        listed += (i == 0 ? "" : i + 1 == n ? " or " : ", ") + std::string(choices[i].word);
    }
    if (w.size() < 3) return "expected: <pass> " + lower(w[1]) + " " + words;
    const std::string given = upper(w[2]);
    const word_choice* chosen = nullptr;
    for (const word_choice& c : choices)
        if (given == upper(c.word)) chosen = &c;
    if (!chosen) return "expected " + listed + ", found '" + w[2] + "'";
    if (w.size() > 3) return "unexpected '" + w[3] + "' after the event";
    value = chosen->value;
    return "";
}

// Parses the words after the pass number; returns an empty string or the reason of failure.
std::string parse_event(const std::vector<std::string>& w, event& e) {
    const std::string device = upper(w[1]);
    auto expect_words = [&](size_t n) { return w.size() == n; };
    if (device == "KEY") {
        e.kind = event_kind::key;
        if (w.size() < 4) return "expected: <pass> key <code|NAME> down|up";
        long long code = 0;
        // A single digit names the digit key; longer numbers are codes ("01" is Escape).
        if (w[2].size() > 1 && parse_int(w[2], code)) {
            if (code < 1 || code > 255) return "key code " + w[2] + " is not in 1..255";
            e.code = static_cast<int>(code);
        } else {
            e.code = key_code_from_name(w[2]);
            if (e.code == 0) return "unknown key name '" + w[2] + "'";
        }
        if (!parse_down_up(w[3], e.down)) return "expected down or up, found '" + w[3] + "'";
        if (!expect_words(4)) return "unexpected '" + w[4] + "' after the event";
        return "";
    }
    if (device == "BUTTON") {
        e.kind = event_kind::button;
        if (w.size() < 4) return "expected: <pass> button <1.." + std::to_string(button_count) + "|NAME> down|up";
        e.code = button_number(w[2]);
        if (e.code == 0)
            return "button '" + w[2] + "' is no number 1.." + std::to_string(button_count) + " and no button name";
        if (!parse_down_up(w[3], e.down)) return "expected down or up, found '" + w[3] + "'";
        if (!expect_words(4)) return "unexpected '" + w[4] + "' after the event";
        return "";
    }
    if (device == "AXIS") {
        e.kind = event_kind::axis;
        if (w.size() < 5) return "expected: <pass> axis left|right|hat <x> <y>";
        const std::string which = upper(w[2]);
        if (which == "LEFT") e.axis = stick::left;
        else if (which == "RIGHT") e.axis = stick::right;
        else if (which == "HAT") e.axis = stick::hat;
        else return "expected left, right or hat, found '" + w[2] + "'";
        long long x = 0, y = 0;
        if (!parse_int(w[3], x) || x < -1000 || x > 1000)
            return "axis value '" + w[3] + "' is not in -1000..1000";
        if (!parse_int(w[4], y) || y < -1000 || y > 1000)
            return "axis value '" + w[4] + "' is not in -1000..1000";
        e.x = static_cast<int>(x);
        e.y = static_cast<int>(y);
        if (!expect_words(5)) return "unexpected '" + w[5] + "' after the event";
        return "";
    }
    if (device == "CONTROLLER") {
        e.kind = event_kind::controller;
        static constexpr word_choice links[] = {{"connect", 1}, {"disconnect", 0}};
        int connected = 0;
        const std::string reason = parse_choice(w, links, connected);
        e.connected = connected != 0;
        return reason;
    }
    if (device == "WINDOW") {
        enum { dblclick, close, minimise, restore };
        static constexpr word_choice changes[] = {
            {"dblclick", dblclick}, {"close", close}, {"minimise", minimise}, {"restore", restore}};
        int change = dblclick;
        const std::string reason = parse_choice(w, changes, change);
        e.kind = change == minimise || change == restore ? event_kind::window_state : event_kind::window;
        e.window = change == close ? window_event::close : window_event::left_double_click;
        e.minimised = change == minimise;
        return reason;
    }
    if (device == "ANSWER") {
        e.kind = event_kind::answer;
        static constexpr word_choice answers[] = {{"yes", static_cast<int>(box_answer::yes)},
                                                  {"no", static_cast<int>(box_answer::no)},
                                                  {"ok", static_cast<int>(box_answer::ok)}};
        int answer = 0;
        const std::string reason = parse_choice(w, answers, answer);
        e.answer = static_cast<box_answer>(answer);
        return reason;
    }
    if (device == "SCREENSHOT" || device == "DUMP") {
        e.kind = device == "DUMP" ? event_kind::dump : event_kind::screenshot;
        if (w.size() < 3) return "expected: <pass> " + lower(w[1]) + " FILE";
        if (w.size() > 3) return "unexpected '" + w[3] + "' after the file name";
        e.path = w[2];
        return "";
    }
    return "unknown device '" + w[1] + "' (expected key, button, axis, controller, window, answer, screenshot or dump)";
}

}  // namespace

int key_code_from_name(const std::string& name) {
    const std::string n = upper(name);
    if (n.size() == 1) {
        const char c = n[0];
        if (c >= '1' && c <= '9') return 2 + (c - '1');
        if (c == '0') return 11;
        for (const letter_row& row : letter_rows) {
            const std::string letters = row.letters;
            const size_t at = letters.find(c);
            if (at != std::string::npos) return row.first_code + static_cast<int>(at);
        }
        return 0;
    }
    for (const named_key& k : key_names)
        if (n == k.name) return k.code;
    return 0;
}

std::string key_name(int code) {
    if (code >= 2 && code <= 11) return std::string(1, code == 11 ? '0' : static_cast<char>('1' + code - 2));
    for (const letter_row& row : letter_rows) {
        const int at = code - row.first_code;
        if (at >= 0 && at < static_cast<int>(std::char_traits<char>::length(row.letters))) return std::string(1, row.letters[at]);
    }
    for (const named_key& k : key_names)
        if (k.code == code) return k.name;
    return "";
}

line_result parse_line(const std::string& text, int line_number, event& e, std::string& error) {
    error.clear();
    std::string line = text;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words_in(line);
    std::vector<std::string> words;
    for (std::string word; words_in >> word;) words.push_back(word);
    if (words.empty()) return line_result::blank;

    auto fail = [&](const std::string& reason) {
        error = "input script line " + std::to_string(line_number) + ": " + reason;
        return line_result::bad;
    };
    long long pass = 0;
    if (!parse_int(words[0], pass) || pass < 0)
        return fail("expected a pass number, found '" + words[0] + "'");
    if (words.size() < 2) return fail("expected a device after the pass number");
    e = event{};
    e.pass = static_cast<uint64_t>(pass);
    e.line = line_number;
    const std::string reason = parse_event(words, e);
    if (!reason.empty()) return fail(reason);
    return line_result::event;
}

bool parse(const std::string& text, std::vector<event>& out, std::string& error) {
    out.clear();
    error.clear();
    std::vector<event> events;
    size_t start = 0;
    int line_number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++line_number;
        event e;
        const line_result result = parse_line(line, line_number, e, error);
        if (result == line_result::bad) return false;
        if (result == line_result::event) events.push_back(std::move(e));
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const event& a, const event& b) { return a.pass < b.pass; });
    out = std::move(events);
    return true;
}

}  // namespace plat::script
