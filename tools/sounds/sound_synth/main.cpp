// sound_synth: writes every sound of the demo game into a sound folder (data/sound/).
// Usage: sound_synth OUTPUT_DIR [NAME...]   (names as in the table below; none = all)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "ogg_vorbis.h"
#include "sounds.h"

namespace {

struct sound_file {
    const char* name;               // path below the sound folder, as the data files name it
    synth::buffer (*make)();
    float quality;                  // Vorbis VBR quality: music is kept small, effects a little finer
};

// World songs lie directly in the sound folder: the engine takes only the file part of a world's
// WORLD_GLOBAL_SOUND. The player core file names the player's sounds below player/.
const sound_file files[] = {
    {"title.ogg", synth::title_song, 0.1f},
    {"town.ogg", synth::town_song, 0.1f},
    {"houses.ogg", synth::houses_song, 0.1f},
    {"meadow.ogg", synth::meadow_song, 0.1f},
    {"pause.ogg", synth::pause_song, 0.1f},
    {"swamp.ogg", synth::swamp_song, 0.1f},
    {"swamp_attack.ogg", synth::swamp_attack_song, 0.1f},
    {"dungeon.ogg", synth::dungeon_song, 0.1f},
    {"temple.ogg", synth::temple_song, 0.1f},
    {"moor.ogg", synth::moor_song, 0.1f},
    {"end.ogg", synth::end_song, 0.1f},
    {"player/fight.ogg", synth::fight_song, 0.1f},
    {"player/death.ogg", synth::death_sound, 0.3f},
    {"player/level_up.ogg", synth::level_up_sound, 0.3f},
    {"player/all_gems.ogg", synth::all_gems_sound, 0.3f},
    {"player/shield_charge.ogg", synth::shield_charge_sound, 0.3f},
    {"player/win.ogg", synth::win_sound, 0.3f},
    {"player/pick_up.ogg", synth::pick_up_sound, 0.3f},
    {"player/shield.ogg", synth::shield_sound, 0.3f},
    {"player/axe_hit.ogg", synth::axe_hit_sound, 0.3f},
    {"axe_throw.ogg", synth::axe_throw_sound, 0.3f},
    {"player/hit_by_enemy.ogg", synth::hit_by_enemy_sound, 0.3f},
    {"text_pop_up.ogg", synth::text_pop_up_sound, 0.3f},
    {"coin.ogg", synth::coin_sound, 0.3f},
    {"crate_open.ogg", synth::crate_open_sound, 0.3f},
    {"power_up.ogg", synth::power_up_sound, 0.3f},
    {"spider_step.ogg", synth::spider_step_sound, 0.3f},
    {"spider_chatter.ogg", synth::spider_chatter_sound, 0.3f},
    {"spider_hiss.ogg", synth::spider_hiss_sound, 0.3f},
    {"spider_squish.ogg", synth::spider_squish_sound, 0.3f},
    {"rune_road.ogg", synth::rune_road_sound, 0.3f},
    {"save_point.ogg", synth::save_point_sound, 0.3f},
    {"gate.ogg", synth::gate_sound, 0.3f},
    {"egg_hatch.ogg", synth::egg_hatch_sound, 0.3f},
    {"brood.ogg", synth::brood_sound, 0.3f},
    {"spider_mother.ogg", synth::spider_mother_sound, 0.3f},
    {"spider_mother_squish.ogg", synth::spider_mother_squish_sound, 0.3f},
    {"boulder_roll.ogg", synth::boulder_roll_sound, 0.3f},
    {"flame.ogg", synth::flame_sound, 0.3f},
    {"lever.ogg", synth::lever_sound, 0.3f},
    {"iron_gate.ogg", synth::iron_gate_sound, 0.3f},
    {"slime.ogg", synth::slime_sound, 0.3f},
    {"cockroach_step.ogg", synth::cockroach_step_sound, 0.3f},
    {"cockroach_hiss.ogg", synth::cockroach_hiss_sound, 0.3f},
    {"cockroach_crunch.ogg", synth::cockroach_crunch_sound, 0.3f},
    {"gem.ogg", synth::gem_sound, 0.3f},
    {"crate_step.ogg", synth::crate_step_sound, 0.3f},
};

// FNV-1a of the name: each file gets its own fixed Ogg stream serial number.
uint32_t serial_of(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sound_synth OUTPUT_DIR [NAME...]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::vector<std::string> only(argv + 2, argv + argc);
    try {
        for (const sound_file& f : files) {
            if (!only.empty() && std::find(only.begin(), only.end(), f.name) == only.end()) continue;
            const std::filesystem::path path = out / f.name;
            std::filesystem::create_directories(path.parent_path());
            const synth::buffer b = f.make();
            synth::write_ogg(path.string(), b, f.quality, serial_of(f.name));
            std::printf("%-26s %6.2f s %7ju bytes\n", f.name, b.seconds(),
                        static_cast<uintmax_t>(std::filesystem::file_size(path)));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sound_synth: %s\n", e.what());
        return 1;
    }
    return 0;
}
