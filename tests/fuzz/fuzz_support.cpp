// Shared set-up of the fuzz targets: one headless platform for the process, a clean engine state
// and a scratch folder per input.
#include "fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/engine_state.h"
#include "platform/platform.h"
#include "world/world_file.h"

namespace fuzz_support {

namespace {

std::string make_scratch() {
    // Memory-backed when the system has it: every input is written and read back as a file.
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    std::string pattern = (base / "velmoor-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern + "/";
}

const std::string& scratch() {
    static const std::string dir = make_scratch();
    return dir;
}

}  // namespace

const std::string& begin_input() {
    static const bool started = [] {
        if (!plat::start_headless(64, 48)) std::abort();
        scratch();  // made before the clean-up is registered, so it is still there when that runs
        // The game runs in its base folder and relative paths in its files resolve there; so do
        // the inputs' relative paths here, instead of in the folder the fuzzer was started from.
        if (::chdir(scratch().c_str()) != 0) std::abort();
        // Pictures that fail to load are replaced by the placeholder at the size the world gives.
        const std::vector<uint8_t> grey(4 * 4 * 4, 160);
        plat::write_png_rgba(scratch() + "placeholder.png", 4, 4, grey);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratch(), ignored);
        });
        return true;
    }();
    (void)started;
    velmoor::reset_engine_state();
    velmoor::settings_t& s = velmoor::g.settings;
    velmoor::g.run.base_dir = scratch();
    velmoor::g.run.home_dir = scratch() + "home/";
    velmoor::g.run.engine_internal_screen_w = 64;
    velmoor::g.run.engine_internal_screen_h = 48;
    s.engine_internal_screen_w_f = 64;
    s.engine_internal_screen_h_f = 48;
    s.graphic_path = scratch();
    s.soundpath = scratch();
    s.world_source = scratch();
    s.engine_snap_shot = scratch() + "snap/";
    s.anim_path = "anim/";
    s.npc_txt = scratch() + "npc/";
    s.gfx_place_holder = scratch() + "placeholder.png";
    return scratch();
}

std::string write_input(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = scratch() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

void end_input() {
    using velmoor::g;
    velmoor::unload_world();
    // The state reset forgets handles without freeing them, so what the settings files loaded is
    // freed here; otherwise every input would keep its pictures and sounds for the whole run.
    velmoor::player_core_t& c = g.player_core;
    for (plat::sprite s : {c.health_bar_sprite, c.health_bar_back_sprite, c.xp_bar_sprite, c.xp_bar_back_sprite,
                           c.quest_bar_sprite, c.quest_bar_back_sprite, c.shield_sprite, c.shield_bar_sprite,
                           c.health_bar_symbol_sprite, c.inventory_banner_sprite, c.inventory_banner_topper_sprite,
                           g.pass.quest_object})
        plat::free_sprite(s);
    for (const velmoor::interface_element& e : g.pass.interface_elements) plat::free_sprite(e.sprite);
    for (plat::sound s : {c.player_sound_on_death, c.player_sound_on_level_up, c.player_sound_on_found_all_gems,
                          c.player_sound_on_fight, c.player_sound_on_shield_charge, c.player_sound_on_win,
                          c.player_inventory_pick_up_sound, c.player_shield_sound, c.player_axe_hit_enemy_sound,
                          c.player_hit_by_enemy_sound, g.settings.game_pause_song_sound,
                          g.settings.text_window_pop_up_snd})
        plat::free_sound(s);
    velmoor::reset_engine_state();
}

std::string_view text(const uint8_t* data, size_t size) {
    return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

two_parts split(std::string_view input) {
    constexpr std::string_view separator = "\n====\n";
    const size_t at = input.find(separator);
    if (at == std::string_view::npos) return {input, {}};
    return {input.substr(0, at), input.substr(at + separator.size())};
}

std::string write_text(const std::string& name, std::string_view text) {
    const std::filesystem::path path = scratch() + name;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return path.string();
}

const std::string& fresh_save_folder() {
    static const std::string dir = scratch() + "snap/";
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir, ignored);
    velmoor::g.settings.engine_snap_shot = dir;
    return dir;
}

std::string read_whole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

}  // namespace fuzz_support
