// The command line: options for authors and tests; without arguments the game just runs.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace velmoor {

struct command_line {
    std::string data_dir;        // working directory whose data/ini/ini.ini is read
    bool headless = false;
    bool windowed = false;
    long long frames = -1;       // passes before the program ends (-1 = never)
    std::string input_script;
    std::string input_stream;    // --input-stream FILE: script lines read as the run goes ("-": standard input)
    std::string dump_path;
    std::string screenshot_path;
    std::string start_world;
    std::string listing;         // --list NAME: print that engine table and end (empty: run)
    bool help = false;           // --help, -h: print the help and end
    bool version = false;        // --version: print the version and end
    bool controls = false;       // --controls: print the bindings in effect and end
    bool check = false;          // --check: report the data tree's problems and end
    bool json = false;           // --json: the check's report as JSON lines
    bool watch = false;          // --watch: reload the world when one of its files changes
    std::string record_path;     // --record FILE: write this run's journal there
    std::string replay_path;     // --replay FILE: run that journal instead of the devices and clock
    std::string to_script_path;  // --to-script FILE: with --replay, write the journal as an input script and end
};

// Parses argv; false with a reason in error on a bad argument.
bool parse_command_line(int argc, const char* const* argv, command_line& out, std::string& error);
// The one-line usage, every option in brackets.
const char* usage_text();
// What --help prints: the usage, a line about the program, one line per option.
std::string help_text();
// What --version prints: "velmoor X.Y.Z" and a line end.
std::string version_text();
// The data tree a run without --data plays when the current folder holds none: the installed demo
// game at installed_relative from the program's folder when that holds data/ini/ini.ini, else the
// source tree's (bundled).
std::string default_data_tree(const std::string& program_dir, const std::string& installed_relative,
                              const std::string& bundled);
// The arguments of a restarted run: argv with the values of the path options replaced by those in
// options (made absolute by the caller), since the new process starts in the data directory.
std::vector<std::string> restart_arguments(int argc, const char* const* argv, const command_line& options);

}  // namespace velmoor
