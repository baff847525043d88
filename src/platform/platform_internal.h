// State and helpers shared by the platform layer's own files; the only header besides the
// backends that names SDL types.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/script.h"
#include "platform/sprite_batches.h"

namespace plat::detail {

// One loaded picture, shared by every sprite handle copied from the first. The surface is kept
// for the picture's lifetime so that a texture can be (re)made for whatever renderer is current.
// One picture per file and alpha choice is decoded and made into a texture, however many objects
// load it (see platform_state::pictures).
struct picture {
    SDL_Surface* surface = nullptr;     // pixels as loaded (ARGB; alpha 255 throughout for opaque pictures)
    // Made for platform.renderer on first draw, null until then: one sampled by points, one
    // bilinearly, so that a renderer never changes a texture's sampling between draws.
    SDL_Texture* texture = nullptr;
    SDL_Texture* smooth_texture = nullptr;
    // Software renderer: copies with a tint and intensity baked in (shadows, see-through crowns),
    // latest first; key = intensity << 24 | tint, texture null when unused.
    struct tinted_copy {
        uint32_t key = 0;
        SDL_Texture* texture = nullptr;
    } tinted[2];
    bool with_alpha = false;            // drawn with its alpha channel
    bool translucent = false;           // some pixel is not fully opaque (with_alpha only)
    SDL_Rect visible{};                 // pixels with alpha above 0, grown by one and kept within the picture; w 0 when none
    // Per row, for drawing texel to pixel (translucent pictures only; empty for opaque ones,
    // whose rows are whole): where the row shows and where it paints over what lies below.
    struct row_span {
        int32_t x0 = 0, x1 = 0;         // half open; x0 == x1 when empty
    };
    std::vector<row_span> shown_rows;   // from the row's first texel with alpha above 0 to its last
    std::vector<row_span> opaque_rows;  // the row's longest run of texels with alpha 255
    int64_t file_size = -1;             // size and change time of the file it was decoded from, so a
    int64_t file_changed_ns = -1;       // file written anew is decoded anew
    ~picture();
};

// One drawing call of a frame, recorded by draw_sprite, draw_text, fill_rect and clear.
struct draw_command {
    enum class kind : uint8_t { clear, fill, sprite, text };
    kind what = kind::clear;
    Uint8 r = 0, g = 0, b = 0, a = 255;  // colour (sprites: tint and intensity)
    bool blend = true;                  // software renderer: blend (else an opaque copy)
    bool opaque_picture = false;        // sprites: the picture has no texel that is not fully opaque
    bool faded = false;                 // sprites: drawn at less than full intensity (also when a tinted copy holds it)
    float angle = 0;                    // sprites: clockwise degrees about the centre
    SDL_Texture* texture = nullptr;     // sprites and text
    int x = 0, y = 0, w = 0, h = 0;     // destination (fills: the clipped area)
    SDL_Rect source{};                  // sprites: the texels drawn; w 0 for the whole texture
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // sprites: the same as texture coordinates
    // Sprites at their picture's own size, unturned: the picture, whose visible bounds the drawing
    // may cut them to; null for every other sprite.
    const picture* margins = nullptr;
    // Sprites drawn texel to pixel (own size, unturned, point sampled, output unscaled): their
    // picture, so parts of them can be drawn alone; null for every other sprite.
    const picture* texels = nullptr;
};

// A rectangle of surface pixels, half open.
struct pixel_rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// How the run of commands being sent draws one sprite command.
struct sprite_plan {
    bool hidden = false;                // nothing of it shows: left out
    uint32_t first = 0, count = 0;      // count > 0: drawn as these pieces (platform.pieces) instead of whole
};

struct sprite_slot {
    std::shared_ptr<picture> pic;       // null: the handle is free
    float w = 0, h = 0;                 // drawn size (zoom)
    float angle = 0;                    // clockwise degrees
};

// The file's size and change time in ns, or -1 and -1 when it cannot be read: a picture or
// sound whose file changed is read afresh.
std::pair<int64_t, int64_t> file_stamp(const std::string& native);

// Decoded samples of one sound file, shared by every handle loaded from it.
using decoded_sound = std::shared_ptr<Mix_Chunk>;

// A sound file as it was decoded: a changed file is decoded afresh.
struct decoded_file {
    std::weak_ptr<Mix_Chunk> chunk;     // the samples while a handle or the kept list holds them
    int64_t size = -1;                  // the file's size and modification time when decoded
    int64_t modified_ns = -1;
};

// Pixel bytes of pictures kept decoded, with their textures, after their last handle was freed:
// the whole demo's pictures fit, so a world entered again draws its first frame without decoding.
constexpr size_t kept_picture_limit = size_t{48} << 20;

// Bytes of decoded samples kept after their last handle was freed (about three minutes of
// 44.1 kHz stereo): enough for the songs and sounds of the worlds just left.
constexpr size_t kept_sound_limit = size_t{32} << 20;

inline size_t picture_bytes(const picture& pic) {
    return static_cast<size_t>(pic.surface->pitch) * static_cast<size_t>(pic.surface->h);
}
inline size_t sound_bytes(const Mix_Chunk& chunk) { return chunk.alen; }

// What the last handles let go of, newest first, kept up to a byte limit: a world left and
// entered again (a house and its town) finds its pictures and sounds still decoded.
template <class T, size_t (*bytes_of)(const T&), size_t limit>
class kept_list {
public:
    // Takes item when the caller holds its last reference and it fits; the oldest go beyond the limit.
    void keep(std::shared_ptr<T>& item) {
        if (!item || item.use_count() != 1 || bytes_of(*item) > limit) return;
        bytes_ += bytes_of(*item);
        items_.push_front(std::move(item));
        while (bytes_ > limit) {
            bytes_ -= bytes_of(*items_.back());
            items_.pop_back();
        }
    }
    void clear() {
        items_.clear();
        bytes_ = 0;
    }
    const std::deque<std::shared_ptr<T>>& items() const { return items_; }

private:
    std::deque<std::shared_ptr<T>> items_;
    size_t bytes_ = 0;  // at most limit
};

struct sound_slot {
    bool used = false;                  // the handle is taken
    decoded_sound chunk;                // decoded samples, shared per file; null without any audio device
    int volume = 100;                   // 0..100, of the latest play/loop/set
    uint32_t length_ms = 0;             // length of one play
    int64_t virtual_end = 0;            // headless: virtual time the last instance ends
    bool virtual_loop = false;          // headless: a looping instance is playing
    std::string path;                   // as given to load_sound, for the headless sound log
};

// A font asked for by load_font, opened on its first use.
struct font_request {
    std::string face;                   // face name as given
    int size = 0;                       // pixel size (at least 1)
    bool pending = false;               // asked for and not opened yet
};

struct text_entry {
    int slot = 0;                       // font slot
    std::string text;                   // UTF-8 text
    uint32_t colour = 0;                // packed colour
    SDL_Texture* texture = nullptr;     // rendered text for platform.renderer
    int w = 0, h = 0;                   // texture size
};

// Buttons and axes of the first controller in the engine's numbering.
struct pad_state {
    bool buttons[button_count + 1] = {};  // index 1..button_count
    int axis[3][2] = {};                // [stick][x or y], -1000..1000
};

enum class audio_mode {
    none,       // nothing could be opened: files are only checked, every sound stays stopped
    device,     // SDL_mixer plays on a device (possibly SDL's dummy one)
    virtual_clock,  // headless: decoded for checking and length, played on the virtual clock
};

// What each backend does differently; drawing, sprites, text, sound and files are shared.
struct backend_ops {
    // Starts what the backend needs before anything else; false when it cannot run at all.
    bool (*start)();
    // Creates platform.renderer (and, for a real screen, the window) and sets platform.gpu. False
    // on failure.
    bool (*open_screen)(int w, int h, int x, int y, bool vsync, const std::string& title);
    // Destroys what open_screen made (textures are already gone).
    void (*close_screen)();
    // Shows the frame drawn so far (its commands already run and, when kept, read back).
    void (*present)();
    // Moves pending window messages into platform.events.
    void (*pump_events)();
    // Gives the processor away for about a millisecond between turns of a modal wait.
    void (*pause)();
    int32_t (*clock_ms)();
    // Sets down[code] for every key held on the real keyboard.
    void (*read_keys)(bool down[key_count]);
    // Opens the first real controller; returns how many there are.
    int (*controller_open)();
    // Reads the real controller; false when there is none.
    bool (*controller_read)(pad_state& pad);
    // Shows a message box to a person; false when it could not be shown.
    bool (*show_box)(const std::string& title, const std::string& text, box_buttons buttons,
                     box_answer& answer);
    bool (*window_minimised)();
    bool (*window_maximised)();
    void (*minimise_window)();
    void (*maximise_window)();
    // Undoes a minimise.
    void (*restore_window)();
    // Switches the window between full screen and a normal window (platform.full_screen says
    // which it is now).
    void (*set_full_screen)(bool on);
    void (*hide_cursor)();
    double (*dpi_scale)();
    void (*shutdown)();
};

const backend_ops& sdl_backend();
const backend_ops& headless_backend();

// The controller as the script has it.
enum class scripted_link {
    none,           // never plugged in by the script: only a real controller counts
    connected,      // the scripted controller is plugged in (besides any real one)
    disconnected,   // pulled out by the script: no controller at all, not even a real one
};

struct scripted_answer {
    uint64_t pass;                      // usable from this pass on
    box_answer answer;
};

// A picture's size in pixels, as its file's header gives it.
struct picture_extent {
    uint64_t w = 0, h = 0;
};
// Reads the size from the header of a PNG, JPEG, TIFF, BMP, GIF, QOI, WebP, PNM, PCX, TGA, XCF,
// LBM, XPM or XV file without decoding it (picture_size.cpp); false for other formats and for
// headers that cannot be read.
bool picture_header_size(const std::string& native, picture_extent& size);

// Pictures wider or higher than this are refused unless set_picture_size_limit says otherwise.
constexpr int default_picture_size_limit = 8192;

constexpr size_t event_queue_limit = 64;
constexpr int mixer_channels = 64;
constexpr size_t text_cache_limit = 64;

// Everything the platform layer holds between init() and shutdown(); reset as a whole.
struct platform_state {
    // -- whole run --
    bool initialised = false;           // init() succeeded and shutdown() has not run
    const backend_ops* ops = nullptr;   // the chosen backend
    init_options options;               // as given to init()
    std::string last_error;             // text of the last failure
    bool sdl_started = false;           // SDL_Init ran (sdl backend)

    // -- watched files (--watch) --
    int watch_fd = -1;                  // the inotify descriptor, -1 while nothing is watched
    std::unordered_map<int, std::string> watched_folders;  // watch descriptor: folder it watches
    std::set<std::string> watched_files;  // the files whose change counts, as native paths

    // -- scripted input --
    std::vector<script::event> script;  // every scripted event, sorted by pass
    size_t script_next = 0;             // first event not applied yet
    std::vector<script::event> script_outputs;  // screenshot and dump lines, by pass
    size_t outputs_next = 0;            // first output line not written yet
    bool (*on_script_output)(bool dump, const std::string& path) = nullptr;  // writes one
    scripted_link script_controller = scripted_link::none;
    std::deque<scripted_answer> answers;  // message-box answers not used yet
    std::vector<std::string> opened_documents;  // headless: open_document requests
    bool scripted_keys[key_count] = {}; // keys the script holds down
    pad_state scripted_pad;             // controller state set by the script

    // -- input stream (read as the run goes) --
    int stream_fd = -1;                 // the stream, -1 when there is none or it is read to its end
    bool stream_owned = false;          // stream_fd was opened by init (standard input is left open)
    std::string stream_name;            // the stream as given ("-": standard input), for messages
    std::string stream_folder;          // where its relative output paths lead ('/' at the end)
    std::string stream_bytes;           // bytes read past the last whole line
    int stream_line = 0;                // lines read so far
    bool stream_any = false;            // a line with a pass was read
    uint64_t stream_last_pass = 0;      // pass of the last such line (events and outputs)
    bool stream_dump_ended = false;     // a dump line ended pass stream_dump_pass: later lines are for later passes
    uint64_t stream_dump_pass = 0;      // pass of the last dump line read
    int stream_dump_line = 0;           // its line number, for messages
    std::string stream_error;           // the bad line that stopped the reading ("" when none)
    void (*on_script_error)(const std::string& message) = nullptr;  // told of a bad line mid-run

    // -- passes and clock --
    uint64_t pass = 0;                  // current pass (main loop or modal wait)
    uint64_t last_pass = 0;             // pass budget: the last pass that may start
    void (*on_pass_limit)() = nullptr;  // called instead of passing the budget; null: no budget
    void (*on_termination)(int) = nullptr;  // called at the next pass after SIGINT or SIGTERM
    int64_t virtual_ms = 0;             // headless clock; the pass clock for sounds timed on it
    int64_t pass_clock = 0;             // the clock of the current pass, which every reading in it gives
    bool clock_started = false;         // sdl clock: first query happened
    uint64_t clock_base = 0;            // sdl clock: SDL ticks at the first query

    // -- screen --
    SDL_Window* window = nullptr;       // sdl: the window
    SDL_Renderer* renderer = nullptr;   // draws into the internal-size surface
    SDL_Surface* offscreen = nullptr;   // headless: the frame surface
    int internal_w = 0, internal_h = 0; // drawing surface size
    bool bilinear = false;              // sampling of scaled or turned sprites
    bool gpu = false;                   // the renderer is not SDL's software one: blend always, batch runs
    bool output_scaled = false;         // the window shows the surface at another size than its own
    std::vector<draw_command> commands; // the frame being drawn, or the last shown one
    size_t commands_run = 0;            // commands already sent to the renderer
    bool frame_shown = false;           // commands hold the shown frame; the next draw starts a list
    bool replayable = false;            // every texture the shown frame used still exists
    std::vector<SDL_Vertex> batch_vertices;  // scratch of one geometry call
    std::vector<int> batch_indices;
    std::vector<batch_item> batch_items;     // scratch: the sprites of one run of sprite commands
    batch_grouper batches;                   // groups them by texture
    std::vector<uint32_t> batch_commands;    // scratch: the command index of each batch item
    std::vector<uint64_t> covered;           // scratch: one bit per surface pixel that an opaque sprite drawn later covers
    std::vector<draw_command> run;           // scratch: the commands being sent, cut as the switches say
    std::vector<sprite_plan> plans;          // scratch: per command of a run, how its sprite is drawn
    std::vector<pixel_rect> pieces;          // scratch: the parts of sprites drawn in parts, in surface pixels
    std::vector<uint64_t> band_bits;         // scratch: the pixels of one band of a sprite still to draw
    bool hide_covered = true;                // leave hidden sprites out (off only to compare frames)
    bool cut_margins = true;                 // draw only pictures' visible bounds (off only to compare frames)
    bool cut_rows = true;                    // draw texel-to-pixel sprites only where their rows show (off only to compare frames)
    bool cut_covered = true;                 // draw texel-to-pixel sprites only where nothing opaque covers them later (off only to compare frames)
    bool opaque_rows_cover = true;           // the opaque rows of translucent pictures count as cover (off only to compare frames)
    uint64_t sprite_area = 0;                // pixels of the quads the frame's runs of commands drew so far, before clipping
    std::vector<uint8_t> frame;         // last presented frame, RGBA rows
    bool frame_valid = false;           // frame holds a presented frame
    bool keep_frames = true;            // flip copies every presented frame for screenshots
    std::deque<window_event> events;    // pending window events
    bool full_screen = false;           // the window covers the screen (borderless or full screen)
    SDL_Texture* scaled_target = nullptr;  // sdl: the frame at the internal size while the window is smaller
    void (*on_close)() = nullptr;       // called at the next pass after a close request; null: none
    bool close_requested = false;       // a close request came since the last pass started
    bool headless_minimised = false;    // headless: the frame counts as a minimised window
    std::set<std::string> warned;       // warnings already logged once

    // -- sprites, text, sound --
    std::vector<sprite_slot> sprites;   // handle h is sprites[h - 1]
    std::unordered_map<std::string, std::weak_ptr<picture>> pictures;  // decoded pictures by file and alpha
    int picture_size_limit = default_picture_size_limit;  // pixels on a side; larger pictures are refused
    kept_list<picture, picture_bytes, kept_picture_limit> kept_pictures;  // pictures no handle holds
    TTF_Font* fonts[font_slots] = {};   // opened fonts
    font_request font_requests[font_slots];  // fonts asked for, opened when first used
    bool ttf_started = false;           // TTF_Init ran
    std::list<text_entry> text_cache;   // most recently drawn first
    audio_mode audio = audio_mode::none;
    std::vector<sound_slot> sounds;     // handle h is sounds[h - 1]
    std::unordered_map<std::string, decoded_file> decoded_sounds;  // decoded samples by file
    kept_list<Mix_Chunk, sound_bytes, kept_sound_limit> kept_sounds;  // samples no handle holds
    sound channel_owner[mixer_channels] = {};  // handle that last started on each channel
    std::deque<sound_log_entry> sound_log;  // headless: the newest plays, loops and stops
    uint64_t sound_log_total = 0;       // headless: entries logged since init, dropped ones too

    // -- keyboard and controller --
    bool keyboard_layout = false;       // letters by the active layout
    bool keys[key_count] = {};          // latest snapshot
    bool seen_down[key_count] = {};     // a query saw the key down since key_released last fired
    SDL_GameController* controller = nullptr;  // sdl: first game controller
    SDL_Joystick* joystick = nullptr;   // sdl: first joystick when it is no game controller
    bool controller_subsystem = false;  // sdl: SDL_INIT_GAMECONTROLLER is up
    bool pads_changed = false;          // sdl: a controller came or went since the last open
    bool real_pad = false;              // a real controller answered the latest poll
    pad_state pad;                      // latest controller snapshot
};

// The one instance; named apart from the engine's own global state so readers never mix the two.
extern platform_state platform;

// Logs one "platform: ..." warning line to stderr.
void warn(const std::string& message);
// Closes the watch descriptor (shutdown).
void stop_watching();
// Sets last_error and logs it as a warning.
void fail(const std::string& message);
// Sets last_error only, for failures the caller often expects (a file that does not exist yet).
void remember_error(const std::string& message);
// Logs a warning only the first time this key comes up (for failures that would repeat each frame).
void warn_once(const std::string& key, const std::string& message);

// Splits a packed colour (red + green*256 + blue*65536).
inline void unpack_colour(uint32_t c, Uint8& r, Uint8& gr, Uint8& b) {
    r = static_cast<Uint8>(c & 0xFF);
    gr = static_cast<Uint8>((c >> 8) & 0xFF);
    b = static_cast<Uint8>((c >> 16) & 0xFF);
}

// The frame's command list (draw_queue.cpp). Commands are sent to the renderer by
// run_queued_commands, before anything reads or shows the surface.
void queue_command(const draw_command& command);
void run_queued_commands();
// The frame was presented: its list is kept until the next drawing starts another.
void frame_shown();
// Sends the shown frame's commands again; false when it cannot be drawn again.
bool redraw_shown_frame();
// Called before a texture is destroyed: waiting commands run, and the shown frame is no longer kept.
void texture_going(SDL_Texture* texture);
void forget_commands();

// Pushes a window event, dropping the oldest past the limit.
void queue_window_event(window_event e);

// Per-file start-up and release, called from init() and shutdown().
void start_audio();
void stop_audio();
// Stops every sound and frees them, leaving the device open (for a process about to exit).
void silence_audio();
void release_graphics();      // sprites, text cache, fonts, screen
void release_sprites();
void release_fonts();         // fonts and the text cache
void release_textures();      // textures made for the current renderer (sprites and text)
void release_sprite_textures();
void release_text_textures();
void reset_input();

// Prints the box to stderr and answers from the script, else No (OK when it is the only button).
box_answer scripted_box_answer(const std::string& title, const std::string& text,
                               box_buttons buttons, bool print);
bool has_scripted_answer();

// Input streams (script_stream.cpp). Opens the stream that options name (none: true); false with
// last_error() when it cannot be opened.
bool open_input_stream(const init_options& options);
// Reads lines of the stream until every line of this pass is known: a line of a later pass, a dump
// line of this pass, the stream's end, a bad line (the reading stops, with stream_error), or a
// termination signal while waiting. Event lines go to script, output lines to script_outputs.
void read_input_stream(uint64_t pass);
// Closes a stream opened by init (standard input stays open for the process).
void close_input_stream();

// Set-1 key code of a letter 'a'..'z' or 'A'..'Z'; 0 for anything else.
int letter_key_code(int letter);

}  // namespace plat::detail
