// Parsing of the command-line options.
#include "core/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#ifndef VELMOOR_VERSION
// Used only when the build does not define the macro itself. version_text appends it to a
// std::string, so a definition from the build has to be a string literal too.
#define VELMOOR_VERSION "0.0.0"
#endif

namespace velmoor {

namespace {

// One option of the command line as --help and the usage line show it. The parser takes no option
// that is missing here.
struct option_help {
    const char* name;   // "--data"; "-h, --help" for an option with a short form
    const char* value;  // what follows it ("DIR"), "" for none
    const char* text;   // one line of --help
};

// The order here is the order of the usage line and of the help. A new option needs two changes: a
// row in this table, without which listed_option turns it away, and a branch in
// parse_command_line, without which it ends in the last else there as an unknown argument.
constexpr option_help options_help[] = {
    {"--data", "DIR", "play the data tree in DIR (DIR/data/ini/ini.ini); default: the current folder when it holds "
                      "one, else the installed demo game"},
    {"--windowed", "", "a normal window instead of the borderless full-screen one (F11 switches while playing)"},
    {"--world", "NAME", "start in the world NAME instead of the title (intro.worldmap)"},
    {"--headless", "", "no window or devices: an off-screen frame, a virtual clock, scripted input only"},
    {"--frames", "N", "end after N main-loop passes with exit code 0 (0: right after start-up)"},
    {"--input", "FILE", "scripted keyboard, controller and window input, one event a line (see the README)"},
    {"--input-stream", "FILE", "the same read as the run goes, from a pipe (- for standard input), in pass order"},
    {"--dump", "FILE", "at the end, write the engine state as JSON"},
    {"--screenshot", "FILE", "at the end, write the last frame shown as PNG at the internal size"},
    {"--check", "", "report the problems of the data tree's files and end (exit code 1 when there are errors)"},
    {"--json", "", "with --check: one JSON object a problem"},
    {"--watch", "", "reload the world when its file, or a definition or picture it uses, changes (for editing)"},
    {"--record", "FILE", "write a journal of this run (clock, input, window, answers) to FILE as it goes"},
    {"--replay", "FILE", "replay a journal: headless unless --windowed; --dump and --screenshot may be added"},
    {"--to-script", "FILE", "with --replay: write the journal as an input script to FILE and end"},
    {"--list", "NAME", "print an engine table and end: keys, ai-kinds, links or world-changes"},
    {"--list-keys", "", "the same as --list keys"},
    {"--list-links", "", "the same as --list links"},
    {"--controls", "", "print the keys and pad buttons in effect, as a controls file, and end"},
    {"-h, --help", "", "print this help and end"},
    {"--version", "", "print the version and end"},
};

// Whether arg is an option of the table (its long or short form).
bool listed_option(std::string_view arg) {
    for (const option_help& o : options_help) {
        const std::string_view names = o.name;
        // Only a name with a short form holds ", ". For "-h, --help" the comma is at 2, so the two
        // halves compared are "-h" and, from position 4, "--help".
        const size_t comma = names.find(", ");
        if (arg == names || (comma != std::string_view::npos &&
                             (arg == names.substr(0, comma) || arg == names.substr(comma + 2))))
            return true;
    }
    return false;
}

}  // namespace

// The text is built on the first call and kept in a static, so the returned pointer stays valid
// for the rest of the run and the caller must not free it.
const char* usage_text() {
    static const std::string usage = [] {
        std::string line = "usage: velmoor";
        for (const option_help& o : options_help) {
            const std::string_view name = o.name;
            // Only the long form is shown: the last space in "-h, --help" is at 3, which leaves
            // "--help". A name without a space gives npos, and npos + 1 wraps to 0, which keeps
            // the whole name.
            line += " [" + std::string(name.substr(name.rfind(' ') + 1));
            if (*o.value) line += std::string(" ") + o.value;
            line += "]";
        }
        return line;
    }();
    return usage.c_str();
}

std::string help_text() {
    std::string out = std::string(usage_text()) +
                      "\nPlays the data-driven action role-playing game in a data tree (the demo game by default).\n\n";
    for (const option_help& o : options_help) {
        std::string left = std::string("  ") + o.name + (*o.value ? std::string(" ") + o.value : "");
        // Pads the left column so that the texts start at column 22, with at least two spaces
        // before them. "  --data DIR" has 12 characters and is filled up to 22; "  --input-stream
        // FILE" has 21, so its text starts at 23 instead of being cut or run together.
        left.resize(std::max<size_t>(left.size() + 2, 22), ' ');
        out += left + o.text + "\n";
    }
    out += "\nKeys, the controls file and where saves, logs and screenshots go: the velmoor(6) manual page.\n";
    return out;
}

std::string version_text() { return std::string("velmoor ") + VELMOOR_VERSION + "\n"; }

std::string default_data_tree(const std::string& program_dir, const std::string& installed_relative,
                              const std::string& bundled) {
    // An empty program_dir means the program's folder is not known, and the installed game is then
    // not looked for.
    if (!program_dir.empty()) {
        // The two parts are joined as they are, so the separator between them has to come with one
        // of them.
        const std::string installed = program_dir + installed_relative;
        if (plat::file_exists(installed + "/data/ini/ini.ini")) return installed;
    }
    // Returned without a test whether it holds a data tree.
    return bundled;
}

// Walks argv as parse_command_line does, but copies what it finds. It expects options to come from
// a successful parse of the same argv: with "--data demo" and a data_dir made absolute, the result
// holds "--data" followed by the absolute path, and everything else unchanged.
std::vector<std::string> restart_arguments(int argc, const char* const* argv, const command_line& options) {
    std::vector<std::string> out;
    // Starts at 0 because the new process needs the program name as well.
    for (int i = 0; i < argc; ++i) {
        std::string_view arg = argv[i];
        out.emplace_back(arg);
        // Stays null for options whose value needs no new path, such as --world or --frames; their
        // value is then copied as an ordinary argument on the next turn. The same happens to the
        // "-" of --input-stream, which stands for standard input and must not become a path.
        const std::string* value = nullptr;
        if (arg == "--data") value = &options.data_dir;
        else if (arg == "--input") value = &options.input_script;
        else if (arg == "--input-stream" && options.input_stream != "-") value = &options.input_stream;
        else if (arg == "--dump") value = &options.dump_path;
        else if (arg == "--screenshot") value = &options.screenshot_path;
        else if (arg == "--record") value = &options.record_path;
        else if (arg == "--replay") value = &options.replay_path;
        if (value && i + 1 < argc) {
            out.push_back(*value);
            // Steps over the old value, which would otherwise be copied after the new one.
            ++i;
        }
    }
    return out;
}

// Fills out as it goes, so after a failure it holds the options read up to the bad one. An option
// given twice keeps its last value. The caller has to pass an empty error, since the replay check
// at the end takes any text in it as a conflict.
bool parse_command_line(int argc, const char* const* argv, command_line& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string& target) {
            // An empty value is refused like a missing one, because an empty string in
            // command_line means that the option was not given; the checks after the loop rely on
            // that.
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            // Moves the loop's own index, captured by reference, so that the value is not read as
            // the next option.
            target = argv[++i];
            return true;
        };
        if (!listed_option(arg)) {
            error = "unknown argument " + std::string(arg);
            return false;
        }
        if (arg == "--help" || arg == "-h") out.help = true;
        else if (arg == "--version") out.version = true;
        else if (arg == "--controls") out.controls = true;
        else if (arg == "--headless") out.headless = true;
        else if (arg == "--windowed") out.windowed = true;
        else if (arg == "--check") out.check = true;
        else if (arg == "--json") out.json = true;
        else if (arg == "--watch") out.watch = true;
        else if (arg == "--list-keys") out.listing = "keys";
        else if (arg == "--list-links") out.listing = "links";
        else if (arg == "--list") { if (!value(out.listing)) return false; }
        else if (arg == "--data") { if (!value(out.data_dir)) return false; }
        else if (arg == "--input") { if (!value(out.input_script)) return false; }
        else if (arg == "--input-stream") { if (!value(out.input_stream)) return false; }
        else if (arg == "--dump") { if (!value(out.dump_path)) return false; }
        else if (arg == "--screenshot") { if (!value(out.screenshot_path)) return false; }
        else if (arg == "--world") { if (!value(out.start_world)) return false; }
        else if (arg == "--record") { if (!value(out.record_path)) return false; }
        else if (arg == "--replay") { if (!value(out.replay_path)) return false; }
        else if (arg == "--to-script") { if (!value(out.to_script_path)) return false; }
        else if (arg == "--frames") {
            std::string text;
            if (!value(text)) return false;
            char* end = nullptr;
            // strtoll sets errno on overflow but does not clear it on success, so an older error
            // would make a good number look bad.
            errno = 0;
            long long n = std::strtoll(text.c_str(), &end, 10);
            // The end pointer catches trailing characters, as in "12x". Negative numbers are
            // refused because -1 is the field's own mark for a run without an end.
            if (errno != 0 || *end != '\0' || n < 0) {
                error = "--frames needs a whole number of 0 or more";
                return false;
            }
            out.frames = n;
        } else {
            // Reached by text that the table lists but no branch above handles, such as the
            // literal "-h, --help".
            error = "unknown argument " + std::string(arg);
            return false;
        }
    }
    if (!out.input_script.empty() && !out.input_stream.empty()) {
        error = "--input and --input-stream cannot be combined";
        return false;
    }
    // A replay takes its run from the journal: what would change that run is refused.
    if (!out.replay_path.empty()) {
        // The chain reports the first conflict only, in this order.
        if (!out.input_script.empty()) error = "--replay takes its input from the journal, not from --input";
        else if (!out.input_stream.empty()) error = "--replay takes its input from the journal, not from --input-stream";
        else if (!out.record_path.empty()) error = "--replay and --record cannot be combined";
        else if (!out.start_world.empty()) error = "--replay starts in the journal's world, not --world";
        else if (out.headless && out.windowed) error = "--replay plays headless or --windowed, not both";
        if (!error.empty()) return false;
    }
    return true;
}

}  // namespace velmoor
