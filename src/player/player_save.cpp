// The player save file: the player's nine scrambled numbers, their new-game values and what makes
// a read value usable.
#include "player/player_save.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data_directory.h"
#include "core/numbers.h"
#include "core/save_set.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "player/respawn.h"

namespace velmoor {
namespace {

// What makes a read value usable; anything else takes the new-game value.
enum class check { finite, positive, whole };

// One line of the save file, in file order.
struct saved_number {
    double new_game;
    check rule;
    double (*get)(const player_t&);
    void (*set)(player_t&, double);
};

#define VELMOOR_SAVED_FLOAT(field, start, rule)                                           \
    saved_number {                                                                        \
        start, rule, [](const player_t& p) { return static_cast<double>(p.field); },     \
            [](player_t& p, double v) { p.field = static_cast<float>(v); }                \
    }

// Gold beyond this cannot come from play and would not come back exactly (whole numbers stay
// exact in the double-precision scrambling up to about 2^50).
constexpr double gold_limit = 1e15;

const saved_number saved_numbers[] = {
    VELMOOR_SAVED_FLOAT(hp, 10, check::positive),
    VELMOOR_SAVED_FLOAT(hp_max, 10, check::positive),
    VELMOOR_SAVED_FLOAT(xp, 0, check::finite),
    // A need of 0 or less would level the player up without end.
    VELMOOR_SAVED_FLOAT(xp_needed, 100, check::positive),
    VELMOOR_SAVED_FLOAT(level, 0, check::whole),
    VELMOOR_SAVED_FLOAT(shield_max, 10, check::finite),
    VELMOOR_SAVED_FLOAT(axe, 10, check::finite),
    saved_number{0, check::whole, [](const player_t& p) { return static_cast<double>(p.gold); },
                 [](player_t& p, double v) { p.gold = static_cast<int64_t>(v); }},
    VELMOOR_SAVED_FLOAT(xp_pending, 0, check::finite),
};
#undef VELMOOR_SAVED_FLOAT

constexpr size_t saved_count = std::size(saved_numbers);

// The value as it goes into the player record, or the new-game value when it is not usable.
// Level and gold are whole numbers: a save of the old single-precision scrambling can give one
// back a rounding error off, so it is rounded, not cut (cutting would turn 5 saved into 4 read).
// The floats must stay finite once they are floats.
double usable_value(const saved_number& n, double value) {
    if (!std::isfinite(value)) return n.new_game;
    switch (n.rule) {
        case check::finite: return std::isfinite(static_cast<float>(value)) ? value : n.new_game;
        case check::positive: return value > 0 && std::isfinite(static_cast<float>(value)) ? value : n.new_game;
        case check::whole: return std::fabs(value) < gold_limit ? std::nearbyint(value) : n.new_game;
    }
    return n.new_game;
}

void apply_numbers(const double (&values)[saved_count]) {
    for (size_t i = 0; i < saved_count; ++i) saved_numbers[i].set(g.player, usable_value(saved_numbers[i], values[i]));
    g.world.switches.quest_xp_reward = 0;
}

}  // namespace

std::string player_save_text(const std::vector<double>& numbers) {
    std::string text;
    for (size_t i = 0; i < saved_count && i < numbers.size(); ++i) {
        text += scramble_number(numbers[i]);
        text += "\r\n";
    }
    return text;
}

bool save_player() {
    const player_t& p = g.player;
    if (!(p.hp > 0)) return false;
    g.run.kept_save.clear();
    for (const saved_number& n : saved_numbers) g.run.kept_save.push_back(n.get(p));
    // Without a file name the game keeps no numbers.
    const std::string& name = g.settings.player_save_file;
    if (name.empty() || !can_save()) return false;
    if (!plain_file_name(name)) {
        report_save_failure("the save file name \"" + name + "\" (PLAYER_SAVE_FILE) is no file name of the data directory");
        return false;
    }
    begin_save();
    put_saved_file(name, player_save_text(g.run.kept_save));
    return finish_save();
}

void load_player() {
    double values[saved_count];
    for (size_t i = 0; i < saved_count; ++i) values[i] = saved_numbers[i].new_game;
    // While saving fails, the numbers of the last save live on in memory instead of the file.
    if (g.run.saving_failed && g.run.kept_save.size() == saved_count) {
        for (size_t i = 0; i < saved_count; ++i) values[i] = g.run.kept_save[i];
        apply_numbers(values);
        return;
    }
    plat::line_reader file;
    if (plain_file_name(g.settings.player_save_file) && scrambling_available() &&
        file.open(data_path(g.settings.player_save_file))) {
        for (size_t i = 0; i < saved_count && !file.eof(); ++i) {
            // A line that is no number (empty, garbled, edited) keeps the new-game value.
            if (const std::optional<double> value = unscramble_text(file.next_line())) values[i] = *value;
        }
    }
    apply_numbers(values);
}

void reset_player() {
    const double (&values)[saved_count] = {10, 10, 0, 100, 0, 10, 10, 0, 0};
    apply_numbers(values);
}

}  // namespace velmoor
