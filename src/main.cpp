// Program entry: reads the command line, picks the data tree and the backend, runs the engine.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "engine/check.h"
#include "engine/engine.h"
#include "engine/engine_state.h"
#include "engine/key_listing.h"
#include "platform/journal.h"
#include "platform/platform.h"
#include "simulation/controls.h"

#ifndef VELMOOR_BUNDLED_DATA
#define VELMOOR_BUNDLED_DATA "."
#endif
#ifndef VELMOOR_INSTALLED_DATA
#define VELMOOR_INSTALLED_DATA "../share/velmoor"
#endif

namespace {

// An error of the run's start, as every line the engine prints: "velmoor: error: TEXT", followed by
// the usage line where the arguments are at fault.
void say_error(const std::string& text, bool with_usage) {
    plat::log_line(plat::log_level::error, "", text);
    if (with_usage) plat::log_raw(velmoor::usage_text());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velmoor;
    command_line options;
    std::string error;
    if (!parse_command_line(argc, argv, options, error)) {
        say_error(error, true);
        return 2;
    }
    // Help, version and the controls in effect need neither data nor a window.
    if (options.help || options.version || options.controls) {
        std::string text = options.help ? help_text() : options.version ? version_text() : "";
        if (options.controls) {
            reset_engine_state();
            read_controls_file(controls_file_path());
            text = controls_listing();
        }
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // The listings need neither data nor a window.
    if (!options.listing.empty()) {
        // The links in effect are those of the data tree the game would play.
        std::string tree = options.data_dir.empty() ? (plat::file_exists("data/ini/ini.ini") ? "." : "") : options.data_dir;
        if (!tree.empty() && tree[0] != '/') tree = plat::current_directory() + tree;
        if (options.listing == "links" && !tree.empty()) use_links_of_tree(tree + "/");
        const std::optional<std::string> listing = engine_listing(options.listing);
        if (!listing) {
            say_error("no listing " + options.listing, true);
            return 2;
        }
        std::fwrite(listing->data(), 1, listing->size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Output and script paths stay relative to where the program was started.
    std::string start_dir = plat::current_directory();
    for (std::string* path : {&options.data_dir, &options.input_script, &options.dump_path, &options.screenshot_path,
                              &options.record_path, &options.replay_path, &options.to_script_path})
        if (!path->empty() && (*path)[0] != '/') *path = start_dir + *path;
    if (!options.input_stream.empty() && options.input_stream != "-" && options.input_stream[0] != '/')
        options.input_stream = start_dir + options.input_stream;
    // A journal as an input script needs nothing but the journal.
    if (!options.to_script_path.empty() && options.replay_path.empty()) {
        say_error("--to-script needs --replay FILE", true);
        return 2;
    }
    if (!options.to_script_path.empty()) {
        std::string script;
        if (!plat::journal_to_script(options.replay_path, script, error)) {
            say_error(error, false);
            return 2;
        }
        plat::line_writer out;
        if (!out.create(options.to_script_path)) {
            say_error("cannot write " + options.to_script_path, false);
            return 1;
        }
        out.write_text(script);
        return out.close() ? 0 : 1;
    }
    // A replay takes the recorded run's options; --data (the data moved) and --frames (a shorter
    // look) may still be given.
    if (!options.replay_path.empty()) {
        plat::journal_head head;
        if (!plat::read_journal_head(options.replay_path, head, error)) {
            say_error(error, true);
            return 2;
        }
        for (const auto& [name, value] : head.options) {
            if (name == "data" && options.data_dir.empty()) options.data_dir = value;
            else if (name == "world") options.start_world = value;
            else if (name == "frames" && options.frames < 0) options.frames = std::atoll(value.c_str());
        }
        options.headless = !options.windowed;
    }
    // The engine reads its data relative to the working directory.
    std::string data_dir = options.data_dir;
    // Else the installed demo game beside the program, wherever it was installed, or the source tree's.
    if (data_dir.empty() && !plat::file_exists("data/ini/ini.ini"))
        data_dir = default_data_tree(plat::executable_directory(), VELMOOR_INSTALLED_DATA, VELMOOR_BUNDLED_DATA);
    if (!data_dir.empty() && chdir(data_dir.c_str()) != 0) {
        say_error("cannot enter the data directory " + data_dir, true);
        return 2;
    }
    // The check reads the data tree headless and ends; it writes nothing.
    if (options.check) {
        plat::init_options init;
        init.backend = plat::backend_kind::headless;
        if (!plat::init(init)) {
            say_error(plat::last_error(), false);
            return 1;
        }
        const int code = run_check(options.json);
        plat::shutdown();
        return code;
    }
    // A restarted game starts in the data directory, so it gets the absolute paths.
    std::vector<std::string> restart = restart_arguments(argc, argv, options);
    std::vector<char*> restart_argv;
    for (std::string& a : restart) restart_argv.push_back(a.data());
    plat::set_program_arguments(static_cast<int>(restart_argv.size()), restart_argv.data());
    plat::init_options init;
    init.backend = options.headless ? plat::backend_kind::headless : plat::backend_kind::sdl;
    init.windowed = options.windowed;
    init.input_script = options.input_script;
    init.input_stream = options.input_stream;
    init.input_stream_folder = start_dir;
    if (!plat::init(init)) {
        // A bad input script is an argument error; a missing display is not.
        const bool scripted = !options.input_script.empty() || !options.input_stream.empty();
        if (!scripted || plat::last_error().find("script") == std::string::npos) {
            say_error(plat::last_error(), false);
            return 1;
        }
        say_error(plat::last_error(), true);
        return 2;
    }
    // Every run keeps a journal: the one asked for, else a temporary one that the error handler
    // keeps beside the engine log when the run ends on an error.
    plat::journal_options recorded = {{"data", plat::current_directory()}, {"version", version_text()}};
    recorded.back().second.pop_back();  // the version without its line end
    if (!options.start_world.empty()) recorded.emplace_back("world", options.start_world);
    if (options.frames >= 0) recorded.emplace_back("frames", std::to_string(options.frames));
    if (!options.replay_path.empty()) {
        if (!plat::start_replay(options.replay_path)) {
            say_error(plat::last_error(), true);
            return 2;
        }
    } else if (!options.record_path.empty()) {
        if (!plat::start_recording(options.record_path, recorded, false)) {
            say_error(plat::last_error(), true);
            return 2;
        }
    } else {
        const std::string journals = plat::state_directory() + "velmoor/journals/";
        if (plat::create_directories(journals)) {
            plat::remove_abandoned_journals(journals);
            plat::start_recording(journals + "running-" + std::to_string(::getpid()) + ".journal", recorded, true);
        }
    }
    plat::keep_presented_frames(!options.screenshot_path.empty());
    g.options.frames = options.frames;
    g.options.dump_path = options.dump_path;
    g.options.screenshot_path = options.screenshot_path;
    g.options.start_world = options.start_world;
    g.options.watch = options.watch ? 1 : 0;
    run_engine();
}
