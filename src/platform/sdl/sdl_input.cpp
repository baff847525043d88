// Real keyboard and game controller of the sdl backend: SDL scancodes to the classic PC key
// codes (letters optionally by the active layout), and SDL's game-controller API to buttons 1-10
// and -1000..1000 axes.
#include <algorithm>

#include "platform/sdl/sdl_input.h"

namespace plat::detail {

namespace {

// Pairs one physical key position with its key code. Two positions may share a code:
// SDL_SCANCODE_BACKSLASH and SDL_SCANCODE_NONUSHASH both give 43, so either key reports as the
// same one.
struct scancode_key {
    SDL_Scancode scancode;
    int code;
};

// Keys other than letters and the digit row.
constexpr scancode_key position_keys[] = {
    {SDL_SCANCODE_ESCAPE, 1},        {SDL_SCANCODE_MINUS, 12},         {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_BACKSPACE, 14},    {SDL_SCANCODE_TAB, 15},           {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27}, {SDL_SCANCODE_RETURN, 28},        {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_SEMICOLON, 39},    {SDL_SCANCODE_APOSTROPHE, 40},    {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_LSHIFT, 42},       {SDL_SCANCODE_BACKSLASH, 43},     {SDL_SCANCODE_NONUSHASH, 43},
    {SDL_SCANCODE_COMMA, 51},        {SDL_SCANCODE_PERIOD, 52},        {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_RSHIFT, 54},       {SDL_SCANCODE_KP_MULTIPLY, 55},   {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_SPACE, 57},        {SDL_SCANCODE_CAPSLOCK, 58},      {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},           {SDL_SCANCODE_F3, 61},            {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},           {SDL_SCANCODE_F6, 64},            {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},           {SDL_SCANCODE_F9, 67},            {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69}, {SDL_SCANCODE_SCROLLLOCK, 70},    {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_8, 72},         {SDL_SCANCODE_KP_9, 73},          {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, 75},         {SDL_SCANCODE_KP_5, 76},          {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_PLUS, 78},      {SDL_SCANCODE_KP_1, 79},          {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_3, 81},         {SDL_SCANCODE_KP_0, 82},          {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86}, {SDL_SCANCODE_F11, 87},         {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_F13, 100},         {SDL_SCANCODE_F14, 101},          {SDL_SCANCODE_F15, 102},
    {SDL_SCANCODE_KP_EQUALS, 141},   {SDL_SCANCODE_KP_ENTER, 156},     {SDL_SCANCODE_RCTRL, 157},
    {SDL_SCANCODE_KP_DIVIDE, 181},   {SDL_SCANCODE_PRINTSCREEN, 183},  {SDL_SCANCODE_RALT, 184},
    {SDL_SCANCODE_PAUSE, 197},       {SDL_SCANCODE_HOME, 199},         {SDL_SCANCODE_UP, 200},
    {SDL_SCANCODE_PAGEUP, 201},      {SDL_SCANCODE_LEFT, 203},         {SDL_SCANCODE_RIGHT, 205},
    {SDL_SCANCODE_END, 207},         {SDL_SCANCODE_DOWN, 208},         {SDL_SCANCODE_PAGEDOWN, 209},
    {SDL_SCANCODE_INSERT, 210},      {SDL_SCANCODE_DELETE, 211},       {SDL_SCANCODE_LGUI, 219},
    {SDL_SCANCODE_RGUI, 220},        {SDL_SCANCODE_APPLICATION, 221},
};

// Code of the key with this scancode, honouring the layout for keys that carry a letter.
int key_code_of(SDL_Scancode scancode) {
    // With the layout option on, the letter the key types decides, not its place: on an AZERTY
    // layout the key at the Q position gives 'a' and is looked up as the letter A. Keys that type
    // anything but a to z, such as digits, arrows and punctuation, fall through to the position
    // lookup.
    if (platform.keyboard_layout) {
        const SDL_Keycode key = SDL_GetKeyFromScancode(scancode);
        if (key >= 'a' && key <= 'z') return letter_key_code(static_cast<int>(key));
    }
    return key_code_at_position(scancode);
}

// Each sign has its own divisor because Sint16 reaches one step further down than up: 32767 gives
// 1000 and -32768 gives -1000. Integer division drops the fraction towards zero, so 16384 gives
// 500 and raw values from -32 to 32 give 0.
int scaled_axis(Sint16 value) {
    const int scaled = value >= 0 ? value * 1000 / 32767 : value * 1000 / 32768;
    return std::clamp(scaled, -1000, 1000);
}

// Buttons 1-14 of the engine on SDL's game-controller buttons.
constexpr SDL_GameControllerButton controller_buttons[button_count + 1] = {
    SDL_CONTROLLER_BUTTON_INVALID,       SDL_CONTROLLER_BUTTON_A,             SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,             SDL_CONTROLLER_BUTTON_Y,             SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,     SDL_CONTROLLER_BUTTON_DPAD_LEFT,     SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
    SDL_CONTROLLER_BUTTON_START,         SDL_CONTROLLER_BUTTON_BACK,          SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_LEFTSTICK,     SDL_CONTROLLER_BUTTON_RIGHTSTICK,
};

bool read_game_controller(pad_state& pad) {
    SDL_GameControllerUpdate();
    if (!SDL_GameControllerGetAttached(platform.controller)) {
        close_sdl_controller();
        return false;
    }
    for (int b = 1; b <= button_count; ++b)
        pad.buttons[b] = SDL_GameControllerGetButton(platform.controller, controller_buttons[b]) != 0;
    auto axis = [](SDL_GameControllerAxis a) {
        return scaled_axis(SDL_GameControllerGetAxis(platform.controller, a));
    };
    pad.axis[0][0] = axis(SDL_CONTROLLER_AXIS_LEFTX);
    pad.axis[0][1] = axis(SDL_CONTROLLER_AXIS_LEFTY);
    pad.axis[1][0] = axis(SDL_CONTROLLER_AXIS_RIGHTX);
    pad.axis[1][1] = axis(SDL_CONTROLLER_AXIS_RIGHTY);
    return true;  // the hat follows the D-pad (input.cpp)
}

// A joystick SDL has no mapping for: first four buttons, its hat as D-pad, axes 0-3 as sticks.
bool read_raw_joystick(pad_state& pad) {
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(platform.joystick)) {
        close_sdl_controller();
        return false;
    }
    const int buttons = SDL_JoystickNumButtons(platform.joystick);
    // SDL counts joystick buttons from 0, the engine from 1, hence b - 1. Buttons the device lacks
    // keep the value the caller put in pad.
    for (int b = 1; b <= 4 && b <= buttons; ++b)
        pad.buttons[b] = SDL_JoystickGetButton(platform.joystick, b - 1) != 0;
    // Needs at least ten buttons, as indices 8 and 9 are read. The two are crossed over: SDL index
    // 9 becomes button 9 (Start) and index 8 becomes button 10 (Back).
    if (buttons > 9) {
        pad.buttons[9] = SDL_JoystickGetButton(platform.joystick, 9) != 0;
        pad.buttons[10] = SDL_JoystickGetButton(platform.joystick, 8) != 0;
    }
    if (SDL_JoystickNumHats(platform.joystick) > 0) {
        // The hat value is a bit mask, so a diagonal such as up and right sets buttons 5 and 8
        // together.
        const Uint8 hat = SDL_JoystickGetHat(platform.joystick, 0);
        pad.buttons[5] = (hat & SDL_HAT_UP) != 0;
        pad.buttons[6] = (hat & SDL_HAT_DOWN) != 0;
        pad.buttons[7] = (hat & SDL_HAT_LEFT) != 0;
        pad.buttons[8] = (hat & SDL_HAT_RIGHT) != 0;
    }
    const int axes = SDL_JoystickNumAxes(platform.joystick);
    // Axes pair up into sticks: axis 2 goes to axis[1][0], the right stick's x, and axis 3 to
    // axis[1][1], its y.
    for (int a = 0; a < 4 && a < axes; ++a)
        pad.axis[a / 2][a % 2] = scaled_axis(SDL_JoystickGetAxis(platform.joystick, a));
    return true;
}

}  // namespace

// Looks a key up by its place alone, whatever the layout. Returns 0 for a key without a code,
// which sdl_read_keys drops.
int key_code_at_position(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return letter_key_code('A' + (scancode - SDL_SCANCODE_A));
    // SDL orders the digit row 1 to 9 and then 0, so one range check covers all ten keys.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
        return 2 + (scancode - SDL_SCANCODE_1);  // 1..9 then 0 -> 2..11
    for (const scancode_key& k : position_keys)
        if (k.scancode == scancode) return k.code;
    return 0;
}

// Only ever sets entries to true, so the caller must clear the array first or released keys would
// stay down. This also lets several keys with one code combine: the code is down while any of them
// is held.
void sdl_read_keys(bool down[key_count]) {
    // Refreshes the state array read below. The gathered events stay queued for sdl_pump_events.
    SDL_PumpEvents();
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int sc = 0; sc < count; ++sc) {
        if (!state[sc]) continue;
        const int code = key_code_of(static_cast<SDL_Scancode>(sc));
        if (code > 0 && code < key_count) down[code] = true;
    }
}

// Can be called with nothing open, or repeatedly. The pointers must be cleared because the open
// and read functions take a non-null one as an open device.
void close_sdl_controller() {
    if (platform.controller) SDL_GameControllerClose(platform.controller);
    if (platform.joystick) SDL_JoystickClose(platform.joystick);
    platform.controller = nullptr;
    platform.joystick = nullptr;
}

bool start_sdl_controllers() {
    if (platform.controller_subsystem) return true;
    platform.controller_subsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!platform.controller_subsystem) {
        warn_once("controller", std::string("game controllers cannot be used: ") + SDL_GetError());
        return false;
    }
    platform.pads_changed = true;
    return true;
}

int add_sdl_controller_mappings(const std::string& path) {
    // The mappings live in the controller facility until it stops (at shutdown), so it starts now.
    if (!start_sdl_controllers()) return 0;
    const int added = SDL_GameControllerAddMappingsFromFile(native_path(path).c_str());
    if (added < 0) {
        remember_error("pad mappings " + path + ": " + SDL_GetError());
        return -1;
    }
    // A pad already open as a plain joystick is opened again with its mapping.
    platform.pads_changed = true;
    return added;
}

int sdl_controller_open() {
    if (!start_sdl_controllers()) return 0;
    // Updating the joysticks runs SDL's device detection, so a pad plugged in while the game runs
    // shows in the count, and its added event marks the devices as changed.
    SDL_JoystickUpdate();
    const bool attached = platform.controller ? SDL_GameControllerGetAttached(platform.controller) == SDL_TRUE
                          : platform.joystick ? SDL_JoystickGetAttached(platform.joystick) == SDL_TRUE
                                              : false;
    const int count = std::max(0, SDL_NumJoysticks());
    // Detection runs every step in some states: the open device is kept while nothing changed.
    if (attached && !platform.pads_changed) return count;
    platform.pads_changed = false;
    close_sdl_controller();
    // A pad SDL knows a mapping for wins over one it only knows as a joystick.
    for (int i = 0; i < count && !platform.controller; ++i)
        if (SDL_IsGameController(i)) platform.controller = SDL_GameControllerOpen(i);
    if (!platform.controller && count > 0) platform.joystick = SDL_JoystickOpen(0);
    if (count > 0 && !platform.controller && !platform.joystick)
        warn(std::string("the controller cannot be opened: ") + SDL_GetError());
    return platform.controller || platform.joystick ? count : 0;
}

// False means no device is open or it has just been unplugged.
bool sdl_controller_read(pad_state& pad) {
    if (platform.controller) return read_game_controller(pad);
    if (platform.joystick) return read_raw_joystick(pad);
    return false;
}

}  // namespace plat::detail
