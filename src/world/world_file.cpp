// World map files: the world list, reading a world into placed objects, unloading it, and
// writing its current state back in the same layout.
#include "world/world_file.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <list>
#include <string_view>
#include <system_error>

#include "engine/engine_state.h"
#include "core/numbers.h"
#include "platform/platform.h"
#include "world/definition_reader.h"
#include "world/frames.h"

namespace velmoor {

namespace {

// Keys of the head; the reader and the writer share them so they cannot disagree.
constexpr std::string_view key_map_objects = "MAP OBJECTS:";
constexpr std::string_view key_view_w = "WORLD_VIEW_W";
constexpr std::string_view key_view_h = "WORLD_VIEW_H";
constexpr std::string_view key_world_start = "WORLD_START:";
// Keys of the body.
constexpr std::string_view key_global_sound = "WORLD_GLOBAL_SOUND";
constexpr std::string_view key_auto_layer = "USE_AUTO_LAYER";
constexpr std::string_view key_offset_x = "OFFSETX:";
constexpr std::string_view key_offset_y = "OFFSETY:";
constexpr std::string_view key_can_pause = "MAP_CAN_PAUSE";
constexpr std::string_view key_use_respawn = "MAP_USE_RESPAWN";
constexpr std::string_view key_fight = "MAP_FIGHT";
constexpr std::string_view key_quest_system = "MAP_USE_QUEST_SYSTEM";
constexpr std::string_view key_next_element = "NEXTELEMENT:";
constexpr std::string_view key_source = "OBJECTSOURCE:";
constexpr std::string_view key_x = "OBJECT_X:";
constexpr std::string_view key_y = "OBJECT_Y:";
constexpr std::string_view key_layer = "OBJECTLAYER:";
constexpr std::string_view key_w = "OBJECT_W:";
constexpr std::string_view key_h = "OBJECT_H:";
constexpr std::string_view key_full_screen = "FULLSCREEN:";
constexpr std::string_view key_questbook = "QUESTBOOK_CHAPTERS";

enum class body_action : uint8_t {
    next_element, source, x, y, layer, w, h, full_screen,
    global_sound, auto_layer, can_pause, use_respawn, quest_system, fight, offset_x, offset_y, questbook,
};

struct body_key {
    std::string_view key;
    body_action action;
};

// The body's keys; all but NEXTELEMENT: take the following line as their value. Object keys come
// first because they make up nearly every line of a large world.
constexpr body_key body_keys[] = {
    {key_next_element, body_action::next_element}, {key_source, body_action::source},
    {key_x, body_action::x},                       {key_y, body_action::y},
    {key_layer, body_action::layer},               {key_w, body_action::w},
    {key_h, body_action::h},                       {key_full_screen, body_action::full_screen},
    {key_global_sound, body_action::global_sound}, {key_auto_layer, body_action::auto_layer},
    {key_can_pause, body_action::can_pause},       {key_use_respawn, body_action::use_respawn},
    {key_quest_system, body_action::quest_system}, {key_fight, body_action::fight},
    {key_offset_x, body_action::offset_x},         {key_offset_y, body_action::offset_y},
    {key_questbook, body_action::questbook},
};

const body_key* find_body_key(std::string_view line) {
    for (const body_key& k : body_keys)
        if (k.key == line) return &k;
    return nullptr;
}

// The text after the last '/' or '\'.
std::string_view file_name_part(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view without_trailing_spaces(std::string_view line) {
    const size_t end = line.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

// Nearest integer, ties to even; values beyond the 32-bit range are held at its ends, since
// converting them would be undefined.
int32_t rounded_view_size(double value) {
    const int64_t r = round_even(value);
    if (r <= INT32_MIN) return INT32_MIN;
    if (r >= INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(r);
}

// round(f) of the written file as decimal text: ties to even, and no integer conversion, so
// that sizes or offsets beyond any integer range cannot overflow.
std::string rounded_text(float value) {
    return format_number(std::nearbyint(static_cast<double>(value)));
}

void free_sound_if_valid(plat::sound s) {
    if (s != 0 && plat::sound_valid(s)) {
        plat::stop_sound(s);
        plat::free_sound(s);
    }
}

void load_world_song(const std::string& value) {
    world_t& world = g.world;
    // A second song line would otherwise leave the first song loaded with no owner.
    free_sound_if_valid(world.switches.world_song);
    world.switches.world_song_name = value;
    // Worlds without a song are written with an empty name; there is no file to try for it.
    const std::string_view song_file = file_name_part(value);
    world.switches.world_song = song_file.empty() ? 0 : plat::load_sound(g.settings.soundpath + std::string(song_file), true);
}

void apply_body_key(body_action action, const std::string& value, map_object* record, std::string& scratch) {
    world_t& world = g.world;
    switch (action) {
    case body_action::next_element: break;  // handled by the caller
    case body_action::global_sound: load_world_song(value); return;
    case body_action::auto_layer: world.switches.use_auto_layer = value == "YES" ? 1 : 0; return;
    case body_action::can_pause:
        if (value == "NO") world.switches.map_can_pause = 0;
        return;
    case body_action::use_respawn:
        if (value == "NO") world.switches.map_no_snapshot = 1;
        return;
    case body_action::quest_system:
        if (parse_int(value) == 1) world.switches.quest_system_active = 1;
        return;
    case body_action::fight:
        if (value == "YES") world.switches.map_fight = 1;
        else if (value == "NO") world.switches.map_fight = 0;
        return;
    case body_action::offset_x: world.offset_x = static_cast<float>(parse_int(value)); return;
    case body_action::offset_y: world.offset_y = static_cast<float>(parse_int(value)); return;
    case body_action::questbook:
        g.world.switches.quests_remaining = parse_int(value);
        g.world.switches.quests_total = static_cast<float>(g.world.switches.quests_remaining);
        return;
    default: break;
    }
    // Object keys before the first NEXTELEMENT: have no record to go to and are skipped. Their
    // numbers follow the rule of definition files: leading spaces and tabs are skipped.
    if (!record) return;
    switch (action) {
    case body_action::source:
        scratch.assign(g.settings.graphic_path);
        scratch += value;
        record->source = scratch;
        break;
    case body_action::x: record->x = definition_integer(value); break;
    case body_action::y: record->y = definition_integer(value); break;
    case body_action::layer: record->layer = static_cast<int8_t>(definition_integer(value)); break;
    case body_action::w: record->w = static_cast<float>(definition_integer(value)); break;
    case body_action::h: record->h = static_cast<float>(definition_integer(value)); break;
    case body_action::full_screen:
        if (definition_integer(value) > 0) record->full_screen = 1;
        break;
    default: break;
    }
}

void read_body(plat::line_reader& file) {
    map_object* record = nullptr;
    std::string scratch;
    while (!file.eof()) {
        const std::string line = file.read_line();
        const body_key* key = find_body_key(line);
        if (!key) continue;
        if (key->action == body_action::next_element) {
            record = &g.world.objects.add_after_current();
            record->definition_loaded = 0;
            record->is_active = 1;
            record->shown = 1;
            record->w = 64;
            record->h = 64;
            continue;
        }
        apply_body_key(key->action, file.read_line(), record, scratch);
    }
}

}  // namespace

void build_world_list() {
    std::vector<world_list_entry>& list = g.run.world_list;
    list.clear();
    for (const std::string& name : plat::list_directory(g.settings.world_source, g.settings.world_map))
        list.push_back({name, 1});
    // A folder that matches the pattern is no world; it switches the debug overlay on.
    if (!plat::list_folders(g.settings.world_source, g.settings.world_map).empty()) g.run.show_debug = 1;
    g.run.world_list_current = list.empty() ? -1 : 0;
}

void read_world_file(const std::string& file_name) {
    // Nothing of the world before may carry over: its song name would be written into this
    // world's snapshot and its quest counters would count here.
    reset_world_switches();
    std::string path = g.settings.world_source + file_name;

    // Every listed world carries flag 1; without a list entry the requested name is tested too.
    const std::vector<world_list_entry>& list = g.run.world_list;
    const long current = g.run.world_list_current;
    const bool listed = current >= 0 && current < static_cast<long>(list.size());
    if ((!listed || list[static_cast<size_t>(current)].listed == 1) && saved_world_exists(file_name))
        path = g.settings.engine_snap_shot + file_name;

    plat::line_reader file;
    if (file.open(path)) {
        while (!file.eof()) {
            const std::string line = file.read_line();
            const std::string_view key = without_trailing_spaces(line);
            if (key == key_map_objects) {
                file.read_line();  // the count is not needed to read the body
            } else if (key == key_view_w) {
                g.run.engine_internal_screen_w = rounded_view_size(parse_float(file.read_line()));
            } else if (key == key_view_h) {
                g.run.engine_internal_screen_h = rounded_view_size(parse_float(file.read_line()));
            } else if (key == key_world_start) {
                read_body(file);
            }
        }
        file.close();
    }
}

bool saved_world_exists(const std::string& name) {
    g.world.switches.loaded_from_snapshot = 0;
    for (const std::string& entry : plat::list_directory(g.settings.engine_snap_shot, "*")) {
        if (entry == name) {
            g.world.switches.loaded_from_snapshot = 1;
            return true;
        }
    }
    return false;
}

void reset_world_switches() {
    free_sound_if_valid(g.world.switches.world_song);
    g.world.switches = {};
}

void unload_world() {
    world_t& world = g.world;
    reset_world_switches();
    world.draw_list.clear();
    // Each record is freed and dropped in one pass, while its memory is still in the processor cache.
    auto& records = world.objects.items();
    while (!records.empty()) {
        // Records are large and the pass is bound by memory; fetching the next record while this
        // one is freed halves the time of unloading a 100 000-object world.
        const auto next = std::next(records.begin());
        if (next != records.end()) {
            const char* bytes = reinterpret_cast<const char*>(&*next);
            for (size_t offset = 0; offset < sizeof(map_object); offset += 64) __builtin_prefetch(bytes + offset);
        }
        release_handles(records.front());
        records.pop_front();
    }
    // Nothing is allocated between the records and the cache, so a master that a record also
    // held directly is already gone and freeing it again does nothing.
    flush_sprite_cache();
    world.objects.clear();
}

bool write_world_file(const std::string& path) {
    world_t& world = g.world;
    if (world.objects.empty()) return false;
    world.objects.sort_by_layer();
    world.resort_objects = false;

    plat::line_writer out;
    if (!out.create(path)) return false;
    auto pair = [&out](std::string_view key, const std::string& value) {
        out.write_line(std::string(key));
        out.write_line(value);
    };
    const std::string stars(105, '*');
    out.write_line(stars);
    out.write_line("ATLAS FORGE FILE : GENERATED BY -ATLASFORGE- TOOL ");
    out.write_line("(C) Velmoor engine authors - world snapshot, free to share under the engine's licence");
    out.write_line("DO NOT CHANGE CONTENTS OF FILE, THIS MAY HARM SYSTEM AND APP STABILITY");
    // The trailing space is stripped again by the reader's head loop.
    pair(std::string(key_map_objects) + " ", std::to_string(world.objects.size()));
    out.write_line(stars);
    pair(key_view_w, std::to_string(g.run.engine_internal_screen_w));
    pair(key_view_h, std::to_string(g.run.engine_internal_screen_h));
    out.write_line(std::string(key_world_start));
    pair(key_global_sound, world.switches.world_song_name);
    pair(key_auto_layer, "0");
    pair(key_offset_x, rounded_text(world.offset_x));
    pair(key_offset_y, rounded_text(world.offset_y));
    pair(key_can_pause, world.switches.map_can_pause == 0 ? "NO" : "YES");
    pair(key_use_respawn, world.switches.map_no_snapshot == 1 ? "NO" : "YES");
    pair(key_fight, world.switches.map_fight == 1 ? "YES" : world.switches.map_fight == 0 ? "NO" : "NOT_DEFINED");
    pair(key_quest_system, std::to_string(world.switches.quest_system_active));
    for (const map_object& o : world.objects.items()) {
        if (o.do_not_save == 1) continue;
        out.write_line(std::string(key_next_element));
        pair(key_source, std::string(file_name_part(o.source.view())));
        pair(key_x, std::to_string(o.x));
        pair(key_y, std::to_string(o.y));
        pair(key_layer, std::to_string(o.layer));
        pair(key_w, rounded_text(o.w));
        pair(key_h, rounded_text(o.h));
        if (o.full_screen != 0) pair(key_full_screen, std::to_string(o.full_screen));
    }
    pair(key_questbook, std::to_string(g.world.switches.quests_remaining));
    return out.close();
}

}  // namespace velmoor
