// Respawn and saving: world snapshots, the scrambled player save file and the respawn marker.
// Every file is replaced whole (see line_writer), so a save cut short by a crash leaves the
// previous save; every reader takes what it cannot use as the new-game value.
#include "player/respawn.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "core/data_directory.h"
#include "core/numbers.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "presentation/screen_pictures.h"
#include "world/world_file.h"

namespace velmoor {
namespace {

const char* const compass_name = "COMPASS";
// Kept by a new game: the saves of this run and of later ones are scrambled with this key.
const char* const kept_by_wipe[] = {"KEY", "validdirectory.pj17"};
// Worlds that are no place to continue at.
const std::string_view not_continued[] = {"intro.worldmap", "reload_final_map", "options.worldmap"};

// What makes a read value usable; anything else takes the new-game value.
enum class check { finite, positive, whole };

// One line of the save file, in file order.
struct saved_number {
    float new_game;
    check rule;
    float (*get)(const player_t&);
    void (*set)(player_t&, float);
};

#define VELMOOR_SAVED_FLOAT(field, start, rule)                                           \
    saved_number {                                                                        \
        start, rule, [](const player_t& p) { return static_cast<float>(p.field); },      \
            [](player_t& p, float v) { p.field = v; }                                     \
    }

// Gold beyond this cannot come from play (floats lose whole coins long before) and would not fit
// the integer it is kept in.
constexpr float gold_limit = 1e15f;

const saved_number saved_numbers[] = {
    VELMOOR_SAVED_FLOAT(hp, 10, check::positive),
    VELMOOR_SAVED_FLOAT(hp_max, 10, check::positive),
    VELMOOR_SAVED_FLOAT(xp, 0, check::finite),
    // A need of 0 or less would level the player up without end.
    VELMOOR_SAVED_FLOAT(xp_needed, 100, check::positive),
    VELMOOR_SAVED_FLOAT(level, 0, check::whole),
    VELMOOR_SAVED_FLOAT(shield_max, 10, check::finite),
    VELMOOR_SAVED_FLOAT(axe, 10, check::finite),
    saved_number{0, check::whole, [](const player_t& p) { return static_cast<float>(p.gold); },
                 [](player_t& p, float v) { p.gold = static_cast<int64_t>(v); }},
    VELMOOR_SAVED_FLOAT(xp_pending, 0, check::finite),
};
#undef VELMOOR_SAVED_FLOAT

constexpr size_t saved_count = std::size(saved_numbers);

// The value as it goes into the player record, or the new-game value when it is not usable.
// Level and gold are whole numbers: the unscrambled value lies a rounding error off the whole
// number that was saved, so it is rounded, not cut (cutting would turn 5 saved into 4 read).
float usable_value(const saved_number& n, float value) {
    if (!std::isfinite(value)) return n.new_game;
    switch (n.rule) {
        case check::finite: return value;
        case check::positive: return value > 0 ? value : n.new_game;
        case check::whole: return std::fabs(value) < gold_limit ? std::nearbyint(value) : n.new_game;
    }
    return n.new_game;
}

std::string data_path(const std::string& name) { return g.settings.engine_snap_shot + name; }

// One clear line, once per run, in the engine log and on stderr; the game goes on without saving.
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

// Whether files can be written now; reports the reason when not.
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

void apply_numbers(const float (&values)[saved_count]) {
    for (size_t i = 0; i < saved_count; ++i) saved_numbers[i].set(g.player, usable_value(saved_numbers[i], values[i]));
    g.world.switches.quest_xp_reward = 0;
}

}  // namespace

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

bool save_player() {
    const player_t& p = g.player;
    if (!(p.hp > 0)) return false;
    g.run.kept_save.clear();
    for (const saved_number& n : saved_numbers) g.run.kept_save.push_back(n.get(p));
    if (!can_save()) return false;

    plat::line_writer out;
    const std::string path = data_path(g.settings.player_save_file);
    if (g.settings.player_save_file.empty() || !out.create(path)) {
        report_save_failure("the save file " + path + " cannot be written");
        return false;
    }
    for (size_t i = 0; i < saved_count; ++i) {
        const saved_number& n = saved_numbers[i];
        const float v = g.run.kept_save[i];
        const std::string text = n.rule == check::whole ? std::to_string(static_cast<int64_t>(v)) : format_number(v);
        out.write_line(scramble_value(text));
    }
    if (!out.close()) {
        report_save_failure("the save file " + path + " cannot be written");
        return false;
    }
    return true;
}

void load_player() {
    float values[saved_count];
    for (size_t i = 0; i < saved_count; ++i) values[i] = saved_numbers[i].new_game;
    // While saving fails, the numbers of the last save live on in memory instead of the file.
    if (g.run.saving_failed && g.run.kept_save.size() == saved_count) {
        for (size_t i = 0; i < saved_count; ++i) values[i] = g.run.kept_save[i];
        apply_numbers(values);
        return;
    }
    plat::line_reader file;
    if (!g.settings.player_save_file.empty() && scrambling_available() &&
        file.open(data_path(g.settings.player_save_file))) {
        for (size_t i = 0; i < saved_count && !file.eof(); ++i) {
            const std::string_view line = file.next_line();
            if (line.find_first_not_of(" \t") == std::string_view::npos) continue;  // nothing saved here
            values[i] = unscramble_value(static_cast<float>(parse_float(line)));
        }
    }
    apply_numbers(values);
}

void reset_player() {
    const float (&values)[saved_count] = {10, 10, 0, 100, 0, 10, 10, 0, 0};
    apply_numbers(values);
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
