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
    std::string dump_path;
    std::string screenshot_path;
    std::string start_world;
    std::string listing;         // --list NAME: print that engine table and end (empty: run)
};

// Parses argv; false with a reason in error on a bad argument.
bool parse_command_line(int argc, const char* const* argv, command_line& out, std::string& error);
const char* usage_text();
// The arguments of a restarted run: argv with the values of the path options replaced by those in
// options (made absolute by the caller), since the new process starts in the data directory.
std::vector<std::string> restart_arguments(int argc, const char* const* argv, const command_line& options);

}  // namespace velmoor
