// Watched files through Linux inotify: the folders of the files are watched, since editors often
// save by writing a new file and renaming it over the old one, which a watch on the file would miss.
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace plat {

using detail::platform;

namespace {

// The trailing slash stays on, so that watched_files_changed can append an event's bare file name
// and get the stored path back: "data/a.ini" gives "data/".
std::string folder_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

}  // namespace

namespace detail {

// Closing the inotify descriptor drops its watches with it, so none is removed singly. The -1
// makes a second call harmless and watched_files_changed answer false.
void stop_watching() {
    if (platform.watch_fd >= 0) close(platform.watch_fd);
    platform.watch_fd = -1;
    platform.watched_folders.clear();
    platform.watched_files.clear();
}

}  // namespace detail

// Replaces the earlier set of files. A folder that cannot be watched only costs a warning; false
// means inotify itself could not start.
bool watch_files(const std::vector<std::string>& paths) {
    detail::stop_watching();
    platform.watch_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (platform.watch_fd < 0) {
        detail::warn_once("watch", std::string("files cannot be watched: ") + std::strerror(errno));
        return false;
    }
    // A set, so that files sharing a folder need one watch.
    std::set<std::string> folders;
    for (const std::string& path : paths) {
        const std::string native = native_path(path);
        platform.watched_files.insert(native);
        folders.insert(folder_of(native));
    }
    constexpr uint32_t events = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM;
    for (const std::string& folder : folders) {
        const int wd = inotify_add_watch(platform.watch_fd, folder.c_str(), events);
        if (wd < 0) {
            detail::warn_once("watch " + folder, "the folder " + folder + " cannot be watched: " + std::strerror(errno));
            continue;
        }
        // An event carries only this number and a file name, so the folder must be looked up by
        // it.
        platform.watched_folders[wd] = folder;
    }
    return true;
}

bool watched_files_changed() {
    if (platform.watch_fd < 0) return false;
    // Reads until the queue is empty, so a burst of events from one save gives a single true.
    bool changed = false;
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t n = read(platform.watch_fd, buffer, sizeof buffer);
        if (n <= 0) break;  // EAGAIN: nothing more now
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // Names are padded and len counts the padding. Stepping on before the checks below
            // keeps a skipped event from being read forever.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            const auto folder = platform.watched_folders.find(e->wd);
            // An event without a name concerns the folder itself.
            if (folder == platform.watched_folders.end() || e->len == 0) continue;
            if (platform.watched_files.count(folder->second + e->name)) changed = true;
        }
    }
    return changed;
}

}  // namespace plat
