// The fault library of the crash tests (tests/e2e/preload/save_faults.c), built once per test
// process, and the environment that loads it into the game.
#pragma once

#include <string>
#include <vector>

namespace save_faults {

// The shared library, compiled with the system's C compiler on first use; "" when it cannot be
// built (the reason is a test failure).
const std::string& library();

// Environment settings for the game while the object lives: the library preloaded, and the
// given variables (VELMOOR_KILL_AT_STEP, VELMOOR_RENAME_LOG, VELMOOR_FSYNC_ERROR). The old values
// come back at the end.
class preloaded {
public:
    explicit preloaded(const std::vector<std::pair<std::string, std::string>>& variables);
    ~preloaded();
    preloaded(const preloaded&) = delete;
    preloaded& operator=(const preloaded&) = delete;
private:
    std::vector<std::pair<std::string, std::string>> saved_;  // name and old value
    std::vector<std::string> unset_;                          // names that had no value
};

}  // namespace save_faults
