// Reading the first lines of a text file through one small buffer, whatever the file's size and
// however long its lines: for files of which only what is shown matters (NPC texts).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/platform_internal.h"

namespace plat {

namespace {

constexpr size_t chunk_bytes = 64 * 1024;

}  // namespace

bool line_stream::open(const std::string& path) {
    close();
    const int fd = ::open(native_path(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is often expected (a text without a translation): the caller decides.
        const int error = errno;
        const std::string message = "file " + path + " cannot be opened: " + std::strerror(error);
        if (error == ENOENT) detail::remember_error(message);
        else detail::fail(message);
        return false;
    }
    fd_ = fd;
    path_ = path;
    buffer_.reset(new char[chunk_bytes]);
    return true;
}

bool line_stream::fill() {
    if (fd_ < 0 || at_end_) return false;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.get(), chunk_bytes);
        if (n > 0) {
            start_ = 0;
            end_ = static_cast<size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) detail::fail("file " + path_ + " cannot be read: " + std::strerror(errno));
        at_end_ = true;
        return false;
    }
}

bool line_stream::next_line(std::string& line, size_t longest) {
    line.clear();
    bool any = false;  // a byte of this line or its end was read
    for (;;) {
        if (start_ == end_ && !fill()) return any;
        const char* from = buffer_.get() + start_;
        const size_t available = end_ - start_;
        if (after_cr_) {
            // An LF right after a CR, perhaps in the next chunk, ends the same line.
            after_cr_ = false;
            if (*from == '\n') {
                ++start_;
                continue;
            }
        }
        size_t n = 0;
        while (n < available && from[n] != '\n' && from[n] != '\r') ++n;
        if (line.size() < longest) line.append(from, std::min(n, longest - line.size()));
        any = true;
        start_ += n;
        if (n == available) continue;  // the line goes on in the next chunk
        after_cr_ = buffer_[start_] == '\r';
        ++start_;
        return true;
    }
}

void line_stream::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buffer_.reset();
    start_ = end_ = 0;
    at_end_ = false;
    after_cr_ = false;
}

}  // namespace plat
