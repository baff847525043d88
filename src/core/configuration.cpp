// Engine configuration reader and the effects file it names: a key table for each.
#include "core/configuration.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "core/data_directory.h"
#include "core/numbers.h"
#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {
namespace {

// Short name for the settings that the table entries below write to.
settings_t& s() { return g.settings; }

// A flag keeps the parsed number's low 8 bits in a signed byte.
int8_t flag_value(const key_value& v) { return static_cast<int8_t>(v.integer); }
// Any positive flag becomes 1, while zero and negative numbers stay as they are: 5 gives 1, -3
// stays -3. The sign is judged after the cut to 8 bits, so 200 is read as -56 and stays -56.
int8_t positive_or_parsed(const key_value& v) {
    int8_t f = flag_value(v);
    return f > 0 ? 1 : f;
}
// Like positive_or_parsed, but negative numbers become 0 as well: -3 gives 0, and so does 200,
// which is -56 in a signed byte.
int8_t positive_or_zero(const key_value& v) { return flag_value(v) > 0 ? 1 : 0; }
// Keeps the low 32 bits. Entries that must hold for larger numbers limit the value first, as
// SPAWN_CEILING does.
int32_t int32_value(const key_value& v) { return static_cast<int32_t>(v.integer); }
float float_value(const key_value& v) { return static_cast<float>(v.number); }
std::string text(const key_value& v) { return std::string(v.text); }

// Sound keys may repeat; each occurrence loads the file again, so the older handle is freed.
void load_streamed(plat::sound& handle, const key_value& v) {
    // On the first occurrence the handle is still 0, the value for no sound, and is passed on all
    // the same.
    plat::free_sound(handle);
    // Uses the sound path as it stands at this moment, so SOUNDPATH has to be applied before the
    // keys that load a sound.
    handle = plat::load_sound(s().soundpath + text(v), true);
}

// Values are trimmed before anything reads them, numbers included.
double trimmed_float(std::string_view value) { return parse_float(key_trimmed(value)); }

using k = value_kind;
using v_t = const key_value&;

// Each entry gives the key, the kind that selects how the value is prepared, and the function that
// stores it. Some entries do more than store: they load a sound, set up the data directory or
// change the run state in g.run, so applying a key again repeats that work too.
const key_entry<> configuration_entries[] = {
    {"OSVERSION", k::trimmed, [](v_t v) {
         // The comparison is exact, case included. An unknown name leaves the code as it was,
         // which is 0 if nothing has set it.
         if (v.text == "WIN7") s().osversion = 80;
         else if (v.text == "WIN8") s().osversion = 90;
         else if (v.text == "WIN10") s().osversion = 110;
         else if (v.text == "WIN_ANY") s().osversion = 13;
     }},
    {"ENGINE_MODE", k::text, [](v_t) {}},
    {"EXTEND_PROCEDURAL", k::integer, [](v_t v) { s().extend_procedural = positive_or_zero(v); }},
    {"VSYNC", k::integer, [](v_t v) { s().vsync = flag_value(v) == 0 ? 0 : 1; }},
    {"SHOW_VERSION_INFO", k::integer, [](v_t v) { s().show_version_info = positive_or_parsed(v); }},
    {"GAME_PAUSE_SONG", k::trimmed, [](v_t v) { load_streamed(s().game_pause_song_sound, v); }},
    {"LANGUAGE", k::trimmed, [](v_t v) { if (v.text == "DE") s().language = language_german; }},
    {"NPC_FONT", k::trimmed, [](v_t v) { s().npc_font = text(v); }},
    {"NPC_FONT_SIZE", k::number, [](v_t v) { s().npc_font_size = float_value(v); }},
    {"GUI_FONT", k::trimmed, [](v_t v) { s().gui_font = text(v); }},
    {"GUI_FONT_SIZE", k::number, [](v_t v) { s().gui_font_size = float_value(v); }},
    {"SHOW_GUI_TEXT", k::integer, [](v_t v) { s().show_gui_text = positive_or_zero(v); }},
    {"NPC_TXT", k::trimmed, [](v_t v) { s().npc_txt = text(v); }},
    {"SHOW_NPC_CORE", k::integer, [](v_t v) { s().show_npc_core = positive_or_parsed(v); }},
    {"GRAPHIC_PATH", k::trimmed, [](v_t v) { s().graphic_path = text(v); }},
    {"ANIM_PATH", k::trimmed, [](v_t v) { s().anim_path = text(v); }},
    {"GRAPHIC_FILES", k::trimmed, [](v_t v) { s().graphic_files = text(v); }},
    {"WORLD_MAP", k::trimmed, [](v_t v) { s().world_map = text(v); }},
    {"WORLD_SOURCE", k::trimmed, [](v_t v) { s().world_source = g.run.base_dir + text(v); }},
    {"NPC_TEXT_MAXIMUM_ALTERNATIVE", k::integer, [](v_t v) { s().npc_text_maximum_alternative = flag_value(v); }},
    {"SOUNDPATH", k::trimmed, [](v_t v) { s().soundpath = g.run.base_dir + text(v); }},
    {"ENGINE_INTERNAL_SCREEN_W", k::integer, [](v_t v) {
         // The width is kept twice: a world file may change the integer in g.run, while the float
         // in the settings keeps the configured size.
         g.run.engine_internal_screen_w = int32_value(v);
         s().engine_internal_screen_w_f = static_cast<float>(g.run.engine_internal_screen_w);
     }},
    {"ENGINE_INTERNAL_SCREEN_H", k::integer, [](v_t v) {
         g.run.engine_internal_screen_h = int32_value(v);
         s().engine_internal_screen_h_f = static_cast<float>(g.run.engine_internal_screen_h);
     }},
    {"AI_GFX_PATH", k::trimmed, [](v_t v) { s().ai_gfx_path = text(v); }},
    {"GFX_PLACE_HOLDER", k::trimmed, [](v_t v) { s().gfx_place_holder = text(v); }},
    {"LINK_TABLE", k::trimmed, [](v_t v) { s().link_table = std::string(v.text); }},
    {"SHOW_ENEMY_HP", k::integer, [](v_t v) { s().show_enemy_hp = flag_value(v) < 1 ? 0 : 1; }},
    {"QUALITY", k::trimmed, [](v_t v) { s().quality = v.text == "BEST" ? 1 : 0; }},
    {"SILENT_ERROR", k::trimmed, [](v_t v) { s().silent_error = v.text == "YES" ? 1 : 0; }},
    {"SHOW_DEBUG", k::trimmed, [](v_t v) { g.run.show_debug = v.text == "YES" ? 1 : 0; }},
    {"QUESTDONELIST", k::trimmed, [](v_t v) { s().questdonelist = text(v); }},
    {"CONTROLLER_ONLY_MODE", k::integer, [](v_t v) { s().controller_only_mode = flag_value(v); }},
    {"BOOTSCREEN", k::trimmed, [](v_t v) { s().bootscreen = text(v); }},
    {"NO_CONTROLLER", k::trimmed, [](v_t v) { s().no_controller = text(v); }},
    {"GFXLOAD", k::trimmed, [](v_t v) { s().gfxload = text(v); }},
    {"ENTRYPOINT", k::trimmed, [](v_t v) {
         // Two copies with different lives: the setting keeps the first world of a new game, while
         // next_world names the world wanted now and changes during the run.
         s().entrypoint = text(v);
         g.run.next_world = text(v);
     }},
    {"PLAYER_WIN_WORLD", k::trimmed, [](v_t v) { s().player_win_world = text(v); }},
    {"GLOBAL_SOUND_VOLUME", k::integer, [](v_t v) { s().global_sound_volume = int32_value(v); }},
    {"TICKS", k::integer, [](v_t v) {
         // Turns steps per second into a period in whole milliseconds: 50 gives 20, and 60 gives
         // 16 because the division drops the rest. Zero and negative numbers leave the period
         // alone, which also keeps a zero out of the division.
         if (v.integer > 0) s().ticks = static_cast<int32_t>(1000 / v.integer);
     }},
    {"GFXPAUSE", k::trimmed, [](v_t v) { s().gfxpause = text(v); }},
    {"QUESTSYSTEM", k::trimmed, [](v_t v) { s().questsystem = g.run.base_dir + text(v); }},
    {"QUESTLOGIC", k::trimmed, [](v_t v) { s().questlogic = g.run.base_dir + text(v); }},
    {"INFO_TEXT", k::trimmed, [](v_t v) { s().info_text = g.run.base_dir + text(v); }},
    {"GFXQUIT", k::trimmed, [](v_t v) { s().gfxquit = text(v); }},
    {"GFXCONTINUE", k::trimmed, [](v_t v) { s().gfxcontinue = text(v); }},
    {"DIALOG_BANNER", k::trimmed, [](v_t v) { s().dialog_banner = text(v); }},
    {"GFXGAMEOVER", k::trimmed, [](v_t v) { s().gfxgameover = text(v); }},
    {"WORLDFIGHTGFX", k::trimmed, [](v_t v) { s().worldfightgfx = text(v); }},
    {"TEXT_WINDOW_POP_UP_SND", k::trimmed, [](v_t v) { load_streamed(s().text_window_pop_up_snd, v); }},
    {"TEXT_FIELD_INTENSY", k::integer, [](v_t v) { s().text_field_intensy = int32_value(v); }},
    {"FULLSCREEN", k::trimmed, [](v_t v) { s().fullscreen = v.text == "NO" ? 0 : 1; }},
    {"PLAYER_SFX_INI", k::trimmed, [](v_t v) { s().player_sfx_ini = g.run.base_dir + text(v); }},
    {"INTERFACE_SFX_INI", k::trimmed, [](v_t v) { s().interface_sfx_ini = g.run.base_dir + text(v); }},
    {"ENGINE_SNAP_SHOT", k::trimmed, [](v_t v) { set_up_data_directory(text(v)); }},
    {"USE_VIRTUAL_BUFFER", k::integer, [](v_t v) { s().use_virtual_buffer = flag_value(v); }},
    {"VIRTUAL_BUFFER_MAX_OBJECTS", k::integer, [](v_t v) {
         s().virtual_buffer_max_objects = int32_value(v);
         // A cache that may keep no picture is of no use, so this overrides a USE_VIRTUAL_BUFFER
         // applied earlier.
         if (s().virtual_buffer_max_objects < 1) s().use_virtual_buffer = 0;
     }},
    {"GLOBAL_ENGINE_EFFECTS", k::trimmed, [](v_t v) { s().global_engine_effects = text(v); }},
    {"USE_MAP_EXTENDER", k::integer, [](v_t v) { s().use_map_extender = flag_value(v); }},
    {"OBJECT_LIMIT", k::integer, [](v_t v) {
         s().object_limit_base = int32_value(v);
         // The live limit starts at the base and moves during play; the base is stored apart so
         // that there is a value to fall back to.
         g.run.object_limit = s().object_limit_base;
     }},
    {"OBJECT_LIMIT_OVERIDE", k::integer, [](v_t v) { s().object_limit_overide = int32_value(v); }},
    // Limits that hold whatever the data asks for; values below 1 keep the default.
    {"SPAWN_CEILING", k::integer, [](v_t v) {
         // The minimum is taken in 64 bits, before the cast. 5000000000 becomes 2147483647 this
         // way, while the cast alone would keep its low 32 bits, 705032704.
         if (v.integer >= 1) s().spawn_ceiling = static_cast<int32_t>(std::min<int64_t>(v.integer, INT32_MAX));
     }},
    {"PICTURE_SIZE_LIMIT", k::integer, [](v_t v) {
         // Leaves before the platform call as well, so both the setting and the platform keep the
         // limit they had.
         if (v.integer < 1) return;
         s().picture_size_limit = static_cast<int32_t>(std::min<int64_t>(v.integer, INT32_MAX));
         // The platform layer has to be told separately, since storing the setting does not reach
         // it.
         plat::set_picture_size_limit(s().picture_size_limit);
     }},
    {"BUTTERFLYEFFECT", k::integer, [](v_t v) { s().butterflyeffect = v.integer; }},
    {"PLAYER_SAVE_FILE", k::trimmed, [](v_t v) { s().player_save_file = text(v); }},
    {"PLAYER_INVENTORY_SNAPSHOT", k::trimmed, [](v_t v) { s().player_inventory_snapshot = text(v); }},
    {"PLAYER_SAVE_PAUSE", k::integer, [](v_t v) {
         // Seconds; compared before multiplying so that absurd numbers cannot overflow.
         const int64_t seconds = v.integer;
         // From 0 to 30 the seconds are taken as given, so 30 gives 30000 ms and 0 means no wait.
         // Anything outside falls back to 10 seconds: 31 and -1 both give 10000.
         s().player_save_pause = (seconds > 30 || seconds < 0) ? 10000 : static_cast<int32_t>(seconds * 1000);
         // The wait counts from the moment this key is applied, so the first rest of a run has to
         // wait for it too.
         g.run.next_rest_time = plat::clock_ms() + s().player_save_pause;
     }},
    {"PAUSE_ON_RANDOM_ACTION", k::integer, [](v_t v) { s().pause_on_random_action = int32_value(v); }},
    {"SHOW_DONATION_REQUEST", k::integer, [](v_t v) { if (v.integer == 0) s().show_donation_request = 0; }},
    {"IGNORE_WINDOW_CLOSE", k::integer, [](v_t v) { s().ignore_window_close = v.integer == 1 ? 1 : 0; }},
};

// The effects file tests every line, as read, as a key.
const key_entry<> effects_entries[] = {
    {"SHADOW_SYSTEM_START", k::number, [](v_t v) { s().shadow_system_start = float_value(v); }},
    {"SHADOW_SYSTEM_STEP", k::number, [](v_t v) { s().shadow_system_step = float_value(v); }},
    {"SHADOW_SYSTEM_MAXIMUM", k::number, [](v_t v) { s().shadow_system_maximum = float_value(v); }},
};

}  // namespace

// The table is built on the first call and shared by all later ones. The three functions given to
// it prepare the key, the integers and the numbers; here both key and number are trimmed first.
const key_table<>& configuration_keys() {
    static const key_table<> table("configuration", configuration_entries, {key_trimmed, parse_int, trimmed_float});
    return table;
}

// Differs from the configuration table in that nothing is trimmed: a key with a space before or
// after it is taken as it stands, and parse_float gets the value as read. parse_int only fills its
// place, as no effects entry is of the integer kind.
const key_table<>& effects_keys() {
    static const key_table<> table("effects", effects_entries, {key_as_read, parse_int, parse_float});
    return table;
}

// A lookup only: null means that the table has no such key, and nothing is applied.
bool is_engine_setting(const std::string& key) { return configuration_keys().find(key) != nullptr; }

// Runs the same entries as the file reader, side effects included: a sound key loads its file and
// ENTRYPOINT changes the wanted world.
void apply_engine_setting(const std::string& key_line, const std::string& value_line) {
    if (const auto* entry = configuration_keys().find_line(key_line)) configuration_keys().apply(*entry, value_line);
}

// g.run.base_dir has to be set before this call, because several entries put it in front of their
// value at once, among them WORLD_SOURCE, SOUNDPATH and PLAYER_SFX_INI.
void read_engine_configuration(const std::string& path) {
    plat::line_reader file;
    if (!file.open(path)) return;
    configuration_keys().read_pairs(file);
    file.close();
    // Has to come last, since the name of the effects file is one of the values just read.
    read_effects_file();
}

void read_effects_file() {
    plat::line_reader file;
    // Without a GLOBAL_ENGINE_EFFECTS value no open is tried. In that case, and when the file does
    // not open, the shadow values keep what they had, at first the defaults of settings_t.
    if (s().global_engine_effects.empty() || !file.open(s().global_engine_effects)) return;
    effects_keys().read_keyed_lines(file);
}

}  // namespace velmoor
