// Parsing of the command-line options.
#include "core/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace velmoor {

const char* usage_text() {
    return "usage: velmoor [--data DIR] [--headless] [--frames N] [--input FILE] [--dump FILE] "
           "[--screenshot FILE] [--windowed] [--world NAME] [--list keys|ai-kinds|links|world-changes] [--list-keys] "
           "[--list-links]";
}

std::vector<std::string> restart_arguments(int argc, const char* const* argv, const command_line& options) {
    std::vector<std::string> out;
    for (int i = 0; i < argc; ++i) {
        std::string_view arg = argv[i];
        out.emplace_back(arg);
        const std::string* value = nullptr;
        if (arg == "--data") value = &options.data_dir;
        else if (arg == "--input") value = &options.input_script;
        else if (arg == "--dump") value = &options.dump_path;
        else if (arg == "--screenshot") value = &options.screenshot_path;
        if (value && i + 1 < argc) {
            out.push_back(*value);
            ++i;
        }
    }
    return out;
}

bool parse_command_line(int argc, const char* const* argv, command_line& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string& target) {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            target = argv[++i];
            return true;
        };
        if (arg == "--headless") out.headless = true;
        else if (arg == "--windowed") out.windowed = true;
        else if (arg == "--list-keys") out.listing = "keys";
        else if (arg == "--list-links") out.listing = "links";
        else if (arg == "--list") { if (!value(out.listing)) return false; }
        else if (arg == "--data") { if (!value(out.data_dir)) return false; }
        else if (arg == "--input") { if (!value(out.input_script)) return false; }
        else if (arg == "--dump") { if (!value(out.dump_path)) return false; }
        else if (arg == "--screenshot") { if (!value(out.screenshot_path)) return false; }
        else if (arg == "--world") { if (!value(out.start_world)) return false; }
        else if (arg == "--frames") {
            std::string text;
            if (!value(text)) return false;
            char* end = nullptr;
            errno = 0;
            long long n = std::strtoll(text.c_str(), &end, 10);
            if (errno != 0 || *end != '\0' || n < 0) {
                error = "--frames needs a whole number of 0 or more";
                return false;
            }
            out.frames = n;
        } else {
            error = "unknown argument " + std::string(arg);
            return false;
        }
    }
    return true;
}

}  // namespace velmoor
