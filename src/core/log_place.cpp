// The choice of the engine log's file.
#include "core/log_place.h"

#include <cstdio>

#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {

namespace {

// Kept as one constant because choose_engine_log_path compares the chosen path with it to tell
// whether the state folder is needed.
constexpr const char* data_log = "data/LOG/engine_log.txt";

}  // namespace

std::string engine_log_path(const log_place_facts& facts) {
    // Writability of data/ counts only while LOG is absent: an existing LOG that refuses files
    // sends the log to the state folder even when data/ takes files.
    if (facts.log_folder_exists ? facts.log_folder_writable : facts.data_writable) return data_log;
    return facts.state_dir + "velmoor/engine_log.txt";
}

void choose_engine_log_path() {
    log_place_facts facts;
    facts.log_folder_exists = plat::directory_exists("data/LOG");
    facts.log_folder_writable = facts.log_folder_exists && plat::directory_writable("data/LOG");
    facts.data_writable = plat::directory_writable("data");
    facts.state_dir = plat::state_directory();
    g.log.log_path = engine_log_path(facts);
    if (g.log.log_path == data_log) return;
    const std::string folder = facts.state_dir + "velmoor/";
    // A failure only warns; log_path keeps naming the state folder.
    if (!plat::create_directories(folder))
        plat::log_line(plat::log_level::warning, "log", "the folder " + folder + " for the engine log cannot be made");
}

}  // namespace velmoor
