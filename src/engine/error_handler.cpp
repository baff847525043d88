// The run-time error handler: logs the error and asks whether to restart the game.
#include "engine/error_handler.h"

#include <cstdio>
#include <exception>

#include "core/engine_log.h"
#include "world/world_log.h"
#include "engine/engine.h"
#include "engine/engine_state.h"
#include "platform/journal.h"
#include "platform/platform.h"
#include "player/respawn.h"

namespace velmoor {

// Journals of runs that ended on an error kept beside the engine log; older ones are deleted.
constexpr int kept_journals = 5;

// The run's journal, answer included, goes beside the engine log, with a line there naming it, so
// that a report of the error carries the way to reproduce it.
static void keep_journal_of_run() {
    const std::string& log_path = g.log.log_path;
    const size_t slash = log_path.find_last_of("/\\");
    std::string folder = slash == std::string::npos ? "" : log_path.substr(0, slash + 1);
    const bool logged = !folder.empty() && plat::directory_exists(folder);
    if (!logged) folder = plat::state_directory() + "velmoor/journals/";
    const std::string kept = plat::keep_journal(folder, kept_journals);
    if (kept.empty()) return;
    const std::string line = "error handler: this run's journal is kept as " + kept + " (velmoor --replay " + kept + ")";
    plat::log_line(plat::log_level::note, "error handler", "this run's journal is kept as " + kept);
    if (!logged) return;
    plat::line_writer log;
    if (log.append(log_path)) {
        log.write_line(line);
        log.close();
    }
}

void install_runtime_error_handler() {
    std::set_terminate([] {
        plat::log_line(plat::log_level::error, "", "uncaught exception");
        handle_runtime_error();
    });
}

void handle_runtime_error(const std::string& missing) {
    bool world_loaded = !g.world.objects.empty();
    // The question alone does not say what is missing; the terminal and the exit status do.
    if (!world_loaded)
        plat::log_line(plat::log_level::error, "", "missing data: " + (missing.empty() ? std::string("(not known)") : missing));
    plat::box_answer answer;
    if (world_loaded) {
        write_log_entry(current_logged_object());
        answer = plat::message_box("ENGINE ERROR:", " Sorry this should not happen...\r      Restart Game?",
                                   plat::box_buttons::yes_no);
    } else {
        answer = plat::message_box("ENGINE ERROR:",
                                   " MISSING DATA\r  TRY RESTART? (COULD RAISE MORE ERROR MESSAGES)",
                                   plat::box_buttons::yes_no);
    }
    keep_journal_of_run();
    if (answer == plat::box_answer::yes) {
        // A fault in the middle of a save leaves it open with half its files staged: they are
        // dropped, and this save is a whole one of its own.
        g.run.save_set.open_saves = 0;
        g.run.save_set.staged.clear();
        if (world_loaded) save_world_state(g.run.current_world);
        // The new game takes the save folder over; this one only ends from here on.
        plat::unlock_file();
        g.run.save_set.lock_held = 0;
        plat::restart_program();
    }
    end_program(1);
}

}  // namespace velmoor
