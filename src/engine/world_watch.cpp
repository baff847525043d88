// --watch: the loaded world comes again from its files when one of them changes on disk.
#include "engine/world_watch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/save_set.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "world/world_log.h"

namespace velmoor {
namespace {

// The files of the save folder and the log change because the game writes them, not the author.
bool written_by_the_game(const std::string& path) {
    const std::string& saves = g.settings.engine_snap_shot;
    if (!saves.empty() && path.starts_with(saves)) return true;
    return path == g.log.log_path;
}

std::string world_file() { return g.settings.world_source + g.run.current_world; }

// Whether the world file can be read as a world: an editor half way through writing it, or a
// file of another kind, would otherwise replace the world on screen by an empty one.
bool readable_world(const std::string& path) {
    // Without WORLD_START: the walk finds no record either.
    return plat::file_exists(path) && !placed_record_lines(path).empty();
}

void remember_player() {
    watch_t& w = g.watch;
    w.player_source.clear();
    for (const map_object& o : g.world.objects.items()) {
        if (o.cd().is_player != 1) continue;
        w.player_source = o.source.str();
        w.player_x = o.x;
        w.player_y = o.y;
        w.player_layer = o.layer;
        w.player_w = o.w;
        w.player_h = o.h;
        break;
    }
    w.offset_x = g.world.offset_x;
    w.offset_y = g.world.offset_y;
    w.keep_player = 1;
}

}  // namespace

void start_watching() { plat::note_named_files(&g.watch.named); }

void watch_loaded_world() {
    watch_t& w = g.watch;
    w.named.assign(1, world_file());
    w.watched = 0;
    if (!w.keep_player) return;
    w.keep_player = 0;
    if (w.player_source.empty()) return;
    for (const map_object& o : g.world.objects.items())
        if (o.source.view() == w.player_source) return;  // the world places its player itself
    // A world without a player start of its own (one just drawn in an editor) keeps the player.
    map_object& player = g.world.objects.add_after_current();
    player.source = w.player_source;
    player.x = w.player_x;
    player.y = w.player_y;
    player.layer = w.player_layer;
    player.w = w.player_w;
    player.h = w.player_h;
    g.world.offset_x = w.offset_x;
    g.world.offset_y = w.offset_y;
    g.world.resort_objects = true;
}

namespace {

// Watches what the world read or loaded since the last pass, when that added a file.
void renew_watch() {
    watch_t& w = g.watch;
    if (w.named.size() == w.watched) return;
    // Every load of a file notes it again; only a file not watched yet renews the watch.
    const size_t before = w.watched;
    std::sort(w.named.begin(), w.named.end());
    w.named.erase(std::unique(w.named.begin(), w.named.end()), w.named.end());
    w.watched = w.named.size();
    if (w.watched == before) return;
    std::vector<std::string> files;
    for (const std::string& file : w.named)
        if (!written_by_the_game(file)) files.push_back(file);
    plat::watch_files(files);
    plat::log_line(plat::log_level::note, "watch",
                   "watching " + std::to_string(files.size()) + " files of " + g.run.current_world);
}

}  // namespace

void follow_watched_files() {
    renew_watch();
    if (!plat::watched_files_changed()) return;
    const std::string path = world_file();
    if (!readable_world(path)) {
        // Said every time: each save of the editor is news to its author.
        plat::log_line(plat::log_level::error, "watch",
                       path + " cannot be read as a world (no WORLD_START: or no object); the world on screen stays");
        return;
    }
    remember_player();
    // The author changed the world: its saved state is out of date, and the file is what to show.
    remove_saved_file(g.run.current_world);
    plat::log_line(plat::log_level::note, "watch", g.run.current_world + " changed: reloaded");
    // The world change at the top of the next pass loads it again, as Left Ctrl + N does.
    g.run.current_world = "";
}

}  // namespace velmoor
