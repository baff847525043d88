// The one API through which the engine touches the operating system, SDL2 and the devices.
// Two backends stand behind it: "sdl" (a real window, sound and controller) and "headless"
// (an off-screen frame, scripted input and a virtual clock). Handles of sprites, sounds and fonts
// are small positive integers; 0 always means "none", and every call accepts 0 and does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// ---------------------------------------------------------------------------------------------
// Log lines
// ---------------------------------------------------------------------------------------------

// How serious a printed line is.
enum class log_level : uint8_t { error, warning, note };
// The word a level prints as: "error", "warning" or "note".
std::string_view log_level_name(log_level level);
// Prints "velmoor: LEVEL: TAG: TEXT" as one line on stderr (without "TAG: " when tag is empty);
// every line the engine prints for a person goes through here. Never fails.
void log_line(log_level level, std::string_view tag, std::string_view text);
// Prints one line on stderr as it is (a line already in the compilers' "FILE:LINE: LEVEL: TEXT" form).
void log_raw(std::string_view line);
// While a catcher is set, the platform's own warnings (a picture, sound or font that cannot be
// loaded, ...) go to it instead of stderr, so that the engine can name the data file and line that
// asked for the file. Returns the catcher set before; nullptr prints them again.
using warning_catcher = void (*)(const std::string& message);
warning_catcher catch_warnings(warning_catcher catcher);
// While a list is set, every path a picture, sound or text file is loaded or opened from is added
// to it (found or not), so that a checker can tell which files of a folder nothing names; nullptr
// stops it.
void note_named_files(std::vector<std::string>* list);
// Adds a path to that list when one is set.
void note_named_file(const std::string& path);

// ---------------------------------------------------------------------------------------------
// Watched files (an author's edit loop)
// ---------------------------------------------------------------------------------------------

// Watches these files for changes (written and closed, created, replaced by a rename, removed),
// through their folders, so that an editor that saves by writing a new file and renaming it over
// the old one is seen too; replaces the set watched before. False, with a warning once, when the
// system cannot watch (the game then runs as without --watch).
bool watch_files(const std::vector<std::string>& paths);
// Whether a watched file changed since the last call; never waits.
bool watched_files_changed();

// ---------------------------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------------------------

enum class backend_kind { sdl, headless };

struct init_options {
    backend_kind backend = backend_kind::sdl;
    bool windowed = false;           // a normal window instead of the borderless maximised one
    std::string input_script;        // scripted-input file (format: script.cpp); empty = none
    // Scripted input read as the run goes (a pipe, "-" for standard input); empty = none. Its
    // lines come in pass order; before a pass runs, the lines up to it are read, waiting for them.
    std::string input_stream;
    std::string input_stream_folder;  // where relative output paths of a stream on standard input lead ('/' at the end)
    // Headless only: the virtual clock's advance per pass, so pass n reads n * headless_step_ms.
    // The default is one more than the engine's usual step interval of 16 ms: a step runs once the
    // clock is past its deadline of now + interval, so every pass from the first runs one step.
    uint32_t headless_step_ms = 17;
};

// Initialises the runtime of the chosen backend. Returns false only when the backend cannot run
// at all (the sdl backend without a video device); a missing audio or controller device is not a
// failure. A script that cannot be read or has a malformed line is a failure, with the reason in
// last_error().
bool init(const init_options& options);
// The headless backend with a w x h drawing surface and no script, as tests and benchmarks use
// it. False when either step fails (the reason is in last_error()).
bool start_headless(int w, int h);
// Releases every sprite, sound, font, window and device. Safe to call more than once.
void shutdown();
// For a process about to exit: releases as shutdown() does, but only stops the sounds and leaves
// the audio device for the exit to close, so exiting does not wait for the audio thread. A later
// shutdown() or init() in the same process closes that device first.
void shutdown_for_exit();
// Remembers the command line for restart_program (call once from main; without it the arguments
// are taken from /proc/self/cmdline).
void set_program_arguments(int argc, char** argv);
bool is_headless();
// Text of the last failure of init() or of a file operation, for messages to the user.
const std::string& last_error();

// Marks the start of one main-loop pass: the headless clock advances by its step (it reads 0
// after init, so pass n reads n * headless_step_ms) and the scripted events of this pass number
// are applied to keyboard, controller, window and message-box state. Pass numbers count from 1;
// scripted events of pass 0 are applied by init().
void begin_pass();
// Number of the current pass (0 before the first begin_pass).
uint64_t pass_number();

// One turn of a modal wait (a screen that loops until the game state changes, outside the main
// loop). It counts as a pass: the pass number, the headless clock and the scripted events move on
// exactly as in begin_pass, so a scripted run cannot stall in a wait. The sdl backend then
// dispatches the window's pending messages (queued as flip queues them), presents the drawing
// surface again when redraw is asked (after the window was uncovered, say), and sleeps about ten
// milliseconds; the headless backend does neither. Keys and controller are not read: the wait
// takes its own snapshots.
void modal_turn(bool redraw);

// Pass budget: pass last_pass is the last one that may start. begin_pass or modal_turn about to
// start any later pass calls on_reached first (meant to end the program; should it return, the
// pass starts all the same). So a main loop that calls begin_pass once per pass runs exactly
// last_pass passes, and a modal wait entered after them ends on its first turn. A null on_reached
// removes the budget; init() and shutdown() remove it too, so set it after init().
void set_pass_limit(uint64_t last_pass, void (*on_reached)());
// SIGINT and SIGTERM (Ctrl+C, `kill`, `timeout`) are caught by init() for both backends; the
// next pass that starts, in the main loop or a modal wait, calls on_termination with the signal
// number, so the program can end at a pass boundary through its normal end. Closing the window
// is not a termination: it is a window event with a handler of its own (set_close_handler).
// init() and shutdown() remove the handler, so set it after init(); without one the request only
// shows in termination_requested().
// With a handler set, a pass that does not begin within half a second of the signal (a pass
// running long) is not waited for: the process ends at once with exit status 128 + the signal.
// Long loops inside a pass may test termination_requested() to end their pass early.
void set_termination_handler(void (*on_termination)(int signal));
// The input script's "screenshot" and "dump" lines of a pass are handed to write (dump false:
// a screenshot) when the next pass or modal turn starts, before the pass budget is checked, so
// the last pass of a run has its outputs too. Paths come absolute. init() and shutdown() remove
// the handler, so set it after init().
// write returns whether the file was written. A file that is missing or a regular file is
// written under a temporary name beside it and renamed into place, so that whoever waits for it
// finds it whole; a failure is named on stderr ("cannot write the dump PATH") and the run goes on.
void set_script_output_handler(bool (*write)(bool dump, const std::string& path));
// A line of an input stream that cannot be used (malformed, or out of pass order) ends the
// reading of the stream at the pass that needs it; on_error gets "input script line K: <reason>".
// Null (the default; init() and shutdown() reset it): the reason is logged as a warning and the
// run goes on as after the stream's end. A bad line among those of pass 0 fails init() instead.
void set_script_error_handler(void (*on_error)(const std::string& message));
// The signal number of the first SIGINT or SIGTERM received since init(), 0 while none came
// (shutdown() forgets it).
int termination_requested();

// Milliseconds since the first query of the clock (32-bit, wraps after 49 days). The headless
// backend returns its virtual clock.
int32_t clock_ms();

// ---------------------------------------------------------------------------------------------
// Window and screen
// ---------------------------------------------------------------------------------------------

// Opens the window (borderless and maximised unless init asked for windowed; a windowed one has the
// internal size when the desktop has room for it) at (x, y) with a drawing surface of internal_w x
// internal_h that is scaled to the window keeping its proportions (black bars fill the rest). On a
// GPU renderer every sprite blends and runs of one picture are drawn as one call. vsync makes flip()
// wait for the vertical refresh. The headless backend only creates the off-screen surface.
// Sizes below 1 are raised to 1. Returns false when no surface could be created.
bool open_screen(int internal_w, int internal_h, int x, int y, bool vsync, const std::string& title);
bool screen_open();
// Packs a colour as the drawing calls take it: red + green*256 + blue*65536.
constexpr uint32_t rgb(uint32_t red, uint32_t green, uint32_t blue) { return red + green * 256 + blue * 65536; }
// Fills the drawing surface with a packed colour.
void clear(uint32_t colour);
// Fills w x h pixels with their top-left corner at (x, y) with a packed colour at intensity
// 0 (invisible) .. 255 (opaque), blended over what is drawn there. Clipped to the surface; nothing
// is drawn when w or h is below 1.
void fill_rect(int x, int y, int w, int h, uint32_t colour, int intensity);
// Presents the drawing surface and dispatches the window's pending messages (they are queued for
// take_window_event). Keeps a copy of the presented frame for save_screenshot.
void flip();
// Whether flip keeps a copy of each presented frame (on by default). Without the copy, a
// screenshot shows the drawing surface as it is at that moment.
void keep_presented_frames(bool on);
// Writes the last presented frame as PNG at the internal resolution (the current drawing surface
// when nothing was presented yet). False on failure.
bool save_screenshot(const std::string& png_path);
// Reads a picture file into 8-bit RGBA rows (4 bytes per pixel, top row first), for tests and
// tools that check pixels. Needs no init(). False when the file is missing or unreadable.
bool read_png_rgba(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgba);
// Writes w x h RGBA pixels (as read_png_rgba returns them) as PNG. Needs no init().
bool write_png_rgba(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba);

// Sampling of sprites that are scaled (by their size or by a window larger or smaller than the
// surface) or turned, for every later draw: true bilinear, false point sampling. Sprites drawn at
// their own size, unturned and unscaled, are always point sampled: it shows the same pixels.
void set_filtering(bool bilinear);
// Name of the renderer that draws the surface ("opengl", "opengles2", "software", ...); "" while
// no screen is open.
std::string renderer_name();

// The headless backend's frame counts as a maximised window until minimise_window or a scripted
// "window minimise" line minimises it; maximise_window or a "window restore" line undoes that.
// There, every change of this state also queues window_event::other, as a real window's does.
// With the sdl backend, those script lines minimise and restore the real window.
bool window_minimised();
bool window_maximised();
void minimise_window();
void maximise_window();
void hide_cursor();

enum class window_event { none, left_double_click, close, other };
// Takes at most one pending window event without waiting. flip() queues a left double click, a
// close request (window closed, SIGINT/SIGTERM) and, as other, any change of the window's state
// (shown, moved, resized, minimised, focus); key and mouse motion events are not queued. The queue
// keeps the 64 newest events. Scripted "window dblclick|close" lines are queued when their pass
// starts (begin_pass or modal_turn).
window_event take_window_event();

// Whether the window covers the screen: the borderless window of start-up and the full-screen
// one count, a normal window does not. The headless frame counts as full screen unless init asked
// for windowed.
bool window_full_screen();
// Switches between the full screen (the desktop's, without borders) and a normal window at the
// internal size, or shrunk to fit the desktop. A change queues window_event::other, in both
// backends; setting the state it has changes nothing.
void set_window_full_screen(bool on);
// Shows the picture (PNG and the other formats of load_sprite) as the window's icon. False, with a
// warning, when it cannot be read; the headless backend has no window and only reads the picture.
bool set_window_icon(const std::string& path);
// The frame drawn so far as the window will show it: at the window's own size, black bars
// included (call it before flip). The headless backend has no window and gives the drawing
// surface. False when nothing can be read.
bool read_window_rgba(int& w, int& h, std::vector<uint8_t>& rgba);
// A close request (the window's close button, or the desktop asking every program to quit as it
// logs out, a scripted "window close" line) calls on_close when the next pass or modal turn
// starts, where ending is safe. It is queued as a window event all the same. A null on_close
// (the default; init() and shutdown() reset it) leaves close requests to take_window_event alone.
void set_close_handler(void (*on_close)());

// Vertical DPI scale of the desktop (logical dots per inch / 96); 1.0 when unknown.
double dpi_scale();
// Operating-system version code; never lower than any code the configuration can ask for, so the
// start-up version warning is never shown.
int os_version_code();

// ---------------------------------------------------------------------------------------------
// Sprites
// ---------------------------------------------------------------------------------------------

using sprite = int32_t;
constexpr uint32_t no_tint = 0xFFFFFFFFu;

// Loads a picture (PNG, JPEG, TIFF, BMP) as a sprite. with_alpha keeps the picture's alpha
// channel; without it the picture is drawn opaque. 0 when the file is missing or unreadable.
sprite load_sprite(const std::string& path, bool with_alpha);
// Pictures wider or higher than this many pixels are refused by load_sprite (8192 after init):
// a warning names the file once and load_sprite returns 0, as for a missing file. The size is read
// from the file's header before anything is decoded, so a refused picture costs no memory; a file
// whose size cannot be read so (formats other than PNG, JPEG, TIFF, BMP, GIF, QOI, WebP, PNM, PCX,
// TGA, XCF, LBM, XPM and XV, or a broken header) is refused in the same way. Values below 1 leave
// the limit as it is.
void set_picture_size_limit(int pixels);
int picture_size_limit();
// A new handle sharing the pixels of s, with its own size and angle. 0 when s is not valid.
sprite copy_sprite(sprite s);
void free_sprite(sprite s);
bool sprite_valid(sprite s);
// Current (zoomed) size in pixels; 0 for an invalid handle.
int sprite_width(sprite s);
int sprite_height(sprite s);
// Sets the drawn size. Sizes are rounded to whole pixels; below 1 the sprite is not drawn.
void zoom_sprite(sprite s, float w, float h);
// Sets the rotation angle in degrees (clockwise), or turns it by a relative angle. An angle that
// is no finite number leaves the sprite as it was; relative turns keep the angle below a whole
// turn once it reaches one (whole turns are taken off).
void rotate_sprite(sprite s, float degrees);
void rotate_sprite_by(sprite s, float degrees);
float sprite_angle(sprite s);
// Draws s with its top-left corner at (x, y), intensity 0 (invisible) .. 255 (opaque), optionally
// tinted with a packed colour. Any position, size, angle and intensity is safe: they are held to
// ranges the renderer takes before they reach it.
void draw_sprite(sprite s, int x, int y, int intensity, uint32_t tint = no_tint);
// Whether the rectangles of a at (ax, ay) and b at (bx, by), at their current sizes, overlap.
bool sprites_overlap(sprite a, int ax, int ay, sprite b, int bx, int by);

// ---------------------------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------------------------

constexpr int font_slots = 8;
// Puts the font with this face name (through fontconfig; DejaVu Sans when the face is unknown) at
// a pixel size into a slot 0..7, replacing what the slot held. The font is opened on its first
// use (drawing, measuring, font_loaded), so a font never drawn with costs nothing; a face that
// cannot be opened is reported then, and the slot stays empty when not even DejaVu Sans opens.
// False only for a slot that does not exist.
bool load_font(int slot, const std::string& face, int size);
// Loads the platform's default face (DejaVu Sans), for text that asks for no face of its own.
// Otherwise as load_font.
bool load_default_font(int slot, int size);
// Whether the slot holds a font that opens (opening it now when it has not been used yet).
bool font_loaded(int slot);
// Draws UTF-8 text with a transparent background; nothing when the slot is empty.
void draw_text(int slot, int x, int y, const std::string& text, uint32_t colour);
// Width and height of the text in pixels in that font (0 when the slot is empty).
int text_width(int slot, const std::string& text);
int font_height(int slot);

// ---------------------------------------------------------------------------------------------
// Sound
// ---------------------------------------------------------------------------------------------

using sound = int32_t;

// Loads a sound (Ogg Vorbis or WAV), whole or streamed (for music). 0 when missing or unreadable.
// Without an audio device the file is still checked, and a valid handle is returned that plays
// silently, so the engine behaves the same with and without sound.
sound load_sound(const std::string& path, bool streamed);
void free_sound(sound s);
bool sound_valid(sound s);
// Plays once as a new instance (a sound overlaps itself), volume 0..100.
void play_sound(sound s, int volume);
// Plays looping, replacing any earlier instance of the same handle.
void loop_sound(sound s, int volume);
void set_sound_volume(sound s, int volume);
// Stops every instance of s.
void stop_sound(sound s);
enum class sound_status { stopped, playing };
// Playing while any instance of s plays. The headless backend plays on its virtual clock: an
// instance plays for the sound's length from the pass it was started in, a loop until stopped.
// Without any audio device (not even SDL's dummy one) every sound reports stopped.
sound_status sound_state(sound s);

// What the headless backend would have played, for dumps and tests: every play, loop, and stop of
// a playing sound, with the virtual time it happened. The newest sound_log_limit entries are kept,
// oldest first; sound_log_total() counts every entry since init, kept or dropped. The sdl backend
// keeps no log (empty, 0). Sounds that were never loaded are never logged.
enum class sound_action { once, loop, stop };
struct sound_log_entry {
    std::string file;           // path the sound was loaded from
    sound_action action = sound_action::once;
    int volume = 0;             // 0..100 of the play or loop; a stop repeats the latest volume
    uint64_t pass = 0;          // pass number it happened in
    int64_t ms = 0;             // virtual clock then
};
constexpr size_t sound_log_limit = 256;
std::vector<sound_log_entry> sound_log();
uint64_t sound_log_total();

// ---------------------------------------------------------------------------------------------
// Keyboard (scan codes of the classic PC numbering: Up 200, Space 57, A 30, ...)
// ---------------------------------------------------------------------------------------------

namespace key {
constexpr int escape = 1, e = 18, y = 21, o = 24, ret = 28, left_ctrl = 29, a = 30, s = 31, x = 45,
              b = 48, n = 49, m = 50, left_alt = 56, space = 57, f10 = 68, f11 = 87, f12 = 88,
              print = 183, right_alt = 184, up = 200, page_up = 201, left = 203, right = 205,
              down = 208, page_down = 209, insert = 210;
}
constexpr int key_count = 256;

// Returns false when no keyboard can be used (only before init; the script is a keyboard too).
bool keyboard_init();
// When on, letter codes come from the key that carries the letter in the active layout.
void keyboard_use_layout(bool on);
// Takes one snapshot of every key; key_held and key_released read the latest snapshot.
void keyboard_snapshot();
bool key_held(int code);
// True once when an earlier query of this key saw it down and the latest snapshot sees it up.
bool key_released(int code);
// The name of a key code as input scripts and the controls file write it ("SPACE", "A", "7", "F11",
// "PRINT"); "" for a code that has none.
std::string key_name(int code);
// The code of a key name (any letter case; the names of key_name); 0 when there is no such key.
int key_code(std::string_view name);

// ---------------------------------------------------------------------------------------------
// Game controller (first device; buttons 1 A, 2 B, 3 X, 4 Y, 5 up, 6 down, 7 left, 8 right,
// 9 Start, 10 Back, 11 left shoulder, 12 right shoulder, 13 left stick click, 14 right stick
// click; axes scaled to -1000..1000, x right and y down positive, hat y up positive)
// ---------------------------------------------------------------------------------------------

constexpr int button_count = 14;
// The name of a button 1..button_count ("A", "DPAD_RIGHT", "START", "LEFTSHOULDER", ...); "" for
// another number.
std::string button_name(int number);
// The number of a button name (any letter case) or of its number written out ("9"); 0 when unknown.
int button_number(std::string_view name);
// Adds the game-controller mappings of a file in SDL's format (one pad per line, as in the
// community's gamecontrollerdb.txt), for the rest of the run: a pad that SDL knew only as a
// joystick is then read with the buttons the file gives it. Lines for other systems and lines that
// are no mapping are passed over. Returns how many mappings were taken, or -1 when the file cannot
// be read (reason in last_error()). The headless backend opens no real pads: it only counts the
// file's lines that carry a mapping for this system.
int add_controller_mappings(const std::string& path);

// (Re)initialises the controller facility and returns the number of controllers found. The input
// script plugs a controller in when it has button or axis lines, and from a "controller connect"
// line on; from a "controller disconnect" line on there is no controller at all (0 here, false from
// controller_poll with nothing held), real ones included, until a "controller connect" line.
int controller_init();
// Takes one fresh state snapshot of the first controller. False when it is gone.
bool controller_poll();
bool controller_button(int number);
enum class stick { left = 0, right = 1, hat = 2 };
// Axis value -1000..1000 of the latest snapshot.
int controller_axis_x(stick s);
int controller_axis_y(stick s);

// ---------------------------------------------------------------------------------------------
// Files and directories. Paths may use '\' or '/'.
// ---------------------------------------------------------------------------------------------

// Reads a UTF-8 text file line by line; lines end at LF, CR or CR LF.
class line_reader {
public:
    line_reader() = default;
    line_reader(const line_reader&) = delete;  // the lines it hands out view its one buffer
    line_reader& operator=(const line_reader&) = delete;
    ~line_reader() { close(); }
    bool open(const std::string& path);
    // Opens a file to be read in blocks: whatever its size, the reader holds a block or two of it
    // (more only for a line longer than a block), never the whole file. The lines it hands out then
    // stay valid until the second next_line after them (a key line while its value line is read),
    // not until close. A file that is no regular file (a pipe) is read whole, as open does.
    bool open_in_blocks(const std::string& path);
    bool is_open() const { return open_; }
    bool eof() const { return pos_ >= size_ && !more_; }
    // The next line without its end; "" at the end of the file.
    std::string read_line() { return std::string(next_line()); }
    // The same without a copy: the text stays valid until the reader is closed or opened again
    // (read in blocks: see open_in_blocks).
    std::string_view next_line();
    // For a loop that walks the lines of a file opened in blocks in place: the unread text up to
    // the end of the last whole line held, or all the rest once the file has been read to its end
    // (empty at the end). The byte after it can be read, and after the rest of the file it is a
    // line end, so a scan for a line end stops there; eight-byte loads that start inside it may
    // read past it. Valid until the next call of a reading member.
    std::string_view held_lines();
    // Marks the first bytes of held_lines() as read: whole lines, `lines` of them.
    void consume(size_t bytes, size_t lines) {
        pos_ += bytes;
        line_ += lines;
    }
    // Whether held_lines() holds all that is left of the file.
    bool all_held() const { return !more_; }
    // The size of the blocks a file opened in blocks is read in.
    static constexpr size_t block_bytes = 256 * 1024;
    // Leaves out the text after the last line end: a line that an append cut short when the
    // machine stopped is not read as a whole line. Call right after open.
    void drop_unended_last_line();
    // Whether the line read last had its line end: false for a file's unterminated last line
    // (one torn by a crash while it was appended).
    bool line_ended() const { return pos_ <= size_; }
    // The number of the line read last, counting from 1 (0 before the first); for messages that
    // name where in the file a problem is.
    size_t line_number() const { return line_; }
    // The path the reader was last opened with, as given (kept after close, for messages).
    const std::string& path() const { return path_; }
    void close();
private:
    bool refill();                    // read in blocks: the unread rest and the next block; false at the end
    const char* text_ = nullptr;      // the whole file (mapped, or read into buffer_) or the block read last
    std::unique_ptr<char[]> buffer_;  // a small file's copy, or the block read last
    std::unique_ptr<char[]> spare_;   // read in blocks: the block before, which holds the line handed out last
    size_t buffer_bytes_ = 0;         // read in blocks: room in buffer_ and in spare_
    size_t spare_bytes_ = 0;
    size_t mapped_ = 0;               // bytes mapped at text_ (0 when read into buffer_)
    size_t size_ = 0;
    size_t pos_ = 0;
    size_t line_ = 0;                 // lines handed out since open
    int fd_ = -1;                     // read in blocks: the open file
    uint64_t left_ = 0;               // read in blocks: bytes of the file not read yet
    bool more_ = false;               // read in blocks: the file goes on past what is held
    std::string path_;                // as given to open
    bool open_ = false;
};

// Reads a text file's lines from the start through one small buffer, for files of which only the
// first lines matter however large they are: lines end at LF, CR or CR LF as with line_reader, and
// of a line longer than a caller's limit only its first bytes are kept; the rest is read past,
// never held. Memory stays at 64 KiB whatever the file.
class line_stream {
public:
    line_stream() = default;
    line_stream(const line_stream&) = delete;  // one owner per open file
    line_stream& operator=(const line_stream&) = delete;
    ~line_stream() { close(); }
    bool open(const std::string& path);
    bool is_open() const { return fd_ >= 0; }
    // The next line without its end, cut to its first `longest` bytes; false at the end of the file
    // (a last line without a line end is a line; an empty file has none). A read error ends the
    // file, with the reason in last_error().
    bool next_line(std::string& line, size_t longest);
    void close();
private:
    bool fill();                      // reads the next chunk; false at the end
    int fd_ = -1;
    std::string path_;                // as given to open, for messages
    std::unique_ptr<char[]> buffer_;  // one chunk of the file
    size_t start_ = 0, end_ = 0;      // the chunk's bytes not handed out yet
    bool at_end_ = false;             // the file was read to its end
    bool after_cr_ = false;           // the last line ended at CR: an LF next belongs to that end
};

// Writes text with CR LF line ends. Truncating writes go to a temporary file in the same folder
// that is flushed to the disk and then renamed over the target on close (the folder is flushed
// too), so a crash or power cut at any moment leaves the old file or the new one, never a mix or
// nothing. Appending writes go straight to the file and are flushed to the disk on close; a crash
// can cut only the last line short, and the next append first removes such a line. A failed close
// leaves the old file and no temporary file.
class line_writer {
public:
    line_writer() = default;
    line_writer(const line_writer&) = delete;  // one owner per open file
    line_writer& operator=(const line_writer&) = delete;
    ~line_writer();
    bool create(const std::string& path);   // create or truncate
    bool append(const std::string& path);   // open for appending, created when missing
    bool is_open() const { return file_ != nullptr; }
    void write_line(const std::string& line);
    void write_text(const std::string& text);  // no line end
    bool close();  // false when the data could not be written
private:
    void* file_ = nullptr;
    std::string target_, temp_;
    uint64_t written_ = 0;  // bytes written since create or append
    uint64_t flushing_ = 0;  // bytes handed to the disk ahead of close, so that close waits less
};

std::string native_path(const std::string& path);  // '\' -> '/'
bool file_exists(const std::string& path);
bool directory_exists(const std::string& path);
// Names (not paths) of the regular files in dir whose name matches pattern ('*' any run, '?' one
// character), sorted by name. Empty when the folder cannot be listed.
std::vector<std::string> list_directory(const std::string& dir, const std::string& pattern);
// Names of the folders in dir that match pattern ("." and ".." left out), sorted.
std::vector<std::string> list_folders(const std::string& dir, const std::string& pattern);
bool create_directory(const std::string& path);  // one level only
bool delete_file(const std::string& path);
// True when path is a folder in which this process may create and rename files.
bool directory_writable(const std::string& path);
// Deletes the temporary files that line_writer left in dir when a process died while writing
// (those of live processes stay). Returns how many it deleted.
int remove_abandoned_temporaries(const std::string& dir);
// Current working directory and user profile directory, each with a trailing '/'.
std::string current_directory();
std::string profile_directory();

// Sets of files that change together. A set is written as new files beside the old ones, each
// flushed to the disk, and switched by renaming one small record into place; these are the
// operations that needs, each promising its effect is on the disk when it returns true.

// What made the last failed file operation of this process fail, in terms a player can be told.
enum class file_problem : uint8_t { none, disk_full, read_only, no_permission, missing, other };
struct file_failure {
    file_problem problem = file_problem::none;
    std::string reason;  // the system's own words ("No space left on device")
};
// The failure of the latest file operation that failed (reading, writing, renaming, deleting,
// locking); problem none while none has failed in this process. A success does not clear it.
file_failure last_file_failure();
// Creates or truncates path, writes text as its whole content and flushes it to the disk, with no
// temporary file: for a new name that no reader looks for yet. False when any step fails; the
// partial file is then removed.
bool write_file_durably(const std::string& path, std::string_view text);
// Renames from to to, replacing an existing to in one step (readers see the old file or the new
// one, never none). False when from is missing or the rename fails.
bool rename_file(const std::string& from, const std::string& to);
// Flushes a folder's entries (names created, renamed or deleted in it) to the disk.
bool sync_folder(const std::string& folder);
// An advisory lock (flock) on the file path, created when missing, held by this process until
// unlock_file or its end; the kernel drops it when the process dies, a crash or kill included, and
// programs the game starts do not inherit it. Holding a lock on another path first drops that one;
// asking again for the path held is answered held.
enum class lock_state { held, held_by_other, unavailable };
lock_state lock_file(const std::string& path);
void unlock_file();

// ---------------------------------------------------------------------------------------------
// System
// ---------------------------------------------------------------------------------------------

enum class box_buttons { ok, yes_no };
enum class box_answer { ok, yes, no };
// Shows a modal message box; lines of text are separated by '\r'. The headless backend prints the
// box to stderr and answers from the input script, else with No (OK where it is the only button).
// Scripted answers (of the current or an earlier pass, in order) answer the sdl backend's boxes
// too, without showing them; there, a box that cannot be shown is answered as headless.
box_answer message_box(const std::string& title, const std::string& text, box_buttons buttons);
// Starts this program again as a new process with the same arguments. False on failure.
bool restart_program();
// Opens a document or address with the desktop's default application, through SDL (xdg-open on
// Linux), without waiting for it: an address ("scheme://...") as it is, a file path as the
// file:// URL of file_url. False when no opener can be started (xdg-open missing, no process);
// a missing document is the opener's business. The headless backend opens nothing: it records
// the request, prints "open document: <path>" on stderr and returns true.
bool open_document(const std::string& path);
// The file:// URL of a path: relative paths are taken from the working directory, '\' becomes
// '/', and every byte but letters, digits, "-._~" and '/' is percent-encoded.
std::string file_url(const std::string& path);
// Every document the headless backend was asked to open since init(), oldest first.
const std::vector<std::string>& opened_documents();
// Runs procedure. When a hardware fault (invalid memory access, division by zero, illegal
// instruction, bus error, stack overflow) happens inside it, the call returns false at once with
// the fault's code in the classic numbering (0xC0000005 invalid access, 0xC0000094 integer
// division by zero, 0xC00000FD stack overflow, ...); the interrupted procedure is abandoned.
bool run_guarded(void (*procedure)(), int32_t& code);
// Resident memory of this process in bytes (0 when unknown).
uint64_t resident_memory();

// The user's folders of the XDG base directories, each with a trailing '/'; a variable that is
// unset, empty or relative counts as unset. Settings: $XDG_CONFIG_HOME, else ~/.config/. State
// such as logs: $XDG_STATE_HOME, else ~/.local/state/. Pictures: $XDG_PICTURES_DIR, else the
// XDG_PICTURES_DIR line of user-dirs.dirs in the settings folder, else ~/Pictures/. Without a home
// folder, "./".
std::string config_directory();
std::string state_directory();
std::string pictures_directory();
// The folder of the running program (through /proc/self/exe), with a trailing '/'; "" when
// unknown.
std::string executable_directory();
// Creates the folder and every missing folder above it. True when it exists afterwards.
bool create_directories(const std::string& path);
// The local date and time as "YYYY-MM-DD_HH-MM-SS", for names of files a person keeps.
std::string local_time_stamp();

}  // namespace plat
