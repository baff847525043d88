// Respawn and saving: world snapshots, the respawn marker and the save folder itself (the player's
// numbers are saved by player_save).
// A save stages every file it changes and commits them as one set (core/save_set), so a save cut
// short by a crash leaves the whole previous save; every reader takes what it cannot use as the
// new-game value.
#include "player/respawn.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "core/data_directory.h"
#include "core/diagnostics.h"
#include "core/numbers.h"
#include "core/save_set.h"
#include "engine/engine_state.h"
#include "events/screen_message.h"
#include "events/screen_pictures.h"
#include "platform/platform.h"
#include "player/inventory.h"
#include "player/player_save.h"
#include "world/world_file.h"

namespace velmoor {
namespace {

const char* const compass_name = "COMPASS";
// Kept by a new game: the saves of this run and of later ones are scrambled with this key.
const char* const kept_by_wipe[] = {"KEY", "validdirectory.pj17"};
// Worlds that are no place to continue at.
const std::string_view not_continued[] = {"intro.worldmap", "reload_final_map", "options.worldmap"};

// Why a save failed, as the player is told it.
struct failure_words {
    std::string en, de;
};

failure_words words_for(const plat::file_failure& failure) {
    switch (failure.problem) {
    case plat::file_problem::disk_full: return {"disk full", "Datenträger voll"};
    case plat::file_problem::read_only: return {"read-only", "schreibgeschützt"};
    case plat::file_problem::no_permission: return {"no permission", "keine Berechtigung"};
    case plat::file_problem::missing: return {"save folder missing", "Speicherordner fehlt"};
    case plat::file_problem::none:
    case plat::file_problem::other: break;
    }
    const std::string reason = failure.reason.empty() ? "cannot write" : failure.reason;
    return {reason, reason};
}

void tell_player(const failure_words& why) {
    raise_screen_message("Speichern fehlgeschlagen: " + why.de, "Saving failed: " + why.en, false);
}

// A failed save: one line in the log for the run, and the player message for each save the
// player made.
void save_failed(const failure_words& why, const std::string& line, bool tell) {
    report_save_failure(line);
    if (tell) tell_player(why);
}

// Whether a world name may name a snapshot: a plain file name of the world list. Anything else
// would write a file that no world reads, or one outside the folder.
bool snapshot_name(const std::string& world_name) {
    if (world_name_known(world_name)) return true;
    log_event(plat::log_level::warning, "save", "\"" + world_name + "\" is no world of the world list; no snapshot is saved under it");
    return false;
}

// The compass line as the world it names, when it is one: a path would lead the continue, and the
// saves after it, out of the folders the game keeps.
bool compass_world(std::string_view line) {
    if (line.size() <= 1) return false;
    if (plain_file_name(line)) return true;
    log_event(plat::log_level::warning, "save", "the respawn marker " + data_path(compass_name) + " names \"" + std::string(line) +
                  "\", which is no world file name; there is no game to continue");
    return false;
}

}  // namespace

std::string data_path(const std::string& name) { return g.settings.engine_snap_shot + name; }

void report_save_failure(const std::string& reason) {
    if (g.run.saving_failed) return;
    g.run.saving_failed = 1;
    log_event(plat::log_level::warning, "save", reason + "; the game goes on without saving");
}

bool save_folder_writable(bool tell) {
    const std::string& dir = g.settings.engine_snap_shot;
    // A data tree that names no save folder keeps no saves: the log says so, the play does not.
    if (dir.empty()) {
        report_save_failure("no data directory is configured (ENGINE_SNAP_SHOT)");
        return false;
    }
    if (!plat::directory_writable(dir)) {
        const plat::file_failure failure = plat::last_file_failure();
        save_failed(failure.problem == plat::file_problem::none ? failure_words{"save folder missing", "Speicherordner fehlt"}
                                                                : words_for(failure),
                    "the data directory " + dir + " cannot be written", tell);
        return false;
    }
    return true;
}

bool can_save(bool tell) {
    if (!save_folder_writable(tell)) return false;
    // Without a key every value would be saved as 0.
    if (!scrambling_available()) {
        save_failed({"no key", "kein Schlüssel"}, "no scrambling key in " + g.settings.engine_snap_shot + "KEY", tell);
        return false;
    }
    return true;
}

bool finish_save(bool tell) {
    const bool nested = g.run.save_set.open_saves > 1;
    if (end_save() || nested) return true;
    const plat::file_failure failure = plat::last_file_failure();
    save_failed(words_for(failure),
                "the save in " + g.settings.engine_snap_shot + " cannot be written (" +
                    (failure.reason.empty() ? std::string("unknown reason") : failure.reason) + ")",
                tell);
    return false;
}

void leave_world() {
    if (g.world.switches.map_no_snapshot != 1) {
        save_world_state(g.run.current_world);
        return;
    }
    // Nothing of the world is kept; the player and what it carries are.
    begin_save();
    save_player();
    stage_inventory_snapshot();
    finish_save();
}

bool save_world_state(const std::string& world_name) {
    if (g.world.objects.empty()) return false;
    begin_save();
    bool staged = false;
    if (can_save()) {
        if (g.world.switches.map_no_snapshot == 1) {
            // This world is always read from its source; a snapshot an older save left goes.
            if (plain_file_name(world_name) && plat::file_exists(data_path(world_name))) remove_saved_file(world_name);
        } else if (snapshot_name(world_name)) {
            // can_save has found the folder writable, so the indicator does not promise a save that
            // cannot start.
            show_save_indicator();
            // A large world is written straight from its records when this save commits, unless
            // an outer save commits later, when the records may have changed.
            constexpr size_t written_from_records = 4096;
            if (g.world.objects.size() > written_from_records && g.run.save_set.open_saves == 1)
                staged = put_saved_file_written(world_name, write_world_text);
            else
                staged = put_saved_file(world_name, world_file_text());
        }
    }
    save_player();
    // What the player carries is saved with the world it was taken from: picked up since the last
    // save, it must be neither lost nor found twice after a crash.
    stage_inventory_snapshot();
    return finish_save() && staged;
}

void read_compass() {
    g.run.continue_available = 8;
    plat::line_reader file;
    if (g.settings.engine_snap_shot.empty() || !file.open(data_path(compass_name))) return;
    const std::string_view line = file.next_line();
    if (!compass_world(line)) return;
    g.run.continue_world = line == "dummy_reload" ? intro_world : std::string(line);
    g.run.continue_available = 9;
}

void write_compass() {
    const std::string& world = g.run.current_world;
    for (const std::string_view name : not_continued)
        if (world == name) return;
    // A finished game continues in the last world before the end, not on the end screen again.
    if (world == g.run.end_world) return;
    if (!plain_file_name(world) || !save_folder_writable(false)) return;
    begin_save();
    put_saved_file(compass_name, world);
    finish_save(false);
}

void new_game_wipe() {
    const std::string& dir = g.settings.engine_snap_shot;
    if (dir.empty() || !plat::directory_exists(dir)) return;
    // One commit: a crash in the middle leaves the old game or none, never half of it.
    begin_save();
    for (const std::string& name : plat::list_directory(dir, "*")) {
        bool kept = save_machinery_name(name);
        for (const char* keep : kept_by_wipe) kept = kept || name == keep;
        if (!kept) remove_saved_file(name);
    }
    finish_save();
    g.run.kept_save.clear();
}

void remove_save_leftovers() { recover_save_folder(); }

void show_save_indicator() {
    const plat::sprite loading = screen_picture_sprite(g.screens.loading);
    g.run.loading_graphic_loaded = plat::sprite_valid(loading) ? 1 : 0;
    if (!g.run.loading_graphic_loaded) return;
    float x = g.player_core.player_health_bar_position_x - static_cast<float>(plat::sprite_width(loading)) - 8;
    float y = g.player_core.player_health_bar_position_y;
    plat::draw_sprite(loading, screen_px(x), screen_px(y), 200);
    plat::flip();
}

}  // namespace velmoor
