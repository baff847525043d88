// JSON dump of the engine state: world, settings, player and every object record.
#include "engine/state_dump.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/engine_state.h"

namespace velmoor {
namespace {

using json = nlohmann::json;

json dump_settings(const settings_t& s) {
    return {
        {"vsync", s.vsync}, {"language", s.language}, {"ticks", s.ticks},
        {"engine_internal_screen_w", g.run.engine_internal_screen_w},
        {"engine_internal_screen_h", g.run.engine_internal_screen_h},
        {"graphic_path", s.graphic_path}, {"anim_path", s.anim_path}, {"world_source", s.world_source},
        {"world_map", s.world_map}, {"soundpath", s.soundpath}, {"entrypoint", s.entrypoint},
        {"quality", s.quality}, {"show_debug", g.run.show_debug}, {"show_enemy_hp", s.show_enemy_hp},
        {"controller_only_mode", s.controller_only_mode}, {"butterflyeffect", s.butterflyeffect},
        {"engine_snap_shot", s.engine_snap_shot}, {"player_save_pause", s.player_save_pause},
        {"object_limit", g.run.object_limit}, {"use_virtual_buffer", s.use_virtual_buffer},
        {"virtual_buffer_max_objects", s.virtual_buffer_max_objects},
        {"global_sound_volume", s.global_sound_volume},
        {"shadow_system_start", s.shadow_system_start}, {"shadow_system_step", s.shadow_system_step},
        {"shadow_system_maximum", s.shadow_system_maximum},
    };
}

json dump_player(const player_t& p) {
    return {
        {"hp", p.hp}, {"hp_max", p.hp_max}, {"level", p.level}, {"axe", p.axe},
        {"shield", p.shield}, {"shield_max", p.shield_max}, {"xp", p.xp}, {"xp_needed", p.xp_needed},
        {"gold", p.gold}, {"in_fight", p.in_fight}, {"continue_available", g.run.continue_available},
    };
}

json dump_object(const map_object& o) {
    return {
        {"source", o.source.str()}, {"internal_name", o.internal_name.str()}, {"file", o.file.str()},
        {"x", o.x}, {"y", o.y}, {"layer", o.layer}, {"w", o.w}, {"h", o.h},
        {"is_active", o.is_active}, {"definition_loaded", o.definition_loaded}, {"shown", o.shown},
        {"intensity", o.intensity}, {"full_screen", o.full_screen}, {"collision", o.collision},
        {"is_player", o.is_player}, {"is_enemy", o.is_enemy}, {"ai_kind", o.ai_kind},
        {"direction", o.direction}, {"anim_direction", o.anim_direction}, {"hp", o.hp},
        {"do_not_save", o.do_not_save}, {"in_view", o.in_view}, {"remove", o.remove},
    };
}

}  // namespace

bool write_state_dump(const std::string& path) {
    json objects = json::array();
    for (const map_object& o : g.world.objects.items()) objects.push_back(dump_object(o));
    json worlds = json::array();
    for (const world_list_entry& w : g.run.world_list) worlds.push_back(w.file_name);
    json dump = {
        {"current_world", g.run.current_world},
        {"next_world", g.run.next_world},
        {"game_state", g.run.game_state},
        {"world_ready", g.run.world_ready},
        {"hud_enabled", g.run.hud_enabled},
        {"error_count", g.log.error_count},
        {"world_list", worlds},
        {"loaded_world_entry", g.run.loaded_world_entry},
        {"settings", dump_settings(g.settings)},
        {"scramble_key", g.run.scramble_key},
        {"player", dump_player(g.player)},
        {"quests", {{"quest_system_active", g.world.switches.quest_system_active},
                    {"quest_xp_reward", g.world.switches.quest_xp_reward},
                    {"quests_remaining", g.world.switches.quests_remaining},
                    {"quests_done", g.world.switches.quests_done},
                    {"quests_total", g.world.switches.quests_total}}},
        {"inventory", json::array()},
        {"offset_x", g.world.offset_x},
        {"offset_y", g.world.offset_y},
        {"objects", objects},
    };
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // Texts from data files may hold invalid UTF-8; replace rather than fail the dump.
    out << dump.dump(1, ' ', false, json::error_handler_t::replace) << '\n';
    return static_cast<bool>(out);
}

}  // namespace velmoor
