// Input scripts read as the run goes, from a pipe or standard input: lines are read only as far as
// the next pass needs them, waiting while the writer has sent nothing more.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/platform_internal.h"

namespace plat::detail {

namespace {

// A line longer than this is refused instead of being gathered without end.
constexpr size_t longest_line = 64 * 1024;
constexpr size_t read_chunk = 64 * 1024;

enum class next_line_result { line, end, interrupted, too_long };

// Stops reading at a bad line; the caller reports it at the pass that needed the line.
void stop_stream(const std::string& message) {
    platform.stream_error = message;
    close_input_stream();
}

// The next whole line without its line end, waiting for it. A last line without a line end
// counts as a line at the end of the stream.
next_line_result next_line(std::string& line) {
    std::string& bytes = platform.stream_bytes;
    size_t searched = 0;
    for (;;) {
        const size_t end = bytes.find('\n', searched);
        if (std::min(end, bytes.size()) > longest_line) return next_line_result::too_long;
        if (end != std::string::npos) {
            line.assign(bytes, 0, end);
            bytes.erase(0, end + 1);
            return next_line_result::line;
        }
        searched = bytes.size();
        if (termination_requested() != 0) return next_line_result::interrupted;
        char chunk[read_chunk];
        const ssize_t n = ::read(platform.stream_fd, chunk, sizeof chunk);
        if (n > 0) {
            bytes.append(chunk, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            // Ctrl+C or kill while waiting: the pass goes on, and the next one ends the run.
            if (termination_requested() != 0) return next_line_result::interrupted;
            continue;
        }
        if (n < 0) warn("input script " + platform.stream_name + " cannot be read further: " + std::strerror(errno));
        if (bytes.empty()) return next_line_result::end;
        line = std::move(bytes);
        bytes.clear();
        return next_line_result::line;
    }
}

// Takes one line of the stream: an event for its pass, an output line to write after its pass.
void take_line(const std::string& text) {
    const int number = ++platform.stream_line;
    script::event e;
    std::string error;
    const script::line_result result = script::parse_line(text, number, e, error);
    if (result == script::line_result::blank) return;
    if (result == script::line_result::bad) {
        stop_stream(error);
        return;
    }
    const std::string where = "input script line " + std::to_string(number) + ": ";
    if (platform.stream_any && e.pass < platform.stream_last_pass) {
        stop_stream(where + "pass " + std::to_string(e.pass) + " comes after a line of pass " +
                    std::to_string(platform.stream_last_pass) + ", but the lines of an input stream come in pass order");
        return;
    }
    if (platform.stream_dump_ended && e.pass <= platform.stream_dump_pass) {
        stop_stream(where + "pass " + std::to_string(e.pass) + " has run: the dump line of pass " +
                    std::to_string(platform.stream_dump_pass) + " (line " + std::to_string(platform.stream_dump_line) +
                    ") ended it, so the lines after it are for later passes");
        return;
    }
    platform.stream_any = true;
    platform.stream_last_pass = e.pass;
    const bool output = e.kind == script::event_kind::screenshot || e.kind == script::event_kind::dump;
    if (!output) {
        platform.script.push_back(std::move(e));
        return;
    }
    if (e.path[0] != '/') e.path = platform.stream_folder + e.path;
    if (e.kind == script::event_kind::screenshot) platform.keep_frames = true;  // its frame is still to come
    if (e.kind == script::event_kind::dump) {
        // A reader waiting for the dump sends nothing more before it has it: the pass runs now.
        platform.stream_dump_ended = true;
        platform.stream_dump_pass = e.pass;
        platform.stream_dump_line = number;
    }
    platform.script_outputs.push_back(std::move(e));
}

}  // namespace

bool open_input_stream(const init_options& options) {
    if (options.input_stream.empty()) return true;
    const std::string& name = options.input_stream;
    platform.stream_name = name;
    if (name == "-") {
        platform.stream_fd = STDIN_FILENO;
        platform.stream_owned = false;
        platform.stream_folder = options.input_stream_folder.empty() ? current_directory() : options.input_stream_folder;
        if (platform.stream_folder.back() != '/') platform.stream_folder += '/';
    } else {
        // A named pipe opens once a writer has it open too.
        const int fd = ::open(native_path(name).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            fail("input script " + name + ": cannot be read: " + std::strerror(errno));
            return false;
        }
        platform.stream_fd = fd;
        platform.stream_owned = true;
        platform.stream_folder = name.substr(0, name.find_last_of('/') + 1);
    }
    struct stat info {};
    if (::fstat(platform.stream_fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        fail("input script " + name + ": cannot be read: it is a folder");
        close_input_stream();
        return false;
    }
    return true;
}

void read_input_stream(uint64_t pass) {
    while (platform.stream_fd >= 0) {
        if (platform.stream_dump_ended && platform.stream_dump_pass >= pass) return;
        if (platform.stream_any && platform.stream_last_pass > pass) return;
        std::string line;
        switch (next_line(line)) {
        case next_line_result::line:
            take_line(line);
            break;
        case next_line_result::end:
            close_input_stream();
            return;
        case next_line_result::interrupted:
            return;
        case next_line_result::too_long:
            stop_stream("input script line " + std::to_string(platform.stream_line + 1) + ": longer than " +
                        std::to_string(longest_line) + " bytes");
            return;
        }
    }
}

void close_input_stream() {
    if (platform.stream_fd >= 0 && platform.stream_owned) ::close(platform.stream_fd);
    platform.stream_fd = -1;
    platform.stream_owned = false;
    platform.stream_bytes.clear();
}

}  // namespace plat::detail
