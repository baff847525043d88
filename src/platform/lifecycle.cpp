// Start-up and release of the platform layer, main-loop passes, the clock and scripted events.
#include <SDL_image.h>

#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

#include "platform/font_lookup.h"
#include "platform/journal_internal.h"
#include "platform/platform_internal.h"

namespace plat {

namespace detail {

platform_state platform;

void fail(const std::string& message) {
    platform.last_error = message;
    warn(message);
}

void remember_error(const std::string& message) {
    platform.last_error = message;
}

void warn_once(const std::string& key, const std::string& message) {
    if (platform.warned.insert(key).second) warn(message);
}

void queue_window_event(window_event e) {
    if (e == window_event::none) return;
    // One close request is enough; SDL reports a closing window both as window and quit event.
    std::deque<window_event>& events = platform.events;
    if (e == window_event::close) platform.close_requested = true;
    if (e == window_event::close && !events.empty() && events.back() == window_event::close) return;
    events.push_back(e);
    while (events.size() > event_queue_limit) events.pop_front();
}

namespace {

// A button or axis line plugs the scripted controller in unless a controller line said otherwise:
// a whole script's do so from the start (load_script), a stream's from their pass.
void plug_in_scripted_pad() {
    if (platform.script_controller == scripted_link::none) platform.script_controller = scripted_link::connected;
}

void apply_event(const script::event& e) {
    switch (e.kind) {
    case script::event_kind::key:
        platform.scripted_keys[e.code] = e.down;
        break;
    case script::event_kind::button:
        platform.scripted_pad.buttons[e.code] = e.down;
        plug_in_scripted_pad();
        break;
    case script::event_kind::axis:
        plug_in_scripted_pad();
        platform.scripted_pad.axis[static_cast<int>(e.axis)][0] = e.x;
        platform.scripted_pad.axis[static_cast<int>(e.axis)][1] = e.y;
        break;
    case script::event_kind::controller:
        platform.script_controller = e.connected ? scripted_link::connected : scripted_link::disconnected;
        break;
    case script::event_kind::window:
        queue_window_event(e.window);
        break;
    case script::event_kind::window_state:
        if (!platform.ops) break;
        if (e.minimised) platform.ops->minimise_window();
        else platform.ops->restore_window();
        break;
    case script::event_kind::answer:
        platform.answers.push_back({e.pass, e.answer});
        break;
    case script::event_kind::screenshot:
    case script::event_kind::dump:
        break;  // written after their pass, by write_script_outputs
    }
}

// A bad line of the input stream ends its reading at the pass that needed the line.
void report_stream_error() {
    if (platform.stream_error.empty()) return;
    const std::string message = std::exchange(platform.stream_error, "");
    remember_error(message);
    if (platform.on_script_error) platform.on_script_error(message);
    else warn(message + "; the rest of the input stream is not read");
}

// Applies every scripted event up to and including this pass, reading a stream as far as that.
void apply_script_events(uint64_t pass) {
    read_input_stream(pass);
    std::vector<script::event>& events = platform.script;
    while (platform.script_next < events.size() && events[platform.script_next].pass <= pass)
        apply_event(events[platform.script_next++]);
    // A stream's lines come without end: those applied go.
    if (platform.script_next >= 1024 && platform.script_next * 2 >= events.size()) {
        events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(platform.script_next));
        platform.script_next = 0;
    }
    report_stream_error();
}

bool load_script(const std::string& path) {
    std::ifstream in(native_path(path), std::ios::binary);
    if (!in) {
        fail("input script " + path + ": cannot be read");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!script::parse(text.str(), platform.script, error)) {
        fail(error);
        return false;
    }
    // A script that moves the controller plugs one in.
    for (const script::event& e : platform.script)
        if (e.kind == script::event_kind::button || e.kind == script::event_kind::axis)
            platform.script_controller = scripted_link::connected;
    // Output lines are written after their pass, not applied at its start; their relative paths
    // name files beside the script, wherever the program was started.
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    std::vector<script::event> inputs;
    for (script::event& e : platform.script) {
        const bool output = e.kind == script::event_kind::screenshot || e.kind == script::event_kind::dump;
        if (!output) {
            inputs.push_back(std::move(e));
            continue;
        }
        if (e.path[0] != '/') e.path = folder + e.path;
        platform.script_outputs.push_back(std::move(e));
    }
    platform.script = std::move(inputs);
    return true;
}

// Writes one output line's file. A new or regular file is written under a temporary name beside it
// and renamed into place, so that a reader waiting for the file never finds half of it; a pipe or
// device (/dev/stdout) is written as it is.
void write_script_output(const script::event& e) {
    const bool dump = e.kind == script::event_kind::dump;
    const std::string target = native_path(e.path);
    struct stat info {};
    bool ok = false;
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        ok = platform.on_script_output(dump, e.path);
    } else {
        const size_t slash = target.find_last_of('/') + 1;
        const std::string temporary =
            target.substr(0, slash) + "." + target.substr(slash) + "." + std::to_string(::getpid()) + ".part";
        ok = platform.on_script_output(dump, temporary) && std::rename(temporary.c_str(), target.c_str()) == 0;
        if (!ok) std::remove(temporary.c_str());
    }
    if (!ok) log_line(log_level::error, "", std::string("cannot write the ") + (dump ? "dump " : "screenshot ") + e.path);
}

// Writes the output lines of every pass up to and including this one.
void write_script_outputs(uint64_t pass) {
    std::vector<script::event>& outputs = platform.script_outputs;
    while (platform.outputs_next < outputs.size() && outputs[platform.outputs_next].pass <= pass) {
        const script::event& e = outputs[platform.outputs_next++];
        if (platform.on_script_output) write_script_output(e);
    }
    if (platform.outputs_next >= 1024 && platform.outputs_next * 2 >= outputs.size()) {
        outputs.erase(outputs.begin(), outputs.begin() + static_cast<std::ptrdiff_t>(platform.outputs_next));
        platform.outputs_next = 0;
    }
}

// Gives every field its start value, keeping the text of the last failure for the caller.
void reset_state() {
    close_input_stream();
    auto fresh = std::make_unique<platform_state>();
    fresh->last_error = std::move(platform.last_error);
    platform = std::move(*fresh);
}

}  // namespace
}  // namespace detail

using namespace detail;

namespace {

// Written by the signal handler only; read at pass boundaries, where ending is safe.
volatile sig_atomic_t termination_signal = 0;
// 1 while a termination handler is set: a signal then also starts the watchdog.
volatile sig_atomic_t watchdog_wanted = 0;

// A pass can take long (a world that spawns without bound, a huge file being read), and the
// program must still end soon after a signal: if no pass has started within this time, the
// watchdog ends the process at once. Saves are crash-safe, so ending between two steps of one
// loses nothing a kill would not.
constexpr long watchdog_ms = 500;
timer_t watchdog_timer{};
bool watchdog_made = false;  // timer_create succeeded (else alarm() serves, to the second)

void set_watchdog(long ms) {
    if (watchdog_made) {
        itimerspec when{};
        when.it_value.tv_sec = ms / 1000;
        when.it_value.tv_nsec = ms % 1000 * 1000000;
        timer_settime(watchdog_timer, 0, &when, nullptr);
    } else {
        alarm(ms > 0 ? static_cast<unsigned>((ms + 999) / 1000) : 0);
    }
}

void end_at_once(int) {
    const int signal = termination_signal;
    if (signal == 0) return;
    static const char message[] = "platform: no pass began within half a second of the signal: ending at once\n";
    const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    (void)written;
    _exit(128 + signal);
}

void note_termination(int signal) {
    if (termination_signal == 0) termination_signal = signal;
    if (watchdog_wanted) set_watchdog(watchdog_ms);  // timer_settime and alarm are async-signal-safe
}

// Ctrl+C and `kill` must end the game even though closing its window does not, so they get
// their own route instead of SDL's, which turns them into a quit event like the window's.
void catch_termination() {
    termination_signal = 0;
    watchdog_wanted = 0;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = note_termination;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
    struct sigaction watchdog {};
    watchdog.sa_handler = end_at_once;
    sigemptyset(&watchdog.sa_mask);
    sigaction(SIGALRM, &watchdog, nullptr);
    if (!watchdog_made) {
        sigevent event{};
        event.sigev_notify = SIGEV_SIGNAL;
        event.sigev_signo = SIGALRM;
        watchdog_made = timer_create(CLOCK_MONOTONIC, &event, &watchdog_timer) == 0;
    }
    set_watchdog(0);
}

// After shutdown a process that goes on (a test suite) starts again without a signal pending.
void forget_termination() {
    watchdog_wanted = 0;
    set_watchdog(0);
    termination_signal = 0;
}

// Large buffers come and go all the time: full-screen pictures pass through several in turn
// (decoded, converted, drawn), and a GL driver that rasterises in software allocates and frees
// some of several hundred kilobytes every frame. With the allocator's defaults each comes as fresh
// pages from the kernel, paid for page by page (at start-up this costs more than decoding, and a
// few hundred page faults per frame later). Kept on the heap when freed, the pages are reused, for
// memory the program's peak needs anyway.
void keep_freed_memory() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}

}  // namespace

bool init(const init_options& options) {
    shutdown();
    reset_state();
    platform.last_error.clear();
    platform.options = options;
    if (!options.input_script.empty() && !options.input_stream.empty()) {
        fail("input script: a file or a stream, not both");
        reset_state();
        return false;
    }
    if (!options.input_script.empty() && !load_script(options.input_script)) {
        reset_state();
        return false;
    }
    if (!open_input_stream(options)) {
        reset_state();
        return false;
    }
    // The lines of pass 0 are read now, so that a bad one fails here as a bad file does.
    read_input_stream(0);
    if (!platform.stream_error.empty()) {
        fail(platform.stream_error);
        reset_state();
        return false;
    }
    catch_termination();
    keep_freed_memory();
    platform.ops = options.backend == backend_kind::headless ? &headless_backend() : &sdl_backend();
    if (!platform.ops->start()) {
        SDL_Quit();
        reset_state();
        return false;
    }
    const int image_formats = IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_TIF;
    if ((IMG_Init(image_formats) & image_formats) != image_formats)
        warn(std::string("not every picture format is available: ") + IMG_GetError());
    if (TTF_Init() == 0) platform.ttf_started = true;
    else warn(std::string("text cannot be drawn: ") + TTF_GetError());
    start_audio();
    platform.initialised = true;
    // The clock starts now; start-up reads 0 until the first pass.
    platform.pass_clock = platform.ops->clock_ms();
    platform.virtual_ms = platform.pass_clock;
    apply_script_events(0);
    return true;
}

namespace {

// Everything shutdown() releases; with leave_audio the audio device stays open, silenced.
void release_platform(bool leave_audio) {
    journal_close();
    if (leave_audio) silence_audio();
    else stop_audio();
    release_graphics();
    reset_input();
    platform.ops->shutdown();
    if (platform.ttf_started) TTF_Quit();
    IMG_Quit();
    if (leave_audio) SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~SDL_INIT_AUDIO);
    else SDL_Quit();
    release_font_lookup();
    stop_watching();
    reset_state();
}

}  // namespace

void shutdown() {
    forget_termination();
    if (platform.initialised) {
        release_platform(false);
    } else if (SDL_WasInit(SDL_INIT_AUDIO)) {
        // An audio device left open by shutdown_for_exit in a process that went on after all.
        stop_audio();
        SDL_Quit();
    }
}

void shutdown_for_exit() {
    if (platform.initialised) release_platform(true);
}

bool is_headless() {
    return platform.options.backend == backend_kind::headless;
}

bool start_headless(int w, int h) {
    init_options options;
    options.backend = backend_kind::headless;
    return init(options) && open_screen(w, h, 0, 0, false, "headless");
}

const std::string& last_error() {
    return platform.last_error;
}

namespace {

// What makes a pass, in the main loop and in modal waits alike.
void start_pass() {
    write_script_outputs(platform.pass);  // the pass before this one is finished and shown
    journal_check_end();  // a replay that ran out of journal, or left it, ends here
    int recorded_signal = 0;
    const char recorded_end = journal_boundary(recorded_signal);
    if (termination_signal != 0 && platform.on_termination) {
        set_watchdog(0);  // the program's own end takes over
        journal_note_boundary('T', termination_signal);
        platform.on_termination(termination_signal);
    } else if (recorded_end == 'T' && platform.on_termination) {
        platform.on_termination(recorded_signal);
    }
    if (platform.close_requested && platform.on_close) {
        platform.close_requested = false;
        journal_note_boundary('Q', 0);
        platform.on_close();
    } else if (recorded_end == 'Q' && platform.on_close) {
        platform.on_close();
    }
    if (platform.on_pass_limit && platform.pass >= platform.last_pass) platform.on_pass_limit();
    ++platform.pass;
    // Every reading of the clock in a pass gives the time the pass began, so a pass is one value
    // in a journal whatever the number of readings.
    if (platform.initialised && is_headless()) platform.pass_clock = platform.virtual_ms + platform.options.headless_step_ms;
    else if (platform.initialised) platform.pass_clock = platform.ops->clock_ms();
    platform.pass_clock = journal_begin_pass(platform.pass_clock);
    platform.virtual_ms = platform.pass_clock;
    apply_script_events(platform.pass);
}

}  // namespace

void begin_pass() {
    start_pass();
}

void modal_turn(bool redraw) {
    start_pass();
    if (!platform.initialised) return;
    platform.ops->pump_events();
    // The headless frame stays as it was drawn; a window is drawn again from the kept frame.
    if (redraw && platform.renderer && !is_headless() && redraw_shown_frame()) platform.ops->present();
    platform.ops->pause();
}

void set_pass_limit(uint64_t last_pass, void (*on_reached)()) {
    platform.last_pass = last_pass;
    platform.on_pass_limit = on_reached;
}

void set_script_output_handler(bool (*write)(bool dump, const std::string& path)) {
    platform.on_script_output = write;
}

void set_script_error_handler(void (*on_error)(const std::string& message)) {
    platform.on_script_error = on_error;
}

void set_termination_handler(void (*on_termination)(int signal)) {
    platform.on_termination = on_termination;
    watchdog_wanted = on_termination ? 1 : 0;
    if (!on_termination) set_watchdog(0);
}

void set_close_handler(void (*on_close)()) {
    platform.on_close = on_close;
}

int termination_requested() {
    return termination_signal;
}

uint64_t pass_number() {
    return platform.pass;
}

int32_t clock_ms() {
    return platform.ops ? static_cast<int32_t>(static_cast<uint32_t>(platform.pass_clock)) : 0;
}

}  // namespace plat
