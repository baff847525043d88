// Where the engine log goes: the data tree's LOG folder where it takes files, else, for a data tree
// the player cannot write (an installed game), the user's state folder.
#pragma once

#include <string>

namespace velmoor {

// What the choice depends on.
struct log_place_facts {
    bool log_folder_exists = false;    // data/LOG/ below the working directory
    bool log_folder_writable = false;  // files can be made in it
    bool data_writable = false;        // files can be made in data/ itself
    std::string state_dir;             // the user's state folder ($XDG_STATE_HOME), trailing '/'
};

// The log file for these facts: data/LOG/engine_log.txt (relative to the working directory) where
// that folder takes files, and also for a writable data tree without one (which keeps no log file,
// as its author chose); else <state_dir>velmoor/engine_log.txt.
std::string engine_log_path(const log_place_facts& facts);
// Sets g.log.log_path for the working directory and this user, making the state folder when the
// log goes there.
void choose_engine_log_path();

}  // namespace velmoor
