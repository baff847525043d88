// Respawn and saving: world snapshots, the respawn marker and the save folder itself (the player's
// numbers are saved by player_save).
// Every file is replaced whole (see line_writer), so a save cut short by a crash leaves the
// previous save; every reader takes what it cannot use as the new-game value.
#include "player/respawn.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "core/data_directory.h"
#include "core/numbers.h"
#include "engine/engine_state.h"
#include "events/screen_pictures.h"
#include "platform/platform.h"
#include "player/player_save.h"
#include "world/world_file.h"

namespace velmoor {
namespace {

const char* const compass_name = "COMPASS";
// Kept by a new game: the saves of this run and of later ones are scrambled with this key.
const char* const kept_by_wipe[] = {"KEY", "validdirectory.pj17"};
// Worlds that are no place to continue at.
const std::string_view not_continued[] = {"intro.worldmap", "reload_final_map", "options.worldmap"};

}  // namespace

std::string data_path(const std::string& name) { return g.settings.engine_snap_shot + name; }

void report_save_failure(const std::string& reason) {
    if (g.run.saving_failed) return;
    g.run.saving_failed = 1;
    const std::string line = "save: " + reason + "; the game goes on without saving";
    std::fprintf(stderr, "%s\n", line.c_str());
    plat::line_writer log;
    if (log.append(g.log.log_path)) {
        log.write_line(line);
        log.close();
    }
}

bool can_save() {
    const std::string& dir = g.settings.engine_snap_shot;
    if (dir.empty()) {
        report_save_failure("no data directory is configured (ENGINE_SNAP_SHOT)");
        return false;
    }
    if (!plat::directory_writable(dir)) {
        report_save_failure("the data directory " + dir + " cannot be written");
        return false;
    }
    // Without a key every value would be saved as 0.
    if (!scrambling_available()) {
        report_save_failure("no scrambling key in " + dir + "KEY");
        return false;
    }
    return true;
}


void leave_world() {
    if (g.world.switches.map_no_snapshot == 1) save_player();
    else save_world_state(g.run.current_world);
}

bool save_world_state(const std::string& world_name) {
    if (g.world.objects.empty()) return false;
    bool written = false;
    if (can_save()) {
        const std::string path = data_path(world_name);
        // can_save has found the folder writable, so the indicator does not promise a save that
        // cannot start.
        show_save_indicator();
        written = write_world_file(path);
        if (!written) report_save_failure("the world snapshot " + path + " cannot be written");
    }
    save_player();
    return written;
}

void read_compass() {
    g.run.continue_available = 8;
    plat::line_reader file;
    if (g.settings.engine_snap_shot.empty() || !file.open(data_path(compass_name))) return;
    const std::string_view line = file.next_line();
    if (line.size() <= 1) return;
    // A marker edited by hand or filled with other bytes names no world: no continue.
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 32) return;
    if (line.size() > 255) return;
    g.run.continue_world = line == "dummy_reload" ? "intro.worldmap" : std::string(line);
    g.run.continue_available = 9;
}

void write_compass() {
    const std::string& world = g.run.current_world;
    for (const std::string_view name : not_continued)
        if (world == name) return;
    if (g.settings.engine_snap_shot.empty() || !plat::directory_writable(g.settings.engine_snap_shot)) return;
    plat::line_writer out;
    if (!out.create(data_path(compass_name))) return;
    out.write_text(world);
    out.close();
}

void new_game_wipe() {
    const std::string& dir = g.settings.engine_snap_shot;
    if (dir.empty() || !plat::directory_exists(dir)) return;
    for (const std::string& name : plat::list_directory(dir, "*")) {
        bool kept = false;
        for (const char* keep : kept_by_wipe) kept = kept || name == keep;
        if (!kept) plat::delete_file(dir + name);
    }
    g.run.kept_save.clear();
}

void remove_save_leftovers() {
    if (!g.settings.engine_snap_shot.empty()) plat::remove_abandoned_temporaries(g.settings.engine_snap_shot);
}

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
