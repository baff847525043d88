// Field tables of the engine state: every struct the state dump writes names each of its fields
// once here, in declaration order. visit_fields(s, visit) calls visit(name, value) per field, so
// the dump and anything else that walks the state read the same table. Adding a field to a state
// header means adding it here; tests/engine/state_dump_test.cpp holds the tables against the
// headers.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/engine_state.h"

namespace velmoor {

// Containers whose entries are dumped only as their number: the world's records are written once
// as the dump's own object list.
template <class C>
struct count_of {
    // A reference, not a copy: the container must outlive this wrapper. The visitors build one as
    // a temporary inside the visit call, so a visitor has to read it there and must not keep it.
    // The dump asks it for size() alone, so a list of 500 records is written as 500.
    const C& items;
};

// The draw list refers to records of the object list; the dump writes their list positions.
struct object_refs {
    // Also a reference, with the same short life. The dump looks up each entry by the address of
    // its record; one that is not in the object list is written as null.
    const draw_list_t& refs;
};

// One list per struct. world_t names its containers and map_object its definition part in their
// visitors below.
#define VELMOOR_FIELDS_SETTINGS(F) \
    F(osversion) F(extend_procedural) F(vsync) F(show_version_info) F(game_pause_song_sound) \
    F(language) F(npc_font) F(npc_font_size) F(gui_font) F(gui_font_size) F(show_gui_text) \
    F(npc_txt) F(show_npc_core) F(graphic_path) F(anim_path) F(graphic_files) F(world_map) \
    F(world_source) F(link_table) F(npc_text_maximum_alternative) F(soundpath) F(engine_internal_screen_w_f) \
    F(engine_internal_screen_h_f) F(ai_gfx_path) F(gfx_place_holder) F(show_enemy_hp) F(quality) \
    F(silent_error) F(questdonelist) F(controller_only_mode) F(bootscreen) F(no_controller) \
    F(gfxload) F(entrypoint) F(player_win_world) F(global_sound_volume) F(ticks) F(gfxpause) \
    F(questsystem) F(questlogic) F(info_text) F(gfxquit) F(gfxcontinue) F(dialog_banner) \
    F(gfxgameover) F(worldfightgfx) F(text_window_pop_up_snd) F(text_field_intensy) F(fullscreen) \
    F(player_sfx_ini) F(interface_sfx_ini) F(engine_snap_shot) F(use_virtual_buffer) \
    F(virtual_buffer_max_objects) F(global_engine_effects) F(use_map_extender) F(object_limit_base) \
    F(object_limit_overide) F(spawn_ceiling) F(picture_size_limit) F(butterflyeffect) \
    F(player_save_file) F(player_inventory_snapshot) F(player_save_pause) F(pause_on_random_action) \
    F(show_donation_request) F(ignore_window_close) F(shadow_system_start) F(shadow_system_step) F(shadow_system_maximum)

// Each name serves as both the member and its key in the dump, so renaming a member here renames
// the key that readers of the dump look for. The first field has the name of its group, so it is
// found as player_core inside "player_core".
#define VELMOOR_FIELDS_PLAYER_CORE(F) \
    F(player_core) F(player_sound_on_death) F(player_sound_on_level_up) \
    F(player_sound_on_found_all_gems) F(player_sound_on_fight) F(player_sound_on_shield_charge) \
    F(player_sound_on_win) F(player_inventory_pick_up_sound) F(player_shield_sound) \
    F(player_axe_hit_enemy_sound) F(player_hit_by_enemy_sound) F(player_health_bar_symbol) \
    F(player_health_bar) F(player_health_bar_back) F(player_xp_bar) F(player_xp_bar_back) \
    F(player_quest_bar) F(player_quest_bar_back) F(player_shield) F(player_shield_bar) \
    F(player_inventory_banner_gfx) F(player_inventory_banner_topper) F(player_health_bar_width) \
    F(player_health_bar_height) F(player_health_bar_position_x) F(player_health_bar_position_y) \
    F(player_health_bar_show) F(player_health_bar_transparency) \
    F(player_health_bar_back_transparency) F(player_health_bar_back_offset_x) \
    F(player_health_bar_back_offset_y) F(player_health_bar_back_height) F(player_xp_bar_width) \
    F(player_xp_bar_height) F(player_xp_bar_position_x) F(player_xp_bar_position_y) \
    F(player_xp_bar_show) F(player_xp_bar_transparency) F(player_xp_bar_back_transparency) \
    F(player_xp_bar_back_offset_x) F(player_xp_bar_back_offset_y) F(player_xp_bar_back_height) \
    F(player_xp_bar_back_width) F(player_quest_bar_width) F(player_quest_bar_height) \
    F(player_quest_bar_position_x) F(player_quest_bar_position_y) \
    F(player_quest_bar_back_transparency) F(player_quest_bar_transparency) \
    F(player_shield_show_timer) F(player_shield_bar_transparency) F(player_defence_timer) \
    F(player_shield_bar_width) F(player_shield_bar_height) F(xp_multiplicator_font) \
    F(xp_multiplicator_font_size) F(player_info_font) F(player_info_font_size) \
    F(player_inventory_max) F(player_inventory_x) F(player_inventory_y) F(player_inventory_show) \
    F(player_inventory_banner_x) F(player_inventory_banner_y) \
    F(player_inventory_banner_transparency) F(player_inventory_item_x_offset) \
    F(player_inventory_item_y_offset) F(player_gold_text_offset_x) F(player_gold_text_offset_y) \
    F(player_inventory_text_offset_x) F(player_inventory_text_offset_y) F(player_inventory_raster_x) \
    F(player_inventory_raster_y) F(player_inventory_max_objects_per_line) \
    F(player_inventory_banner_topper_transparency) F(player_start_xp) \
    F(xp_multiplicator_start_value) F(xp_multiplicator_value_add) F(xp_multiplicator_value_reduce) \
    F(xp_multiplicator_timer) F(xp_multiplicator_move_y) F(xp_multiplicator_move_max) \
    F(health_bar_sprite) F(health_bar_back_sprite) F(xp_bar_sprite) F(xp_bar_back_sprite) \
    F(quest_bar_sprite) F(quest_bar_back_sprite) F(shield_sprite) F(shield_bar_sprite) \
    F(health_bar_symbol_sprite) F(inventory_banner_sprite) F(inventory_banner_topper_sprite) \
    F(inventory_banner_loaded) F(inventory_banner_topper_loaded)

// The run group shows these entries with both fields, while the dump's top-level "world_list"
// holds the file names alone.
#define VELMOOR_FIELDS_WORLD_LIST_ENTRY(F) \
    F(file_name) F(listed)

// Some of these values appear twice in the dump. current_world, game_state and a few others are
// repeated at the top level; the live screen size, show_debug and object_limit are added to
// "settings", and continue_available to "player". Renaming one here leaves those copies under
// their old keys, because state_groups spells them out by hand.
#define VELMOOR_FIELDS_RUN(F) \
    F(base_dir) F(home_dir) F(current_world) F(next_world) F(game_state) F(world_ready) \
    F(hud_enabled) F(keyboard_available) F(pause_graphic_loaded) F(loading_graphic_loaded) \
    F(show_debug) F(engine_internal_screen_w) F(engine_internal_screen_h) F(object_limit) F(fps) \
    F(next_rest_time) F(scroll_margin_top) F(scroll_margin_bottom) F(scroll_margin_left) \
    F(scroll_margin_right) F(end_world) F(world_list) F(world_list_current) F(loaded_world_entry) \
    F(scramble_key) F(continue_available) F(continue_world) F(saving_failed) F(kept_save) F(save_set)

// The member `write` is left out on purpose: it is no value the dump can print, so the visitor for
// staged_file adds a bool under that key. Listing it here as well would give the key twice.
#define VELMOOR_FIELDS_STAGED_FILE(F) \
    F(name) F(text) F(remove)

// These show whether a save was under way at the time of the dump: open_saves and staged are what
// the error handler clears before it saves on a restart, and lock_held goes to 0 once the save
// folder is unlocked.
#define VELMOOR_FIELDS_SAVE_SET(F) \
    F(open_saves) F(staged) F(commits) F(lock_held)

#define VELMOOR_FIELDS_PROBLEM(F) \
    F(file) F(line) F(level) F(text)

#define VELMOOR_FIELDS_DIAGNOSTICS(F) \
    F(collect) F(problems) F(printed) F(errors) F(warnings) F(notes)

// error_count is repeated at the top level of the dump. log_path is also what the error handler
// uses to find the folder for a kept journal.
#define VELMOOR_FIELDS_LOG(F) \
    F(log_path) F(errors_detected) F(error_count)

// The `watch` here is the field of the options; the watch's own state is a separate struct with
// the next table. The dump shows them as options.watch and as the group "watch".
#define VELMOOR_FIELDS_RUN_OPTIONS(F) \
    F(frames) F(dump_path) F(screenshot_path) F(start_world) F(watch)

#define VELMOOR_FIELDS_WATCH(F) \
    F(named) F(watched) F(keep_player) F(player_source) F(player_x) F(player_y) F(player_layer) \
    F(player_w) F(player_h) F(offset_x) F(offset_y)

#define VELMOOR_FIELDS_SPRITE_CACHE_ENTRY(F) \
    F(master) F(name)

// The quest counters are repeated in the dump's "quests" group, and the song's name and loaded
// switch in "sound". Those groups pick their fields by hand, so a switch added here shows up in
// "world" but not there.
#define VELMOOR_FIELDS_WORLD_SWITCHES(F) \
    F(quest_system_active) F(map_no_snapshot) F(map_can_pause) F(map_fight) F(use_auto_layer) \
    F(loaded_from_snapshot) F(gate_key) F(quest_xp_reward) F(quests_remaining) F(quests_done) \
    F(quests_done_shown) F(quests_total) F(world_song_name) F(world_song) F(world_song_loaded) \
    F(auto_scroll_x) F(auto_scroll_y) F(no_definitions)

// `objects` and `draw_list` are absent because the visitor for world_t writes them itself, in a
// special form. The dump does not check for duplicate keys, so adding them here would write each
// key twice.
#define VELMOOR_FIELDS_WORLD(F) \
    F(resort_objects) F(offset_x) F(offset_y) F(sprite_cache) F(switches) F(kept)

// The kept world's `objects` is added by its visitor as a number, so it is not listed here.
#define VELMOOR_FIELDS_KEPT_WORLD(F) \
    F(name) F(digest) F(quests_remaining) F(holding)

#define VELMOOR_FIELDS_SNAPSHOT(F) \
    F(player_direction) F(player_sprite) F(player_pos_x) F(player_pos_y) F(player_screen_x) \
    F(player_screen_y) F(player_layer) F(player_weapon_definition) F(alternative_object) \
    F(weapon_timeout_ms) F(shot_delay_until)

// `a` and `b` are plain arrays and become JSON arrays. The replay digest covers the first four
// fields but not `seeded`, so two states that differ in `seeded` alone have equal digests.
#define VELMOOR_FIELDS_RANDOM_STATE(F) \
    F(i) F(j) F(a) F(b) F(seeded)

// These fields sit in the record itself. They share one JSON object with the definition part
// below, so a name must not occur in both lists, nor may either use "details", which the visitor
// adds.
#define VELMOOR_FIELDS_MAP_OBJECT(F) \
    F(x) F(y) F(source) F(w) F(h) F(blink_timer) F(next_blink_at) F(layer) F(full_screen) \
    F(is_active) F(shown) F(in_view) F(in_view_strict) F(is_screen_text) F(area_no_limit) \
    F(definition_loaded) F(definition_missing) F(spawned) F(remove)

// For a record without a definition these values are read from one shared set of defaults. The
// dump turns this list into text once and copies that text into each such record, so a record with
// a definition and one without show the same keys in the same order.
#define VELMOOR_FIELDS_OBJECT_DETAILS(F) \
    F(file) F(frames_left) F(frames_right) F(frames_up) F(frames_down) F(frames_default) F(sprite) \
    F(sprite_loaded) F(type) F(collision) F(intensity) F(base_intensity) F(is_anim) \
    F(has_frames_right) F(has_frames_left) F(has_frames_down) F(has_frames_up) F(has_frames_default) \
    F(frame_left) F(last_frame_left) F(frame_right) F(last_frame_right) F(frame_up) F(last_frame_up) \
    F(frame_down) F(last_frame_down) F(frame_default) F(last_frame_default) F(anim_direction) \
    F(next_frame_at) F(frame_interval) F(auto_layer) F(use_shadow) F(shadow_intense) F(do_not_show) \
    F(is_player) F(auto_move_x) F(auto_move_y) F(move_x) F(move_y) F(direction) F(random_rotate) \
    F(is_enemy) F(ai_kind) F(internal_name) F(use_random_angle) F(create_new) F(auto_rotate) \
    F(manual_rotate) F(random_transparency) F(shadow_offset_x) F(shadow_offset_y) F(sound_path) \
    F(sound_on_collision) F(sound_play_random) F(sound_on_random_path) F(sound_volume) \
    F(play_sound_on_rotate) F(play_sound_on_move) F(sound_on_remove_path) F(sound_on_collision_path) \
    F(sound_on_rotate_path) F(sound_on_move_path) F(sound_on_create_path) F(collision_transparency) \
    F(touch_collision) F(collision_tractor_object) F(autotransport_x) F(autotransport_y) \
    F(is_auto_scroll_x) F(is_auto_scroll_y) F(alternative_gfx_ai) F(use_random_alternative_gfx) \
    F(alternative_random_gfx_ai0) F(alternative_random_gfx_ai1) F(alternative_random_gfx_ai2) \
    F(alternative_random_gfx_ai3) F(change_on_collision) F(life_time) F(life_end_at) \
    F(change_on_random) F(has_alternative) F(add_to_quest) F(do_not_save) F(fade_out_per_frame) \
    F(fading) F(does_attack) F(random_flee) F(random_anim_start) F(hp) F(hp_max) F(level) F(attack) \
    F(defence) F(flee) F(ingame_name) F(ingame_name_de) F(fight_timer) F(create_child) F(child0_gfx_ai42) \
    F(child1_gfx_ai42) F(child2_gfx_ai42) F(child3_gfx_ai42) F(child4_gfx_ai42) \
    F(create_child_random) F(create_child_sound) F(create_child_sound_volume) F(child_source) \
    F(random_size_on_start) F(weapon_create_paths_ai42) F(weapon_timeout) F(ontrigger_move_x) \
    F(ontrigger_move_y) F(ontrigger_activate) F(is_trigger) F(use_default_direction) F(fade_out) \
    F(remove_on_fade_out) F(npc_text_path) F(npc_show_text_on_collision) F(npc_internal_name) \
    F(npc_text_pic_path) F(loot_chance) F(loot1_ai42) F(loot2_ai42) F(loot3_ai42) F(loot4_ai42) \
    F(loot_pick) F(fade_out_per_tick) F(use_indexer) F(use_random_shadow_color) F(shadow_color) \
    F(procedural_pick) F(procedural_roll) F(procedural_new_object) F(play_random_sound) \
    F(force_own_layer) F(child_total) F(children_created) F(random_xp) F(health_bar_path) \
    F(health_bar_size_w) F(health_bar_size_h) F(health_bar_loaded) F(health_bar_fill) \
    F(health_bar_hp) F(health_bar_hp_max) F(health_bar_sprite) F(health_bar_dirty) \
    F(health_bar_back_sprite) F(health_bar_back_path) F(has_collision_sound) F(set_child_direction) \
    F(follow_player) F(use_parent_direction) F(is_key_for_gate) F(use_random_pause) F(need_gold) \
    F(gold_value) F(price_tag_sprite) F(price_tag_h) F(price_tag_w) F(use_price_tag) \
    F(price_tag_loaded) F(add_to_inventory) F(inventory_object_path) F(spawn_offset_x) \
    F(spawn_offset_y) F(apply_spawn_offset) F(is_heal_potion) F(is_poison_potion) \
    F(is_power_up_potion) F(is_amor_up_potion) F(danger_gfx_path) F(danger_sprite) F(danger_loaded) \
    F(controls_rows) F(controls_keys_x) F(controls_buttons_x) F(controls_y) F(controls_row_h)

// collision_candidates is missing here because the visitor adds it as a number after these fields.
#define VELMOOR_FIELDS_FRAME(F) \
    F(next_step_at) F(mover_entry) F(weapon_entry) F(attacker_attack) F(player_collided) \
    F(transport_direction) F(collision_found) F(mover_name) F(hit_name) F(mover_index) F(hit_index) \
    F(price) F(candidate_positions) F(candidates_key) F(fight_symbol_tick)

#define VELMOOR_FIELDS_INPUT(F) \
    F(controller_index) F(controller_connected) F(keyboard_code) F(controller_code) F(idle_at) \
    F(weapon_ready_at) F(end_request) F(bindings) F(controls_file) F(buttons_held) F(full_screen) \
    F(screenshot_wanted) F(last_screenshot)

#define VELMOOR_FIELDS_KEY_CHORD(F) \
    F(key) F(modifier)

// Tables nest: the dump meets a binding inside input, writes it as an object of its own, and does
// the same for the chords in `keys`.
#define VELMOOR_FIELDS_BINDING(F) \
    F(keys) F(buttons)

#define VELMOOR_FIELDS_XP_MULTIPLIER(F) \
    F(multiplier) F(multiplier_until) F(label_x) F(label_y) F(label_risen) F(label_spent) \
    F(label_spent_x) F(label_spent_y)

// A struct with a single field still needs its table, or the dump would not compile when it met
// the type. The value nests, giving fight.xp_multiplier.multiplier.
#define VELMOOR_FIELDS_FIGHT(F) \
    F(xp_multiplier)

#define VELMOOR_FIELDS_SPAWNING(F) \
    F(child_pause_until) F(parent_direction) F(ceiling_reached)

// An empty `worlds` marks the row for any other world and an empty `destination` the way back. The
// dump shows them empty and `kind` as a number, where the link listing prints "*", "previous" and
// the kind's word.
#define VELMOOR_FIELDS_PORTAL_LINK(F) \
    F(portal) F(worlds) F(destination) F(kind) F(redirect) F(file) F(line)

#define VELMOOR_FIELDS_TRANSITIONS(F) \
    F(previous_world) F(links_loaded) F(links) F(redirect_from) F(redirect_to)

// state_groups adds continue_available to this group after the fields, so a field of that name
// here would be overwritten. hp, xp and gold also go into the replay digest.
#define VELMOOR_FIELDS_PLAYER(F) \
    F(hp) F(hp_max) F(level) F(axe) F(shield) F(shield_max) F(shield_recharge_at) F(shield_visible) \
    F(shield_visible_until) F(xp) F(xp_needed) F(xp_pending) F(gold) F(in_fight) F(fight_until) \
    F(fight_symbol) F(fight_symbol_on) F(hp_ratio) F(shield_ratio) F(xp_ratio) F(bars_dirty) \
    F(quest_ratio)

#define VELMOOR_FIELDS_INTERFACE_ELEMENT(F) \
    F(path) F(sprite) F(half_width) F(half_height) F(name)

#define VELMOOR_FIELDS_WORLD_PASS(F) \
    F(objects_drawn) F(wall_mode) F(frame_advance) F(sway) F(sway_step) F(faded_for_step) \
    F(interface_gfx_path) F(interface_elements) F(fight_element) F(interface_transparency) \
    F(quest_object) F(quest_object_loaded) F(quest_object_w) F(quest_object_h) \
    F(quest_object_transparency)

#define VELMOOR_FIELDS_INVENTORY_ITEM(F) \
    F(name) F(picture) F(picture_path) F(heal) F(poison) F(power_up) F(armor_up) F(definition)

#define VELMOOR_FIELDS_INVENTORY(F) \
    F(items) F(respawn_inventory_pending) F(dropped)

#define VELMOOR_FIELDS_SCREEN_MESSAGE(F) \
    F(text_de) F(text_en) F(raised) F(duration_ms) F(hide_at)

#define VELMOOR_FIELDS_SCREEN_PICTURE(F) \
    F(file) F(sprite) F(tried) F(opaque)

// `continue` is a C++ keyword, hence the trailing underscore. The key is made from the member's
// name, so the dump spells it continue_ too.
#define VELMOOR_FIELDS_SCREENS(F) \
    F(bootscreen) F(pause) F(continue_) F(dialog_banner) F(loading) F(game_over) F(no_controller)

#define VELMOOR_FIELDS_NPC_TEXT(F) \
    F(npc_lines) F(npc_line_count) F(npc_scroll) F(npc_last_line_y) F(npc_window_first_frame) \
    F(npc_text_file) F(language_suffix) F(npc_index) F(npc_window_open)

#define VELMOOR_FIELDS_DISPLAY(F) \
    F(fps_window_start) F(fps_frames) F(text_window_x) F(text_window_y) F(text_window_w) \
    F(text_window_h)

// The dump repeats this switch in its "sound" group, next to the state of the songs.
#define VELMOOR_FIELDS_MUSIC(F) \
    F(sound_on)

// Relies on the parameters of the enclosing function being called `s` and `visit`: F(hp) becomes
// visit("hp", s.hp); with its own semicolon, so list entries need no separator. The member is
// passed itself, not a copy, because the dump compares its address with the shared defaults to
// recognise an undefined record.
#define VELMOOR_VISIT_FIELD(name) visit(#name, s.name);
// `list` is the name of one of the list macros, which is expanded with VELMOOR_VISIT_FIELD as its
// F. For music_t, VELMOOR_FIELDS_MUSIC(VELMOOR_VISIT_FIELD) thus turns into visit("sound_on",
// s.sound_on);. The struct comes as a const reference, so a visitor reads the state and cannot
// change it through its arguments.
#define VELMOOR_VISIT_FIELDS(type, list)                       \
    template <class Visit>                                     \
    void visit_fields(const type& s, Visit&& visit) {          \
        list(VELMOOR_VISIT_FIELD)                              \
    }

// One overload of visit_fields per struct. A list alone is not enough: without its line here the
// struct has no table, and the dump stops compiling at its static_assert. Structs that need a
// special entry have a visitor written out by hand instead.
VELMOOR_VISIT_FIELDS(settings_t, VELMOOR_FIELDS_SETTINGS)
VELMOOR_VISIT_FIELDS(player_core_t, VELMOOR_FIELDS_PLAYER_CORE)
VELMOOR_VISIT_FIELDS(world_list_entry, VELMOOR_FIELDS_WORLD_LIST_ENTRY)
// A file whose content is written at commit time shows whether it has such a writer.
template <class Visit>
void visit_fields(const staged_file& s, Visit&& visit) {
    // The listed fields come first, so the added key stands last in the object.
    VELMOOR_FIELDS_STAGED_FILE(VELMOOR_VISIT_FIELD)
    visit("write", s.write != nullptr);
}
VELMOOR_VISIT_FIELDS(save_set_t, VELMOOR_FIELDS_SAVE_SET)
VELMOOR_VISIT_FIELDS(run_t, VELMOOR_FIELDS_RUN)
VELMOOR_VISIT_FIELDS(log_t, VELMOOR_FIELDS_LOG)
VELMOOR_VISIT_FIELDS(problem, VELMOOR_FIELDS_PROBLEM)
VELMOOR_VISIT_FIELDS(diagnostics_t, VELMOOR_FIELDS_DIAGNOSTICS)
VELMOOR_VISIT_FIELDS(run_options_t, VELMOOR_FIELDS_RUN_OPTIONS)
VELMOOR_VISIT_FIELDS(watch_t, VELMOOR_FIELDS_WATCH)
VELMOOR_VISIT_FIELDS(sprite_cache_entry, VELMOOR_FIELDS_SPRITE_CACHE_ENTRY)
VELMOOR_VISIT_FIELDS(world_switches_t, VELMOOR_FIELDS_WORLD_SWITCHES)
VELMOOR_VISIT_FIELDS(snapshot_t, VELMOOR_FIELDS_SNAPSHOT)
VELMOOR_VISIT_FIELDS(random_state, VELMOOR_FIELDS_RANDOM_STATE)
VELMOOR_VISIT_FIELDS(object_details, VELMOOR_FIELDS_OBJECT_DETAILS)
// The collision candidates refer to records whose list positions candidate_positions already
// holds; the dump writes their number.
template <class Visit>
void visit_fields(const frame_t& s, Visit&& visit) {
    // Goes through the list like a generated visitor, then adds the one field that needs a
    // wrapper.
    VELMOOR_FIELDS_FRAME(VELMOOR_VISIT_FIELD)
    visit("collision_candidates", count_of<draw_list_t>{s.collision_candidates});
}
VELMOOR_VISIT_FIELDS(input_t, VELMOOR_FIELDS_INPUT)
VELMOOR_VISIT_FIELDS(key_chord, VELMOOR_FIELDS_KEY_CHORD)
VELMOOR_VISIT_FIELDS(binding_t, VELMOOR_FIELDS_BINDING)
VELMOOR_VISIT_FIELDS(xp_multiplier_t, VELMOOR_FIELDS_XP_MULTIPLIER)
VELMOOR_VISIT_FIELDS(fight_t, VELMOOR_FIELDS_FIGHT)
VELMOOR_VISIT_FIELDS(spawning_t, VELMOOR_FIELDS_SPAWNING)
VELMOOR_VISIT_FIELDS(portal_link, VELMOOR_FIELDS_PORTAL_LINK)
VELMOOR_VISIT_FIELDS(transitions_t, VELMOOR_FIELDS_TRANSITIONS)
VELMOOR_VISIT_FIELDS(player_t, VELMOOR_FIELDS_PLAYER)
VELMOOR_VISIT_FIELDS(interface_element, VELMOOR_FIELDS_INTERFACE_ELEMENT)
VELMOOR_VISIT_FIELDS(inventory_item, VELMOOR_FIELDS_INVENTORY_ITEM)
VELMOOR_VISIT_FIELDS(inventory_t, VELMOOR_FIELDS_INVENTORY)
VELMOOR_VISIT_FIELDS(screen_message_t, VELMOOR_FIELDS_SCREEN_MESSAGE)
VELMOOR_VISIT_FIELDS(screen_picture, VELMOOR_FIELDS_SCREEN_PICTURE)
VELMOOR_VISIT_FIELDS(screens_t, VELMOOR_FIELDS_SCREENS)
VELMOOR_VISIT_FIELDS(npc_text_t, VELMOOR_FIELDS_NPC_TEXT)
VELMOOR_VISIT_FIELDS(display_t, VELMOOR_FIELDS_DISPLAY)
VELMOOR_VISIT_FIELDS(music_t, VELMOOR_FIELDS_MUSIC)

template <class Visit>
void visit_fields(const kept_world_t& s, Visit&& visit) {
    // The kept world's records are not written anywhere in the dump; its object list there comes
    // from the loaded world. This number is what shows how many are held.
    visit("objects", count_of<object_list_t>{s.objects});
    VELMOOR_FIELDS_KEPT_WORLD(VELMOOR_VISIT_FIELD)
}

// Written by hand because two containers need wrappers; the plain fields still come from the list,
// so a new one is added there and not here.
template <class Visit>
void visit_fields(const world_t& s, Visit&& visit) {
    // Inside the "world" group "objects" is this number, while the top-level "objects" is the
    // array of records. Both come from the same list.
    visit("objects", count_of<object_list_t>{s.objects});
    // Positions count from 0 in list order, so a draw list of the fifth, first and third records
    // becomes [4,0,2]. write_state_dump has to fill the position table before it visits the
    // groups, or each entry would come out as null.
    visit("draw_list", object_refs{s.draw_list});
    // `kept` has a visitor of its own and nests as an object. offset_x and offset_y are repeated
    // at the top level of the dump.
    VELMOOR_FIELDS_WORLD(VELMOOR_VISIT_FIELD)
}

VELMOOR_VISIT_FIELDS(world_pass_t, VELMOOR_FIELDS_WORLD_PASS)

// A record shows both parts as one; an undefined record shows the definition part's defaults,
// and `details` says whether it has one.
template <class Visit>
void visit_fields(const map_object& s, Visit&& visit) {
    // The record's own fields go first, so a line in the dump opens with position and source
    // whether or not there is a definition.
    VELMOOR_FIELDS_MAP_OBJECT(VELMOOR_VISIT_FIELD)
    visit("details", static_cast<bool>(s.details));
    // The same visitor goes on to the definition part, so its fields land beside the record's own
    // and not in a nested object. It is passed on as an lvalue, so what it gathers, such as
    // whether a comma is due, carries over. cd() has to yield the shared defaults themselves for
    // an undefined record, as the dump recognises them by address.
    visit_fields(s.cd(), visit);
}

#undef VELMOOR_VISIT_FIELDS
#undef VELMOOR_VISIT_FIELD

// Whether S has a field table.
template <class S>
concept has_field_table = requires(const S& s) { visit_fields(s, [](const char*, const auto&) {}); };

}  // namespace velmoor
