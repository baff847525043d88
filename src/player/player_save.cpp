// The player save file: the player's nine scrambled numbers, their new-game values and what makes
// a read value usable.
#include "player/player_save.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "core/data_directory.h"
#include "core/numbers.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "player/respawn.h"

namespace velmoor {
namespace {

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

void apply_numbers(const float (&values)[saved_count]) {
    for (size_t i = 0; i < saved_count; ++i) saved_numbers[i].set(g.player, usable_value(saved_numbers[i], values[i]));
    g.world.switches.quest_xp_reward = 0;
}

}  // namespace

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

}  // namespace velmoor
