// Text files, paths and directories: line-by-line reading with any line end, CR LF writing with
// atomic replacement, directory listing with '*' and '?' patterns, and what sets of files that
// change together need: durable writes, renames, folder flushes and the folder lock.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/journal_internal.h"
#include "platform/platform.h"

namespace plat {

namespace detail {
void fail(const std::string& message);
void remember_error(const std::string& message);
}

namespace {

std::string errno_text() {
    return std::strerror(errno);
}

// The latest failure of a file operation, for last_file_failure.
file_failure latest_failure;

// Keeps what an error number means for the player; returns false for the caller's convenience.
bool note_failure(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: latest_failure.problem = file_problem::disk_full; break;
    case EROFS: latest_failure.problem = file_problem::read_only; break;
    case EACCES:
    case EPERM: latest_failure.problem = file_problem::no_permission; break;
    case ENOENT:
    case ENOTDIR: latest_failure.problem = file_problem::missing; break;
    default: latest_failure.problem = file_problem::other; break;
    }
    latest_failure.reason = std::strerror(error);
    return false;
}

// '*' matches any run of characters, '?' exactly one; everything else matches itself.
bool name_matches(const std::string& name, const std::string& pattern) {
    size_t n = 0, p = 0;
    size_t star = std::string::npos, star_n = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            star_n = n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++star_n;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::string with_trailing_slash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

// ----- line_reader -----

namespace {

// Files from this size on are mapped instead of read.
constexpr off_t map_from_bytes = off_t(1) << 20;

}  // namespace

bool line_reader::open(const std::string& path) {
    close();
    path_ = path;
    note_named_file(native_path(path));
    FILE* f = std::fopen(native_path(path).c_str(), "rb");
    if (!f) {
        // A missing file is often expected (no save yet); the caller decides whether to complain.
        const int error = errno;
        const std::string message = "file " + path + " cannot be opened: " + errno_text();
        if (error == ENOENT) detail::remember_error(message);
        else detail::fail(message);
        return false;
    }
    // A large file (a world of a million objects is over 100 MB) is mapped rather than copied:
    // copying it costs a pass over memory plus a page fault for every page of the copy. The
    // engine replaces files by renaming new ones over them, so a mapped file never shrinks under
    // the reader.
    struct stat info {};
    const bool regular = fstat(fileno(f), &info) == 0 && S_ISREG(info.st_mode);
    if (regular && info.st_size >= map_from_bytes) {
        const size_t size = static_cast<size_t>(info.st_size);
        void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fileno(f), 0);
        if (mapped != MAP_FAILED) {
            madvise(mapped, size, MADV_SEQUENTIAL);
            std::fclose(f);
            text_ = static_cast<const char*>(mapped);
            mapped_ = size_ = size;
            open_ = true;
            return true;
        }
    }
    // Otherwise read at its size in one go; the size is only a first guess (the file may grow
    // meanwhile, or not be a regular file), so reading goes on until the end.
    size_t capacity = regular && info.st_size > 0 ? static_cast<size_t>(info.st_size) + 1 : 65536;
    buffer_.reset(new char[capacity]);
    size_ = 0;
    for (;;) {
        size_ += std::fread(buffer_.get() + size_, 1, capacity - size_, f);
        if (size_ < capacity) break;
        std::unique_ptr<char[]> larger(new char[capacity * 2]);
        std::memcpy(larger.get(), buffer_.get(), size_);
        buffer_ = std::move(larger);
        capacity *= 2;
    }
    text_ = buffer_.get();
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        detail::fail("file " + path + " cannot be read");
        close();
        return false;
    }
    open_ = true;
    return true;
}

namespace {

// Whether any of the eight bytes of word is a line end (LF or CR), bit 7 of each byte that is.
uint64_t line_ends_in(uint64_t word) {
    constexpr uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    const uint64_t lf = word ^ (ones * '\n'), cr = word ^ (ones * '\r');
    return ((lf - ones) & ~lf & highs) | ((cr - ones) & ~cr & highs);
}

}  // namespace

std::string_view line_reader::next_line() {
    for (;;) {
        if (pos_ >= size_ && !more_) return {};
        // Eight bytes at a time, then byte by byte: worlds of a million objects have over ten
        // million lines.
        const char* const text = text_;
        size_t end = pos_;
        for (; end + 8 <= size_; end += 8) {
            uint64_t word;
            std::memcpy(&word, text + end, 8);
            if (line_ends_in(word) != 0) break;
        }
        while (end < size_ && text[end] != '\n' && text[end] != '\r') ++end;
        // A line that runs to the end of a block, or a CR there whose LF may follow in the next
        // one, is read on in the next block.
        const bool whole = end < size_ ? !(more_ && text[end] == '\r' && end + 1 == size_) : !more_;
        if (!whole) {
            if (!refill()) more_ = false;
            continue;
        }
        const std::string_view line(text + pos_, end - pos_);
        ++line_;
        pos_ = end + 1;
        if (end < size_ && text[end] == '\r' && pos_ < size_ && text[pos_] == '\n') ++pos_;
        return line;
    }
}

void line_reader::drop_unended_last_line() {
    while (size_ > pos_ && text_[size_ - 1] != '\n' && text_[size_ - 1] != '\r') --size_;
}

namespace {

// Blocks of a file read in blocks (line_reader::block_bytes) alternate, so that the line handed
// out last stays where it is while the next block is read.
constexpr size_t block_bytes = line_reader::block_bytes;
// Readable bytes past a block's text: a line-end sentinel and room for eight-byte loads.
constexpr size_t block_slack = 64;

}  // namespace

bool line_reader::open_in_blocks(const std::string& path) {
    close();
    path_ = path;
    note_named_file(native_path(path));
    const int fd = ::open(native_path(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        const std::string message = "file " + path + " cannot be opened: " + errno_text();
        if (error == ENOENT) detail::remember_error(message);
        else detail::fail(message);
        return false;
    }
    fd_ = fd;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        left_ = static_cast<uint64_t>(info.st_size);
        more_ = left_ > 0;
        open_ = true;
        return true;
    }
    // A pipe or device has no size to go by: it is read to its end, a block at a time, each block
    // kept after the ones before, and then handed out as one.
    for (;;) {
        left_ = block_bytes;
        more_ = true;
        pos_ = 0;
        if (!refill()) break;
    }
    pos_ = 0;
    ::close(fd_);
    fd_ = -1;
    left_ = 0;
    more_ = false;
    open_ = true;
    return true;
}

bool line_reader::refill() {
    if (fd_ < 0 || !more_) return false;
    // The unread rest goes to the front of the other block, the next block of the file after it.
    // When nothing of this block has been handed out yet (a line longer than a block), the line
    // handed out last lies in the other block: this one grows instead.
    const size_t keep = size_ > pos_ ? size_ - pos_ : 0;
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(left_, block_bytes));
    const size_t needed = keep + wanted + block_slack;
    const size_t bytes = std::max(needed, block_bytes + block_slack);
    char* into = nullptr;
    if (pos_ == 0) {
        // The rest already lies at the front of this block.
        if (buffer_bytes_ < needed) {
            std::unique_ptr<char[]> larger(new char[bytes]);
            if (keep > 0) std::memcpy(larger.get(), text_, keep);
            buffer_ = std::move(larger);
            buffer_bytes_ = bytes;
        }
        into = buffer_.get();
    } else {
        if (spare_bytes_ < needed) {
            spare_.reset(new char[bytes]);
            spare_bytes_ = bytes;
        }
        into = spare_.get();
        if (keep > 0) std::memcpy(into, text_ + pos_, keep);
    }
    size_t got = 0;
    while (got < wanted) {
        const ssize_t n = ::read(fd_, into + keep + got, wanted - got);
        if (n > 0) {
            got += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) detail::fail("file " + path_ + " cannot be read: " + errno_text());
        break;  // shorter than it was at open: read what there is
    }
    left_ = got < wanted ? 0 : left_ - got;
    more_ = left_ > 0;
    if (into != buffer_.get()) {
        std::swap(buffer_, spare_);
        std::swap(buffer_bytes_, spare_bytes_);
    }
    text_ = buffer_.get();
    size_ = keep + got;
    pos_ = 0;
    std::memset(buffer_.get() + size_, '\n', block_slack);
    return got > 0;
}

std::string_view line_reader::held_lines() {
    for (;;) {
        if (!more_) return pos_ < size_ ? std::string_view(text_ + pos_, size_ - pos_) : std::string_view();
        // Up to the last line end whose line is whole: a CR at the very end may still have its LF
        // in the next block.
        size_t end = size_;
        while (end > pos_) {
            const char c = text_[end - 1];
            if (c == '\n' || (c == '\r' && end < size_)) break;
            --end;
        }
        if (end > pos_) return std::string_view(text_ + pos_, end - pos_);
        if (!refill()) more_ = false;
    }
}

void line_reader::close() {
    if (mapped_ != 0) munmap(const_cast<char*>(text_), mapped_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buffer_.reset();
    spare_.reset();
    buffer_bytes_ = spare_bytes_ = 0;
    text_ = nullptr;
    mapped_ = 0;
    size_ = 0;
    pos_ = 0;
    line_ = 0;
    left_ = 0;
    more_ = false;
    open_ = false;
}

// ----- line_writer -----

line_writer::~line_writer() {
    close();
}

namespace {

// Marks the temporary file of a replacing write; the writer's process id follows.
constexpr const char* temporary_infix = ".tmp-";

std::string folder_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

// A rename is only durable once the folder that holds the new name is on the disk.
bool sync_folder(const std::string& folder) {
    const int fd = ::open(native_path(folder.empty() ? "." : folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return note_failure(errno);
    const bool ok = ::fsync(fd) == 0 || note_failure(errno);
    ::close(fd);
    return ok;
}

bool line_writer::create(const std::string& path) {
    close();
    written_ = flushing_ = 0;
    target_ = native_path(path);
    temp_ = target_ + temporary_infix + std::to_string(getpid());
    file_ = std::fopen(temp_.c_str(), "wb");
    if (!file_) {
        note_failure(errno);
        detail::fail("file " + path + " cannot be created: " + errno_text());
        target_.clear();
        temp_.clear();
        return false;
    }
    return true;
}

namespace {

// Cuts off a last line that has no line end: what an append left when the machine stopped in the
// middle of it. Without this the next append would glue its line onto the fragment.
void drop_torn_tail(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return;
    off_t end = info.st_size;
    char block[4096];
    while (end > 0) {
        const off_t start = end > static_cast<off_t>(sizeof block) ? end - static_cast<off_t>(sizeof block) : 0;
        const ssize_t got = ::pread(fd, block, static_cast<size_t>(end - start), start);
        if (got != end - start) return;  // unreadable: leave the file as it is
        for (ssize_t k = got; k > 0; --k) {
            if (block[k - 1] == '\n' || block[k - 1] == '\r') {
                if (start + k != info.st_size && ::ftruncate(fd, start + k) != 0) return;
                return;
            }
        }
        end = start;
    }
    if (info.st_size > 0 && ::ftruncate(fd, 0) != 0) return;
}

}  // namespace

bool line_writer::append(const std::string& path) {
    close();
    written_ = flushing_ = 0;
    target_ = native_path(path);
    const int fd = ::open(target_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        drop_torn_tail(fd);
        file_ = ::fdopen(fd, "ab");
        if (!file_) ::close(fd);
    }
    if (!file_) {
        note_failure(errno);
        detail::fail("file " + path + " cannot be opened for appending: " + errno_text());
        target_.clear();
        return false;
    }
    return true;
}

void line_writer::write_line(const std::string& line) {
    write_text(line);
    write_text("\r\n");
}

void line_writer::write_text(const std::string& text) {
    if (!file_ || text.empty()) return;
    FILE* f = static_cast<FILE*>(file_);
    std::fwrite(text.data(), 1, text.size(), f);
    written_ += text.size();
    // A large file (a world snapshot of a hundred megabytes) goes to the disk while the rest of it
    // is being made, every 8 MiB, instead of all at once in close's flush.
    constexpr uint64_t ahead_bytes = uint64_t(8) << 20;
    if (written_ - flushing_ >= ahead_bytes && std::fflush(f) == 0) {
        sync_file_range(fileno(f), static_cast<off_t>(flushing_), static_cast<off_t>(written_ - flushing_), SYNC_FILE_RANGE_WRITE);
        flushing_ = written_;
    }
}

bool line_writer::close() {
    if (!file_) return true;
    FILE* f = static_cast<FILE*>(file_);
    file_ = nullptr;
    // The data reaches the disk before the rename makes it the file: otherwise a power cut soon
    // after could leave the new name on an empty or partial file.
    bool ok = std::fflush(f) == 0 && std::ferror(f) == 0;
    ok = ::fsync(fileno(f)) == 0 && ok;
    int error = ok ? 0 : errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!temp_.empty()) {
        if (ok && std::rename(temp_.c_str(), target_.c_str()) != 0) {
            ok = false;
            error = errno;
        }
        if (ok) sync_folder(folder_of(target_));
        else std::remove(temp_.c_str());
    }
    if (!ok) {
        note_failure(error);
        detail::fail("file " + target_ + " cannot be written: " + std::strerror(error));
    }
    target_.clear();
    temp_.clear();
    return ok;
}

// ----- paths and directories -----

std::string native_path(const std::string& path) {
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

bool file_exists(const std::string& path) {
    struct stat st;
    return ::stat(native_path(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool directory_exists(const std::string& path) {
    struct stat st;
    return ::stat(native_path(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// Names in dir that match pattern and whose kind the test accepts, sorted.
std::vector<std::string> list_matching(const std::string& dir, const std::string& pattern,
                                       bool (*accept)(mode_t)) {
    std::vector<std::string> names;
    const std::string folder = with_trailing_slash(native_path(dir.empty() ? "." : dir));
    DIR* d = ::opendir(folder.c_str());
    if (!d) {
        detail::fail("folder " + dir + " cannot be listed: " + errno_text());
        return names;
    }
    while (const dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (!name_matches(name, pattern)) continue;
        struct stat st;
        if (name == "." || name == "..") continue;
        if (::stat((folder + name).c_str(), &st) == 0 && accept(st.st_mode)) names.push_back(name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<std::string> list_directory(const std::string& dir, const std::string& pattern) {
    return list_matching(dir, pattern, [](mode_t mode) { return S_ISREG(mode); });
}

std::vector<std::string> list_folders(const std::string& dir, const std::string& pattern) {
    return list_matching(dir, pattern, [](mode_t mode) { return S_ISDIR(mode); });
}

bool create_directory(const std::string& path) {
    if (::mkdir(native_path(path).c_str(), 0755) == 0) return true;
    const int error = errno;
    const std::string message = "folder " + path + " cannot be created: " + errno_text();
    if (error == EEXIST) detail::remember_error(message);
    else detail::fail(message);
    return false;
}

bool delete_file(const std::string& path) {
    if (::unlink(native_path(path).c_str()) == 0) return true;
    const int error = errno;
    const std::string message = "file " + path + " cannot be deleted: " + errno_text();
    if (error == ENOENT) {
        detail::remember_error(message);
    } else {
        note_failure(error);
        detail::fail(message);
    }
    return false;
}

bool directory_writable(const std::string& path) {
    const std::string folder = native_path(path.empty() ? "." : path);
    if (!directory_exists(folder)) return note_failure(ENOENT);
    return ::access(folder.c_str(), W_OK | X_OK) == 0 || note_failure(errno);
}

int remove_abandoned_temporaries(const std::string& dir) {
    int removed = 0;
    const std::string folder = with_trailing_slash(native_path(dir.empty() ? "." : dir));
    if (!directory_exists(folder)) return 0;
    for (const std::string& name : list_directory(folder, std::string("*") + temporary_infix + "*")) {
        const std::string pid_text = name.substr(name.rfind(temporary_infix) + std::strlen(temporary_infix));
        if (pid_text.empty() || pid_text.size() > 9 ||
            pid_text.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::atol(pid_text.c_str()));
        // Only a writer that no longer runs has abandoned its file.
        if (pid == getpid() || pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        if (::unlink((folder + name).c_str()) == 0) ++removed;
    }
    return removed;
}

std::string current_directory() {
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return "./";
        buffer.resize(buffer.size() * 2);
    }
    return with_trailing_slash(buffer.data());
}

std::string profile_directory() {
    // A replay keeps its saves in a folder of its own, filled from the journal.
    if (!detail::journal_home().empty()) return detail::journal_home() + "data/";
    // XDG asks to ignore relative values of XDG_DATA_HOME.
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && data_home[0] == '/') return with_trailing_slash(data_home);
    const char* home = std::getenv("HOME");
    if (home && home[0]) return with_trailing_slash(home) + ".local/share/";
    return "./";
}

// ----- sets of files that change together -----

file_failure last_file_failure() { return latest_failure; }

bool write_file_durably(const std::string& path, std::string_view text) {
    const std::string native = native_path(path);
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        note_failure(errno);
        detail::fail("file " + path + " cannot be created: " + errno_text());
        return false;
    }
    int error = 0;
    for (size_t done = 0; done < text.size() && error == 0;) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0) done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR) error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return true;
    note_failure(error);
    detail::fail("file " + path + " cannot be written: " + std::strerror(error));
    ::unlink(native.c_str());
    return false;
}

bool rename_file(const std::string& from, const std::string& to) {
    if (std::rename(native_path(from).c_str(), native_path(to).c_str()) == 0) return true;
    note_failure(errno);
    detail::fail("file " + from + " cannot be renamed to " + to + ": " + errno_text());
    return false;
}

namespace {

// The one lock this process holds.
struct held_lock {
    std::string path;  // as given to lock_file
    int fd = -1;       // open on the lock file while held
};
held_lock folder_lock;

}  // namespace

lock_state lock_file(const std::string& path) {
    if (folder_lock.fd >= 0 && folder_lock.path == path) return lock_state::held;
    unlock_file();
    const int fd = ::open(native_path(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        note_failure(errno);
        detail::fail("lock file " + path + " cannot be opened: " + errno_text());
        return lock_state::unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        folder_lock = {path, fd};
        return lock_state::held;
    }
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return lock_state::held_by_other;
    // A file system without locks: the game goes on unguarded.
    note_failure(error);
    detail::fail("lock file " + path + " cannot be locked: " + std::strerror(error));
    return lock_state::unavailable;
}

void unlock_file() {
    if (folder_lock.fd < 0) return;
    ::close(folder_lock.fd);  // closing the only descriptor drops the lock
    folder_lock = {};
}

}  // namespace plat
