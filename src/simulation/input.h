// Keyboard and game controller input turned into action codes, and what those codes do outside
// the dialogs (pause, save, reload, attack, the intro menu, ...).
#pragma once

#include <cstdint>

namespace velmoor {

// The options screen, a world of its own that O on the title opens and B leaves.
inline constexpr const char* options_world = "options.worldmap";

enum class input_device { keyboard, controller };
// Acting mode carries the action out; query mode only reports it (dialogs read input that way).
// The controller has no query mode: its code is always acted on.
enum class input_mode { act, query };

// Action codes of both devices; the dialogs read the same codes.
enum action_code : int32_t {
    action_no_controller = 0,
    action_up = 1,
    action_down = 2,
    action_left = 3,
    action_right = 4,
    action_pad_up = 5,    // no effect
    action_pad_down = 6,  // no effect
    action_pause = 9,     // new game in the intro
    action_options = 10,
    action_resume = 11,   // continue a saved game in the intro
    action_back = 12,
    action_attack = 13,
    action_quit = 14,
    action_sound = 15,
    action_save = 18,
    action_reload = 19,
    action_nothing = 20,
    action_pad_back = 21,   // no effect
    action_pad_start = 22,  // no effect
    action_debug = 26,
    action_end = 27,
    action_minimise = 28,
    action_maximise = 29,
    // The desktop's controls. Esc's control gives the code of what it means where the player is
    // (pause, back, go on or nothing), never action_menu itself.
    action_menu = 30,
    action_fullscreen = 31,   // full screen or a window
    action_screenshot = 32,   // a screenshot of the next frame into the pictures folder
};

// Stick arguments of controller_direction.
constexpr int stick_left = 0;
constexpr int stick_right = 1;
constexpr int stick_hat = 2;

// Any input pushes the idle deadline this far ahead.
constexpr int32_t idle_timeout = 5000;
// A created weapon keeps the player still this long (the definition reader sets the deadline).
constexpr int32_t shot_delay_ms = 250;

// Reads one device and acts on its code; returns the code. In query mode the keyboard's code is
// only returned (after note_input).
int read_input(input_device device, input_mode mode);
// Carries out a code outside the dialogs, block by block in a fixed order: several blocks can
// apply to one code, and some end the acting early. The end keys only set g.input.end_request.
void act_on_code(int code);
// Leaves the end screen for the title (its B, or Esc), opening the donation page on the way.
void leave_end_screen();
// Takes a fresh keyboard snapshot and returns the first code that applies. Keys whose release is
// not asked for in this call keep their pending release for a later call.
int read_keyboard(input_mode mode);
// 0 without a ready controller; else the code of the first held button 1..14 that gives one, else
// 20. A button gives the first control bound to it (with the defaults the classic table: A 11, B
// 12, X 13, Y 14, up 5, down 6, left 10, right 9, Start 22, Back 21; the others nothing), a
// switch or one-off action only on the read at which it went down.
int read_controller_buttons();
// False while no controller is connected; otherwise takes a fresh controller snapshot.
bool controller_ready();
// Direction code (1..4, 19 none) of a stick (0 left, 1 right, 2 hat) pushed at least half way;
// 0 without a ready controller.
int controller_direction(int stick);
// Whether a key of the control (control_code) was let go, with its chord's other key held, in the
// latest snapshot: for the dialogs that read keys themselves.
bool control_released(int control);
// The full-screen and screenshot keys, for the waits that read no other key of the step's.
void read_window_keys();
// Direction code of the walking keys (by default the arrows) held in the latest keyboard snapshot,
// 19 when none is held.
// When several are held, Left wins over all, Right over Up and Down, Down over Up. For the
// player's movement step, which calls note_input when it is not 19.
int keyboard_direction();
// Initialises the controller facility and records whether a controller is connected.
void detect_controller();
// Pushes the idle deadline idle_timeout ahead.
void note_input();
// For the player (the current object): shows it standing once no input came for a while, and in
// controller-only mode looks for a controller again.
void check_idle();

}  // namespace velmoor
