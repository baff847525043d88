// Engine configuration reader: one table of keys and the rule each applies.
#include "core/configuration.h"

#include <string_view>
#include <unordered_map>

#include "core/data_directory.h"
#include "engine/engine_state.h"
#include "core/numbers.h"
#include "platform/platform.h"

namespace velmoor {
namespace {

using rule = void (*)(const std::string& value);

settings_t& s() { return g.settings; }

// A flag keeps the parsed number's low 8 bits in a signed byte.
int8_t flag_value(const std::string& v) { return static_cast<int8_t>(parse_int(v)); }
int8_t positive_or_parsed(const std::string& v) {
    int8_t f = flag_value(v);
    return f > 0 ? 1 : f;
}
int8_t positive_or_zero(const std::string& v) { return flag_value(v) > 0 ? 1 : 0; }
int32_t int32_value(const std::string& v) { return static_cast<int32_t>(parse_int(v)); }
float float_value(const std::string& v) { return static_cast<float>(parse_float(v)); }

// Sound keys may repeat; each occurrence loads the file again, so the older handle is freed.
void load_streamed(plat::sound& handle, const std::string& value) {
    plat::free_sound(handle);
    handle = plat::load_sound(s().soundpath + value, true);
}

const std::unordered_map<std::string_view, rule>& rules() {
    static const std::unordered_map<std::string_view, rule> table = {
        {"OSVERSION", [](const std::string& v) {
             if (v == "WIN7") s().osversion = 80;
             else if (v == "WIN8") s().osversion = 90;
             else if (v == "WIN10") s().osversion = 110;
             else if (v == "WIN_ANY") s().osversion = 13;
         }},
        {"ENGINE_MODE", [](const std::string&) {}},
        {"EXTEND_PROCEDURAL", [](const std::string& v) { s().extend_procedural = positive_or_zero(v); }},
        {"VSYNC", [](const std::string& v) { s().vsync = flag_value(v) == 0 ? 0 : 1; }},
        {"SHOW_VERSION_INFO", [](const std::string& v) { s().show_version_info = positive_or_parsed(v); }},
        {"GAME_PAUSE_SONG", [](const std::string& v) { load_streamed(s().game_pause_song_sound, v); }},
        {"LANGUAGE", [](const std::string& v) { if (v == "DE") s().language = language_german; }},
        {"NPC_FONT", [](const std::string& v) { s().npc_font = v; }},
        {"NPC_FONT_SIZE", [](const std::string& v) { s().npc_font_size = float_value(v); }},
        {"GUI_FONT", [](const std::string& v) { s().gui_font = v; }},
        {"GUI_FONT_SIZE", [](const std::string& v) { s().gui_font_size = float_value(v); }},
        {"SHOW_GUI_TEXT", [](const std::string& v) { s().show_gui_text = positive_or_zero(v); }},
        {"NPC_TXT", [](const std::string& v) { s().npc_txt = v; }},
        {"SHOW_NPC_CORE", [](const std::string& v) { s().show_npc_core = positive_or_parsed(v); }},
        {"GRAPHIC_PATH", [](const std::string& v) { s().graphic_path = v; }},
        {"ANIM_PATH", [](const std::string& v) { s().anim_path = v; }},
        {"GRAPHIC_FILES", [](const std::string& v) { s().graphic_files = v; }},
        {"WORLD_MAP", [](const std::string& v) { s().world_map = v; }},
        {"WORLD_SOURCE", [](const std::string& v) { s().world_source = g.run.base_dir + v; }},
        {"NPC_TEXT_MAXIMUM_ALTERNATIVE", [](const std::string& v) { s().npc_text_maximum_alternative = flag_value(v); }},
        {"SOUNDPATH", [](const std::string& v) { s().soundpath = g.run.base_dir + v; }},
        {"ENGINE_INTERNAL_SCREEN_W", [](const std::string& v) {
             g.run.engine_internal_screen_w = int32_value(v);
             s().engine_internal_screen_w_f = static_cast<float>(g.run.engine_internal_screen_w);
         }},
        {"ENGINE_INTERNAL_SCREEN_H", [](const std::string& v) {
             g.run.engine_internal_screen_h = int32_value(v);
             s().engine_internal_screen_h_f = static_cast<float>(g.run.engine_internal_screen_h);
         }},
        {"AI_GFX_PATH", [](const std::string& v) { s().ai_gfx_path = v; }},
        {"GFX_PLACE_HOLDER", [](const std::string& v) { s().gfx_place_holder = v; }},
        {"SHOW_ENEMY_HP", [](const std::string& v) { s().show_enemy_hp = flag_value(v) < 1 ? 0 : 1; }},
        {"QUALITY", [](const std::string& v) { s().quality = v == "BEST" ? 1 : 0; }},
        {"SILENT_ERROR", [](const std::string& v) { s().silent_error = v == "YES" ? 1 : 0; }},
        {"SHOW_DEBUG", [](const std::string& v) { g.run.show_debug = v == "YES" ? 1 : 0; }},
        {"QUESTDONELIST", [](const std::string& v) { s().questdonelist = v; }},
        {"CONTROLLER_ONLY_MODE", [](const std::string& v) { s().controller_only_mode = flag_value(v); }},
        {"BOOTSCREEN", [](const std::string& v) { s().bootscreen = v; }},
        {"NO_CONTROLLER", [](const std::string& v) { s().no_controller = v; }},
        {"GFXLOAD", [](const std::string& v) { s().gfxload = v; }},
        {"ENTRYPOINT", [](const std::string& v) {
             s().entrypoint = v;
             g.run.next_world = v;
         }},
        {"PLAYER_WIN_WORLD", [](const std::string& v) { s().player_win_world = v; }},
        {"GLOBAL_SOUND_VOLUME", [](const std::string& v) { s().global_sound_volume = int32_value(v); }},
        {"TICKS", [](const std::string& v) {
             int64_t per_second = parse_int(v);
             if (per_second > 0) s().ticks = static_cast<int32_t>(1000 / per_second);
         }},
        {"GFXPAUSE", [](const std::string& v) { s().gfxpause = v; }},
        {"QUESTSYSTEM", [](const std::string& v) { s().questsystem = g.run.base_dir + v; }},
        {"QUESTLOGIC", [](const std::string& v) { s().questlogic = g.run.base_dir + v; }},
        {"INFO_TEXT", [](const std::string& v) { s().info_text = g.run.base_dir + v; }},
        {"GFXQUIT", [](const std::string& v) { s().gfxquit = v; }},
        {"GFXCONTINUE", [](const std::string& v) { s().gfxcontinue = v; }},
        {"DIALOG_BANNER", [](const std::string& v) { s().dialog_banner = v; }},
        {"GFXGAMEOVER", [](const std::string& v) { s().gfxgameover = v; }},
        {"WORLDFIGHTGFX", [](const std::string& v) { s().worldfightgfx = v; }},
        {"TEXT_WINDOW_POP_UP_SND", [](const std::string& v) { load_streamed(s().text_window_pop_up_snd, v); }},
        {"TEXT_FIELD_INTENSY", [](const std::string& v) { s().text_field_intensy = int32_value(v); }},
        {"FULLSCREEN", [](const std::string& v) { s().fullscreen = v == "NO" ? 0 : 1; }},
        {"PLAYER_SFX_INI", [](const std::string& v) { s().player_sfx_ini = g.run.base_dir + v; }},
        {"INTERFACE_SFX_INI", [](const std::string& v) { s().interface_sfx_ini = g.run.base_dir + v; }},
        {"ENGINE_SNAP_SHOT", [](const std::string& v) { set_up_data_directory(v); }},
        {"USE_VIRTUAL_BUFFER", [](const std::string& v) { s().use_virtual_buffer = flag_value(v); }},
        {"VIRTUAL_BUFFER_MAX_OBJECTS", [](const std::string& v) {
             s().virtual_buffer_max_objects = int32_value(v);
             if (s().virtual_buffer_max_objects < 1) s().use_virtual_buffer = 0;
         }},
        {"GLOBAL_ENGINE_EFFECTS", [](const std::string& v) { s().global_engine_effects = v; }},
        {"USE_MAP_EXTENDER", [](const std::string& v) { s().use_map_extender = flag_value(v); }},
        {"OBJECT_LIMIT", [](const std::string& v) {
             s().object_limit_base = int32_value(v);
             g.run.object_limit = s().object_limit_base;
         }},
        {"OBJECT_LIMIT_OVERIDE", [](const std::string& v) { s().object_limit_overide = int32_value(v); }},
        {"BUTTERFLYEFFECT", [](const std::string& v) { s().butterflyeffect = parse_int(v); }},
        {"PLAYER_SAVE_FILE", [](const std::string& v) { s().player_save_file = v; }},
        {"PLAYER_INVENTORY_SNAPSHOT", [](const std::string& v) { s().player_inventory_snapshot = v; }},
        {"PLAYER_SAVE_PAUSE", [](const std::string& v) {
             // Seconds; compared before multiplying so that absurd numbers cannot overflow.
             int64_t seconds = parse_int(v);
             s().player_save_pause = (seconds > 30 || seconds < 0) ? 10000 : static_cast<int32_t>(seconds * 1000);
             g.run.next_rest_time = plat::clock_ms() + s().player_save_pause;
         }},
        {"PAUSE_ON_RANDOM_ACTION", [](const std::string& v) { s().pause_on_random_action = int32_value(v); }},
        {"SHOW_DONATION_REQUEST", [](const std::string& v) { if (parse_int(v) == 0) s().show_donation_request = 0; }},
    };
    return table;
}

}  // namespace

bool is_engine_setting(const std::string& key) { return rules().count(key) != 0; }

void apply_engine_setting(const std::string& key_line, const std::string& value_line) {
    std::string key = trim_spaces(key_line);
    auto found = rules().find(key);
    if (found == rules().end()) return;
    found->second(trim_spaces(value_line));
}

void read_engine_configuration(const std::string& path) {
    plat::line_reader file;
    if (!file.open(path)) return;
    while (!file.eof()) {
        std::string key = file.read_line();
        std::string value = file.read_line();  // "" when the file ends after the key
        apply_engine_setting(key, value);
    }
    file.close();
    read_effects_file();
}

void read_effects_file() {
    plat::line_reader file;
    if (s().global_engine_effects.empty() || !file.open(s().global_engine_effects)) return;
    while (!file.eof()) {
        std::string line = file.read_line();
        float* target = nullptr;
        if (line == "SHADOW_SYSTEM_START") target = &s().shadow_system_start;
        else if (line == "SHADOW_SYSTEM_STEP") target = &s().shadow_system_step;
        else if (line == "SHADOW_SYSTEM_MAXIMUM") target = &s().shadow_system_maximum;
        if (target) *target = float_value(file.read_line());
    }
}

}  // namespace velmoor
