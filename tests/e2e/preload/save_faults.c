/* Faults for the crash tests of the saves, loaded into the game with LD_PRELOAD. Renames and
   deletions are the steps by which a save puts its files in place; this library counts them and
   kills the process just before the n-th one (VELMOOR_KILL_AT_STEP=n), so that a kill falls exactly
   between two files, and lists them as "rename<TAB>from<TAB>to" and "unlink<TAB>path" lines
   (VELMOOR_RENAME_LOG=path). It makes every fsync fail with an error number (VELMOOR_FSYNC_ERROR=28
   for a full disk), and raises a hardware fault (SIGSEGV, in the thread that asks) when a file whose
   path holds a text is opened (VELMOOR_FAULT_ON_OPEN=text), so that the error handler runs at a
   point the input script chooses. A process other than the one the test started
   (VELMOOR_FIRST_PID), such as the new game that the error handler starts, ends at once. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static long steps_seen;

static long number_from(const char* name) {
    const char* text = getenv(name);
    return text && *text ? atol(text) : 0;
}

__attribute__((constructor)) static void only_the_first_process(void) {
    const long first = number_from("VELMOOR_FIRST_PID");
    if (first > 0 && first != (long)getpid()) _exit(0);
}

/* One write per line, so that the line is whole even when the next step kills. */
static void log_step(const char* kind, const char* a, const char* b) {
    const char* path = getenv("VELMOOR_RENAME_LOG");
    if (!path || !*path) return;
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const size_t k = strlen(kind), n = strlen(a), m = b ? strlen(b) : 0;
    char* line = malloc(k + n + m + 3);
    if (line) {
        size_t at = 0;
        memcpy(line + at, kind, k), at += k;
        line[at++] = '\t';
        memcpy(line + at, a, n), at += n;
        if (b) {
            line[at++] = '\t';
            memcpy(line + at, b, m), at += m;
        }
        line[at++] = '\n';
        ssize_t written = write(fd, line, at);
        (void)written;
        free(line);
    }
    close(fd);
}

/* Whether a path lies in the folder whose steps count (every path when none is named). */
static int in_step_folder(const char* path) {
    const char* folder = getenv("VELMOOR_STEP_FOLDER");
    return !folder || !*folder || (path && strncmp(path, folder, strlen(folder)) == 0);
}

static void step(const char* kind, const char* a, const char* b) {
    if (!in_step_folder(a) && !(b && in_step_folder(b))) return;
    ++steps_seen;
    if (steps_seen == number_from("VELMOOR_KILL_AT_STEP")) kill(getpid(), SIGKILL);
    log_step(kind, a, b);
}

int rename(const char* from, const char* to) {
    static int (*real_rename)(const char*, const char*);
    if (!real_rename) real_rename = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    step("rename", from, to);
    return real_rename(from, to);
}

int unlink(const char* path) {
    static int (*real_unlink)(const char*);
    if (!real_unlink) real_unlink = (int (*)(const char*))dlsym(RTLD_NEXT, "unlink");
    step("unlink", path, 0);
    return real_unlink(path);
}

int fsync(int fd) {
    static int (*real_fsync)(int);
    if (!real_fsync) real_fsync = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    const long error = number_from("VELMOOR_FSYNC_ERROR");
    if (error > 0) {
        errno = (int)error;
        return -1;
    }
    return real_fsync(fd);
}

/* The fault comes from inside the call, before the real one starts: no lock of the C library is
   held when the game's fault handler leaves it. */
static void fault_on(const char* path) {
    const char* marker = getenv("VELMOOR_FAULT_ON_OPEN");
    if (marker && *marker && path && strstr(path, marker)) raise(SIGSEGV);
}

FILE* fopen(const char* path, const char* mode) {
    static FILE* (*real_fopen)(const char*, const char*);
    if (!real_fopen) real_fopen = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen");
    fault_on(path);
    return real_fopen(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    static FILE* (*real_fopen64)(const char*, const char*);
    if (!real_fopen64) real_fopen64 = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen64");
    fault_on(path);
    return real_fopen64(path, mode);
}

int open(const char* path, int flags, ...) {
    static int (*real_open)(const char*, int, ...);
    if (!real_open) real_open = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    fault_on(path);
    return real_open(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    static int (*real_open64)(const char*, int, ...);
    if (!real_open64) real_open64 = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open64");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    fault_on(path);
    return real_open64(path, flags, mode);
}
