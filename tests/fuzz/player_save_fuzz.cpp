// Fuzz target: the key file and the player save, read, saved and read again. The input is the key
// file, a line "====" and the save file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/data_directory.h"
#include "core/random.h"
#include "engine/engine_state.h"
#include "fuzz_support.h"
#include "player/player_save.h"

namespace {

// The saved numbers of the player record, in one row for comparing.
struct saved_row {
    float hp, hp_max, xp, xp_needed, level, shield_max, axe, xp_pending;
    int64_t gold;
};

saved_row saved_numbers() {
    const velmoor::player_t& p = velmoor::g.player;
    return {p.hp, p.hp_max, p.xp, p.xp_needed, p.level, p.shield_max, p.axe, p.xp_pending, p.gold};
}

// Play gives values like these: hit points, experience, powers and gold. Beyond them (1e-30,
// 1e30) the save format makes no promise.
bool game_value(float v) { return v == 0 || (std::fabs(v) >= 1e-2f && std::fabs(v) <= 1e9f); }

// Bit for bit, so that 99 and 99.0000076 differ.
bool same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::begin_input();
    fuzz_support::fresh_save_folder();
    velmoor::g.settings.player_save_file = "player.sav";
    velmoor::random_seed(1);
    const fuzz_support::two_parts input = fuzz_support::split(fuzz_support::text(data, size));
    fuzz_support::write_text("snap/KEY", input.first);
    fuzz_support::write_text("snap/player.sav", input.second);

    velmoor::read_key_file();
    // An unusable key is replaced by a new one, so values are never scrambled with 0.
    fuzz_support::require(velmoor::scrambling_available(), "no usable key after reading the key file");
    velmoor::load_player();
    const saved_row first = saved_numbers();
    for (const float v : {first.hp, first.hp_max, first.xp, first.xp_needed, first.level, first.shield_max, first.axe,
                          first.xp_pending})
        fuzz_support::require(std::isfinite(v), "a loaded value is not finite");
    fuzz_support::require(first.hp > 0 && first.hp_max > 0 && first.xp_needed > 0,
                          "hit points or the experience need loaded as 0 or less");
    fuzz_support::require(first.level == std::nearbyint(first.level), "the level loaded is no whole number");

    fuzz_support::require(velmoor::save_player(), "a living player was not saved");
    velmoor::load_player();
    const saved_row again = saved_numbers();
    const std::pair<float, float> pairs[] = {{first.hp, again.hp},           {first.hp_max, again.hp_max},
                                             {first.xp, again.xp},           {first.xp_needed, again.xp_needed},
                                             {first.level, again.level},     {first.shield_max, again.shield_max},
                                             {first.axe, again.axe},         {first.xp_pending, again.xp_pending}};
    for (const auto& [before, after] : pairs)
        if (game_value(before)) fuzz_support::require(same(before, after), "a saved value came back changed");
    if (std::llabs(first.gold) <= 1000000000) fuzz_support::require(first.gold == again.gold, "the gold came back changed");
    fuzz_support::end_input();
    return 0;
}
