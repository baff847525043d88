// Parser of the scripted-input file that drives keyboard, controller, window and message boxes
// (the format is described in script.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace plat::script {

enum class event_kind { key, button, axis, controller, window, window_state, answer, screenshot, dump };

// One line of the script. Only the fields of its kind are meaningful.
struct event {
    uint64_t pass = 0;                            // main-loop pass that applies it (0: at init)
    event_kind kind = event_kind::key;
    int code = 0;                                 // key code 1..255 or button 1..button_count
    bool down = false;                            // key or button pressed
    stick axis = stick::left;                     // which stick an axis line moves
    int x = 0, y = 0;                             // axis values -1000..1000
    bool connected = false;                       // controller line: plugged in
    window_event window = window_event::none;     // dblclick or close
    bool minimised = false;                       // window_state line: minimise, else restore
    box_answer answer = box_answer::ok;           // message-box answer
    std::string path;                             // screenshot or dump file, as written
    int line = 0;                                 // line number in the file, for messages
};

// What one line of a script holds.
enum class line_result { event, blank, bad };

// Parses one line (without its line end), numbered line_number for messages: an event into e, a
// comment or blank line, or a bad line with error "input script line K: <reason>".
line_result parse_line(const std::string& line, int line_number, event& e, std::string& error);

// Parses the whole text. On success, out holds the events sorted by pass (file order within a
// pass). On failure, error is "input script line K: <reason>" and out is left empty.
bool parse(const std::string& text, std::vector<event>& out, std::string& error);

// Key code of a script key name (UP, SPACE, A, 7, F12, ...), case-insensitive; 0 when unknown.
int key_code_from_name(const std::string& name);
// The name key_code_from_name takes for a code ("" for a code without a name).
std::string key_name(int code);

}  // namespace plat::script
