// Message boxes (shown, or answered from the script), restarting the program, opening documents
// with the desktop's application, process facts and the user's folders.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/journal_internal.h"
#include "platform/platform_internal.h"

namespace plat {

namespace {

// The command line of this run, kept for restart_program (outlives init/shutdown).
std::vector<std::string> program_arguments;

std::vector<std::string> arguments_from_proc() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
    return args;
}

std::vector<char*> c_arguments(std::vector<std::string>& args) {
    std::vector<char*> out;
    for (std::string& a : args) out.push_back(a.data());
    out.push_back(nullptr);
    return out;
}

// Closes every descriptor from 3 on except keep (-1: none) in a freshly forked child, so the new
// program does not inherit the window's connection or the audio device.
void close_inherited_descriptors(int keep) {
    if (keep > 3) ::close_range(3, static_cast<unsigned>(keep - 1), 0);
    ::close_range(static_cast<unsigned>(keep >= 3 ? keep + 1 : 3), ~0U, 0);
}

std::string find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/local/bin:/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

box_answer answer_for(box_answer scripted, box_buttons buttons) {
    if (buttons == box_buttons::ok) return box_answer::ok;
    return scripted == box_answer::no ? box_answer::no : box_answer::yes;
}

}  // namespace

namespace detail {

bool has_scripted_answer() {
    return !platform.answers.empty();
}

box_answer scripted_box_answer(const std::string& title, const std::string& text,
                               box_buttons buttons, bool print) {
    if (print) {
        std::string line;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r') line += " | ";
            else if (text[i] == '\n') { if (i == 0 || text[i - 1] != '\r') line += " | "; }
            else line += text[i];
        }
        log_line(log_level::note, "message box", title + ": " + line);
    }
    if (!platform.answers.empty()) {
        const box_answer scripted = platform.answers.front().answer;
        platform.answers.pop_front();
        return answer_for(scripted, buttons);
    }
    return buttons == box_buttons::ok ? box_answer::ok : box_answer::no;
}

}  // namespace detail

using namespace detail;

void set_program_arguments(int argc, char** argv) {
    program_arguments.clear();
    for (int i = 0; i < argc && argv && argv[i]; ++i) program_arguments.emplace_back(argv[i]);
}

namespace {

box_answer ask(const std::string& title, const std::string& text, box_buttons buttons) {
    // Scripted answers win in every backend, so a scripted run never waits for a person.
    if (!platform.ops || is_headless() || has_scripted_answer())
        return scripted_box_answer(title, text, buttons, true);
    box_answer answer = box_answer::no;
    if (platform.ops->show_box(title, text, buttons, answer)) return answer;
    warn(std::string("a message box cannot be shown: ") + SDL_GetError());
    return scripted_box_answer(title, text, buttons, true);
}

}  // namespace

box_answer message_box(const std::string& title, const std::string& text, box_buttons buttons) {
    // A replay answers as the recorded run's player did, without asking anyone.
    if (journal_replay_active()) {
        box_answer answer = box_answer::no;
        const bool recorded = journal_box(title, answer);
        const box_answer fallback = scripted_box_answer(title, text, buttons, true);
        return recorded ? answer_for(answer, buttons) : fallback;
    }
    const box_answer answer = ask(title, text, buttons);
    journal_answered(answer);
    return answer;
}

bool restart_program() {
    // A replay ends where the recorded run restarted; the new run had a journal of its own.
    if (journal_replay_active()) {
        remember_error("a replay does not restart");
        return false;
    }
    std::vector<std::string> args = program_arguments.empty() ? arguments_from_proc() : program_arguments;
    if (args.empty()) args.push_back("velmoor");
    std::vector<char*> argv = c_arguments(args);
    // The child reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        fail(std::string("the program cannot be restarted: ") + std::strerror(errno));
        return false;
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        fail(std::string("the program cannot be restarted: ") + std::strerror(errno));
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (pid == 0) {
        ::close(report[0]);
        close_inherited_descriptors(report[1]);
        ::execv("/proc/self/exe", argv.data());
        const int error = errno;
        ssize_t ignored = ::write(report[1], &error, sizeof error);
        (void)ignored;
        ::_exit(127);
    }
    ::close(report[1]);
    int error = 0;
    ssize_t got;
    do got = ::read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        ::waitpid(pid, nullptr, 0);
        fail(std::string("the program cannot be restarted: ") + std::strerror(error));
        return false;
    }
    return true;
}

std::string file_url(const std::string& path) {
    std::string absolute = native_path(path);
    if (absolute.empty() || absolute[0] != '/') absolute = current_directory() + absolute;
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : absolute) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

bool open_document(const std::string& path) {
    // A scripted run must not start a browser; tests read what it asked for.
    if (is_headless() || journal_replay_active()) {
        platform.opened_documents.push_back(path);
        log_line(log_level::note, "open document", path);
        return true;
    }
    // On Linux SDL hands the URL to xdg-open in a process it does not wait for, so a missing
    // opener would go unnoticed: it is looked for first.
    if (find_program("xdg-open").empty()) {
        fail("cannot open " + path + ": xdg-open is not installed");
        return false;
    }
    const std::string url = path.find("://") != std::string::npos ? path : file_url(path);
    std::fflush(nullptr);  // the opener's process starts with a copy of the unwritten output
    if (SDL_OpenURL(url.c_str()) != 0) {
        fail("cannot open " + path + ": " + SDL_GetError());
        return false;
    }
    return true;
}

const std::vector<std::string>& opened_documents() {
    return platform.opened_documents;
}

uint64_t resident_memory() {
    // statm is one short line ("size resident shared ..." in pages), cheap enough for the debug
    // overlay to ask every frame.
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[128];
    ssize_t got;
    do got = ::read(fd, text, sizeof text - 1);
    while (got < 0 && errno == EINTR);
    ::close(fd);
    if (got <= 0) return 0;
    text[got] = '\0';
    unsigned long long size = 0, resident = 0;
    if (std::sscanf(text, "%llu %llu", &size, &resident) != 2) return 0;
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? resident * static_cast<uint64_t>(page) : 0;
}

int os_version_code() {
    return 1000;
}

namespace {

// An absolute folder from the environment with a trailing '/', else "".
std::string folder_from_environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return "";
    std::string folder = value;
    if (folder.back() != '/') folder += '/';
    return folder;
}

// The home folder with a trailing '/', else "".
std::string home_folder() {
    return folder_from_environment("HOME");
}

// The XDG folder in the variable, else the one below the home folder, else the working directory.
std::string xdg_folder(const char* variable, const char* below_home) {
    std::string folder = folder_from_environment(variable);
    if (!folder.empty()) return folder;
    const std::string home = home_folder();
    return home.empty() ? "./" : home + below_home;
}

// The folder a user-dirs.dirs line gives ('XDG_PICTURES_DIR="$HOME/Pictures"'), else "".
std::string user_dirs_folder(const std::string& file, const std::string& name) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(name + "=\"", 0) != 0) continue;
        std::string value = line.substr(name.size() + 2);
        const size_t end = value.rfind('"');
        if (end == std::string::npos) return "";
        value.erase(end);
        if (value.rfind("$HOME", 0) == 0) {
            const std::string home = home_folder();
            if (home.empty()) return "";
            value = home + value.substr(value.size() > 5 && value[5] == '/' ? 6 : 5);
        }
        if (value.empty() || value[0] != '/') return "";
        // A folder set to the home folder itself means "no folder of its own" to the XDG tools.
        if (value.back() != '/') value += '/';
        return value == home_folder() ? "" : value;
    }
    return "";
}

}  // namespace

std::string config_directory() {
    // A replay reads the recorded run's settings from its own folder.
    if (!journal_home().empty()) return journal_home() + "config/";
    return xdg_folder("XDG_CONFIG_HOME", ".config/");
}

std::string state_directory() {
    return xdg_folder("XDG_STATE_HOME", ".local/state/");
}

std::string pictures_directory() {
    if (!journal_home().empty()) return journal_home() + "pictures/";
    std::string folder = folder_from_environment("XDG_PICTURES_DIR");
    if (!folder.empty()) return folder;
    folder = user_dirs_folder(config_directory() + "user-dirs.dirs", "XDG_PICTURES_DIR");
    if (!folder.empty()) return folder;
    const std::string home = home_folder();
    return home.empty() ? "./" : home + "Pictures/";
}

std::string executable_directory() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    const std::string exe(path, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "" : exe.substr(0, slash + 1);
}

bool create_directories(const std::string& path) {
    const std::string native = native_path(path);
    for (size_t slash = native.find('/', 1); slash != std::string::npos; slash = native.find('/', slash + 1))
        ::mkdir(native.substr(0, slash).c_str(), 0755);
    ::mkdir(native.c_str(), 0755);
    return directory_exists(native);
}

std::string local_time_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    // The date can end up in what the game shows (a screenshot's name), so a journal keeps it.
    return journal_text('L', text);
}

}  // namespace plat
