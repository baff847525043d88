// What sets of files that change together need from the platform: durable writes without a
// temporary file, renames that replace, folder flushes, the reason of the last failure in words
// for the player, and the advisory lock that a second process cannot take.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "support/test_support.h"

using test_support::read_file;
using test_support::temp_dir;

namespace {

// Whether another process can take the lock on path now (with a descriptor of its own).
bool another_process_locks(const std::string& path) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
        _exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(FileSets, DurableWritesRenamesAndFolderFlushes) {
    temp_dir dir;
    EXPECT_TRUE(plat::write_file_durably(dir / "a.txt", "first\r\n"));
    EXPECT_TRUE(plat::write_file_durably(dir / "a.txt", "second"));  // the whole content, truncated
    EXPECT_EQ(read_file(dir / "a.txt"), "second");
    EXPECT_TRUE(plat::write_file_durably(dir / "empty.txt", ""));
    EXPECT_TRUE(std::filesystem::exists(dir / "empty.txt"));
    EXPECT_TRUE(plat::sync_folder(dir.dir()));

    dir.write("b.txt", "old");
    EXPECT_TRUE(plat::rename_file(dir / "a.txt", dir / "b.txt"));
    EXPECT_EQ(read_file(dir / "b.txt"), "second");
    EXPECT_FALSE(std::filesystem::exists(dir / "a.txt"));
    EXPECT_EQ(plat::list_directory(dir.dir(), "*.tmp-*").size(), 0u);
}

// Failures say what the player is told: a missing folder, a path that is a folder, no such file.
TEST(FileSets, AFailureKeepsItsReasonForThePlayer) {
    temp_dir dir;
    EXPECT_FALSE(plat::write_file_durably(dir / "missing/a.txt", "x"));
    EXPECT_EQ(plat::last_file_failure().problem, plat::file_problem::missing);
    EXPECT_EQ(plat::last_file_failure().reason, "No such file or directory");

    std::filesystem::create_directories(dir.path() / "folder");
    EXPECT_FALSE(plat::write_file_durably(dir / "folder", "x"));
    EXPECT_EQ(plat::last_file_failure().problem, plat::file_problem::other);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder"));

    EXPECT_FALSE(plat::rename_file(dir / "nothing", dir / "b.txt"));
    EXPECT_EQ(plat::last_file_failure().problem, plat::file_problem::missing);
    EXPECT_FALSE(plat::sync_folder(dir / "missing/"));
    EXPECT_FALSE(plat::directory_writable(dir / "missing/"));
    EXPECT_EQ(plat::last_file_failure().problem, plat::file_problem::missing);
    // A success leaves the last failure as it was.
    EXPECT_TRUE(plat::write_file_durably(dir / "c.txt", "x"));
    EXPECT_EQ(plat::last_file_failure().problem, plat::file_problem::missing);
}

// The lock keeps other processes out, never this one, and moves with the path asked for.
TEST(FileSets, TheLockHoldsAgainstOtherProcessesUntilItIsLetGo) {
    temp_dir dir;
    const std::string first = dir / "LOCK", second = dir / "other/LOCK";
    std::filesystem::create_directories(dir.path() / "other");
    ASSERT_EQ(plat::lock_file(first), plat::lock_state::held);
    EXPECT_EQ(plat::lock_file(first), plat::lock_state::held);
    EXPECT_FALSE(another_process_locks(first));

    // Another path: the first lock goes.
    EXPECT_EQ(plat::lock_file(second), plat::lock_state::held);
    EXPECT_TRUE(another_process_locks(first));
    EXPECT_FALSE(another_process_locks(second));
    plat::unlock_file();
    EXPECT_TRUE(another_process_locks(second));

    // Held by another process: refused, and refused again. The holder says through a pipe that
    // it holds the lock.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        const int fd = ::open(first.c_str(), O_RDWR);
        const char held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
        if (::write(ready[1], &held, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(plat::lock_file(first), plat::lock_state::held_by_other);
    EXPECT_EQ(plat::lock_file(first), plat::lock_state::held_by_other);
    kill(holder, SIGKILL);
    int status = 0;
    waitpid(holder, &status, 0);
    EXPECT_EQ(plat::lock_file(first), plat::lock_state::held);
    plat::unlock_file();

    EXPECT_EQ(plat::lock_file(dir / "missing/LOCK"), plat::lock_state::unavailable);
}
