// Text files, paths and directories: line-by-line reading with any line end, CR LF writing with
// atomic replacement, and directory listing with '*' and '?' patterns.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

bool line_reader::open(const std::string& path) {
    close();
    FILE* f = std::fopen(native_path(path).c_str(), "rb");
    if (!f) {
        // A missing file is often expected (no save yet); the caller decides whether to complain.
        const int error = errno;
        const std::string message = "file " + path + " cannot be opened: " + errno_text();
        if (error == ENOENT) detail::remember_error(message);
        else detail::fail(message);
        return false;
    }
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) data_.append(buffer, got);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        detail::fail("file " + path + " cannot be read");
        data_.clear();
        return false;
    }
    open_ = true;
    return true;
}

std::string line_reader::read_line() {
    if (pos_ >= data_.size()) return "";
    // A plain scan: find_first_of runs a memchr per character, which dominates large worlds.
    const char* const text = data_.data();
    size_t end = pos_;
    while (end < data_.size() && text[end] != '\n' && text[end] != '\r') ++end;
    if (end == data_.size()) {
        std::string line = data_.substr(pos_);
        pos_ = data_.size();
        return line;
    }
    std::string line = data_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (data_[end] == '\r' && pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    return line;
}

void line_reader::close() {
    data_.clear();
    data_.shrink_to_fit();
    pos_ = 0;
    open_ = false;
}

// ----- line_writer -----

line_writer::~line_writer() {
    close();
}

bool line_writer::create(const std::string& path) {
    close();
    target_ = native_path(path);
    temp_ = target_ + ".tmp-" + std::to_string(getpid());
    file_ = std::fopen(temp_.c_str(), "wb");
    if (!file_) {
        detail::fail("file " + path + " cannot be created: " + errno_text());
        target_.clear();
        temp_.clear();
        return false;
    }
    return true;
}

bool line_writer::append(const std::string& path) {
    close();
    target_ = native_path(path);
    file_ = std::fopen(target_.c_str(), "ab");
    if (!file_) {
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
    if (file_ && !text.empty()) std::fwrite(text.data(), 1, text.size(), static_cast<FILE*>(file_));
}

bool line_writer::close() {
    if (!file_) return true;
    FILE* f = static_cast<FILE*>(file_);
    file_ = nullptr;
    bool ok = std::ferror(f) == 0;
    ok = std::fclose(f) == 0 && ok;
    if (!temp_.empty()) {
        if (ok && std::rename(temp_.c_str(), target_.c_str()) != 0) ok = false;
        if (!ok) std::remove(temp_.c_str());
    }
    if (!ok) detail::fail("file " + target_ + " cannot be written: " + errno_text());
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
    if (error == ENOENT) detail::remember_error(message);
    else detail::fail(message);
    return false;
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
    // XDG asks to ignore relative values of XDG_DATA_HOME.
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && data_home[0] == '/') return with_trailing_slash(data_home);
    const char* home = std::getenv("HOME");
    if (home && home[0]) return with_trailing_slash(home) + ".local/share/";
    return "./";
}

}  // namespace plat
