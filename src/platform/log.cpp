// Log lines on stderr: one format and one place for every line the engine prints for a person.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace plat {

std::string_view log_level_name(log_level level) {
    switch (level) {
    case log_level::error: return "error";
    case log_level::warning: return "warning";
    case log_level::note: return "note";
    }
    return "note";
}

void log_raw(std::string_view line) {
    // One write per line, so that lines of two threads or processes never interleave mid-line.
    std::string out(line);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}

namespace {
warning_catcher catcher = nullptr;             // who takes the platform's warnings now (nullptr: stderr)
std::vector<std::string>* named_files = nullptr;  // where loaded and opened paths are noted (nullptr: nowhere)
}  // namespace

void note_named_files(std::vector<std::string>* list) { named_files = list; }

void note_named_file(const std::string& path) {
    if (named_files) named_files->push_back(path);
}

warning_catcher catch_warnings(warning_catcher next) {
    const warning_catcher before = catcher;
    catcher = next;
    return before;
}

namespace detail {
// The platform's own warnings: to the catcher when one is set, else printed with the tag "platform".
void warn(const std::string& message) {
    if (catcher) catcher(message);
    else log_line(log_level::warning, "platform", message);
}
}  // namespace detail

void log_line(log_level level, std::string_view tag, std::string_view text) {
    std::string line = "velmoor: ";
    line.append(log_level_name(level)).append(": ");
    if (!tag.empty()) line.append(tag).append(": ");
    line.append(text);
    log_raw(line);
}

}  // namespace plat
