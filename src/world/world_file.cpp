// World map files: the world list, reading a world into placed objects, unloading it, and
// writing its current state back in the same layout.
#include "world/object_handles.h"
#include "world/world_file.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <cstdint>
#include <list>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "core/diagnostics.h"
#include "core/numbers.h"
#include "core/save_set.h"
#include "engine/engine_state.h"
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

// The text after the last '/' or '\'.
std::string_view file_name_part(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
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

void load_world_song(const std::string& value) {
    world_t& world = g.world;
    // A second song line would otherwise leave the first song loaded with no owner.
    release_sound(world.switches.world_song);
    world.switches.world_song_name = value;
    // Worlds without a song are written with an empty name; there is no file to try for it.
    const std::string_view song_file = file_name_part(value);
    world.switches.world_song = song_file.empty() ? 0 : plat::load_sound(g.settings.soundpath + std::string(song_file), true);
    world.switches.world_song_loaded = world.switches.world_song != 0 ? 1 : 0;
}

using k = value_kind;

// A whole number as the writer writes it: an optional minus and decimal digits.
bool decimal_text(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty() || text.size() > 18) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Object keys before the first NEXTELEMENT: have no record to go to and are skipped. Their numbers
// follow the rule of definition files: leading spaces and tabs are skipped.
template <class Field, Field map_object::*field>
void object_number(world_reading& body, const key_value& v) {
    if (body.record) body.record->*field = static_cast<Field>(v.integer);
}

bool adopt_kept_records(world_reading& body);

// NEXTELEMENT: a placed record with the reader's start values, after the current one. The first
// one of a snapshot whose records are kept takes them all instead.
void place_record(world_reading& body) {
    if (body.adopt && body.elements == 0 && adopt_kept_records(body)) return;
    body.adopt = nullptr;
    ++body.elements;
    map_object* record = &g.world.objects.add_after_current();
    record->definition_loaded = 0;
    record->is_active = 1;
    record->shown = 1;
    record->w = 64;
    record->h = 64;
    body.record = record;
}

// OBJECTSOURCE: GRAPHIC_PATH + the value. A large world names a few definition files a million
// times, so each value's path is made once and then shared.
void set_source(world_reading& body, std::string_view value) {
    if (!body.record) return;
    const size_t n = value.size();
    const unsigned char last = n ? static_cast<unsigned char>(value[n - 1]) : 0;
    const unsigned char before = n > 4 ? static_cast<unsigned char>(value[n - 5]) : 0;
    world_reading::known_source& known = body.sources[(n * 7 + last * 3 + before) % std::size(body.sources)];
    if (known.value.size() != n || std::memcmp(known.value.data(), value.data(), n) != 0 || known.source.empty()) {
        body.scratch.assign(g.settings.graphic_path);
        body.scratch += value;
        known.value.assign(value);
        known.source = body.scratch;
    }
    body.record->source = known.source;
}

// The body's keys; all but NEXTELEMENT: take the following line as their value. Object keys come
// first because they make up nearly every line of a large world; read_body takes them its own
// faster way and comes here for everything else.
const key_entry<world_reading&> body_entries[] = {
    {key_next_element, k::none, [](world_reading& body, const key_value&) { place_record(body); }},
    {key_source, k::text, [](world_reading& body, const key_value& v) { set_source(body, v.text); }},
    {key_x, k::integer, object_number<decltype(map_object::x), &map_object::x>},
    {key_y, k::integer, object_number<decltype(map_object::y), &map_object::y>},
    {key_layer, k::integer, object_number<decltype(map_object::layer), &map_object::layer>},
    {key_w, k::integer, object_number<decltype(map_object::w), &map_object::w>},
    {key_h, k::integer, object_number<decltype(map_object::h), &map_object::h>},
    {key_full_screen, k::integer, [](world_reading& body, const key_value& v) {
         if (body.record && v.integer > 0) body.record->full_screen = 1;
     }},
    {key_global_sound, k::text, [](world_reading&, const key_value& v) { load_world_song(std::string(v.text)); }},
    {key_auto_layer, k::text, [](world_reading&, const key_value& v) {
         g.world.switches.use_auto_layer = v.text == "YES" ? 1 : 0;
     }},
    {key_can_pause, k::text, [](world_reading&, const key_value& v) {
         if (v.text == "NO") g.world.switches.map_can_pause = 0;
     }},
    {key_use_respawn, k::text, [](world_reading&, const key_value& v) {
         if (v.text == "NO") g.world.switches.map_no_snapshot = 1;
     }},
    // The world switches read numbers without skipping tabs.
    {key_quest_system, k::text, [](world_reading&, const key_value& v) {
         if (parse_int(v.text) == 1) g.world.switches.quest_system_active = 1;
     }},
    {key_fight, k::text, [](world_reading&, const key_value& v) {
         if (v.text == "YES") g.world.switches.map_fight = 1;
         else if (v.text == "NO") g.world.switches.map_fight = 0;
     }},
    {key_offset_x, k::text, [](world_reading&, const key_value& v) {
         g.world.offset_x = static_cast<float>(parse_int(v.text));
     }},
    {key_offset_y, k::text, [](world_reading&, const key_value& v) {
         g.world.offset_y = static_cast<float>(parse_int(v.text));
     }},
    {key_questbook, k::text, [](world_reading& body, const key_value& v) {
         g.world.switches.quests_remaining = parse_int(v.text);
         g.world.switches.quests_total = static_cast<float>(g.world.switches.quests_remaining);
         // The writer's last pair, whole: its number and its line end.
         body.closing_pending = decimal_text(v.text) && body.file->line_ended();
     }},
};

// ----- the body's object lines, read in place -----

// The eight bytes at p as one word, for comparing a line's start with a key.
uint64_t word_at(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

constexpr uint64_t word_of(std::string_view key) {
    uint64_t w = 0;
    for (size_t i = 0; i < 8; ++i) w |= static_cast<uint64_t>(static_cast<unsigned char>(key[i])) << (8 * i);
    return w;
}

bool line_end(char c) { return c == '\n' || c == '\r'; }

// The start of the line after a line end at `at`, which lies before `end`.
const char* after_line_end(const char* at, const char* end) {
    return at[0] == '\r' && at + 1 < end && at[1] == '\n' ? at + 2 : at + 1;
}

// The object lines as the writer writes them, each pair taken in one pass over its bytes: a key
// line that matches exactly, and for numbers a value of an optional minus and decimal digits (the
// integer rule reads those alike, wrapping past 64 bits, and finds nothing to report). Anything
// else is left at `p` for the key table. Returns where it stopped; `lines` counts the lines taken.
const char* read_object_lines(world_reading& body, const char* p, const char* const end, size_t& lines) {
    enum field_t : uint8_t { f_none, f_next, f_source, f_x, f_y, f_layer, f_w, f_h, f_full };
    while (p < end) {
        const uint64_t w = word_at(p);
        field_t field = f_none;
        size_t key = 0;  // key length; its line end follows
        if (w == word_of("OBJECT_X")) field = f_x, key = 9;
        else if (w == word_of("OBJECT_Y")) field = f_y, key = 9;
        else if (w == word_of("OBJECT_W")) field = f_w, key = 9;
        else if (w == word_of("OBJECT_H")) field = f_h, key = 9;
        else if (w == word_of("NEXTELEM") && std::memcmp(p + 8, "ENT:", 4) == 0) field = f_next, key = 12;
        else if (w == word_of("OBJECTSO") && std::memcmp(p + 8, "URCE:", 5) == 0) field = f_source, key = 13;
        else if (w == word_of("OBJECTLA") && std::memcmp(p + 8, "YER:", 4) == 0) field = f_layer, key = 12;
        else if (w == word_of("FULLSCRE") && std::memcmp(p + 8, "EN:", 3) == 0) field = f_full, key = 11;
        if (field == f_none) return p;
        if (key == 9 && p[8] != ':') return p;
        const char* const key_end = p + key;
        // The key line must end right after the key, inside the lines held.
        if (key_end >= end || !line_end(*key_end)) return p;
        const char* const value = after_line_end(key_end, end);
        if (field == f_next) {
            place_record(body);
            if (body.adopted) return end;
            p = value;
            ++lines;
            continue;
        }
        // The value line must be held; a pair across two blocks goes to the key table.
        if (value >= end) return p;
        const char* q = value;
        if (field == f_source) {
            while (!line_end(*q)) ++q;
            set_source(body, std::string_view(value, static_cast<size_t>(q - value)));
        } else {
            const bool negative = *q == '-';
            if (negative) ++q;
            const char* const digits = q;
            uint64_t v = 0;
            while (static_cast<unsigned char>(*q - '0') < 10) v = v * 10 + static_cast<unsigned char>(*q++ - '0');
            if (q == digits || !line_end(*q)) return p;
            if (negative) v = 0 - v;
            map_object* const r = body.record;
            if (r) {
                const int64_t n = static_cast<int64_t>(v);
                switch (field) {
                case f_x: r->x = n; break;
                case f_y: r->y = n; break;
                case f_layer: r->layer = static_cast<int8_t>(n); break;
                case f_w: r->w = static_cast<float>(n); break;
                case f_h: r->h = static_cast<float>(n); break;
                case f_full:
                    if (n > 0) r->full_screen = 1;
                    break;
                default: break;
                }
            }
        }
        // q is at the value's line end, or at the end of the file's last line.
        p = q < end ? after_line_end(q, end) : end;
        lines += 2;
    }
    return p;
}

void read_body(world_reading& reading) {
    reading.body = true;
    plat::line_reader& file = *reading.file;
    const auto each_line = [&reading] {
        reading.closed = reading.closing_pending;
        reading.closing_pending = false;
    };
    while (!file.eof() && !reading.adopted) {
        const std::string_view held = file.held_lines();
        size_t lines = 0;
        const char* const stop = read_object_lines(reading, held.data(), held.data() + held.size(), lines);
        if (reading.adopted) break;
        if (lines > 0) {
            file.consume(static_cast<size_t>(stop - held.data()), lines);
            // As after any line that is not the closing pair.
            reading.closed = reading.closing_pending = false;
        }
        if (stop == held.data() + held.size()) continue;
        world_body_keys().read_keyed_line(file, reading, each_line);
    }
    if (!reading.adopted) return;
    // What the rest of the snapshot says: its records, taken, and its closing quest pair, whole.
    g.world.switches.quests_remaining = reading.adopt->quests_remaining;
    g.world.switches.quests_total = static_cast<float>(g.world.switches.quests_remaining);
    reading.closing_pending = false;
    reading.closed = true;
    file.close();
}

// ----- an extended world's records, kept for its reload -----

// A digest step: the record's value folded in, order-sensitive.
uint64_t mixed(uint64_t digest, uint64_t value) {
    digest ^= value + 0x9e3779b97f4a7c15u + (digest << 6) + (digest >> 2);
    return digest * 0xbf58476d1ce4e5b9u;
}

template <class T>
uint64_t bits_of(T value) {
    uint64_t out = 0;
    std::memcpy(&out, &value, sizeof value);
    return out;
}

// Everything a snapshot writes of a record, for telling whether it changed since it was saved.
uint64_t mixed_record(uint64_t digest, const map_object& o) {
    const uint64_t value = reinterpret_cast<uintptr_t>(o.source.view().data()) ^
                           static_cast<uint64_t>(o.x) * 0x94d049bb133111ebu ^
                           static_cast<uint64_t>(o.y) * 0xd6e8feb86659fd93u ^
                           (bits_of(o.w) | bits_of(o.h) << 32) * 0xff51afd7ed558ccdu ^
                           (static_cast<uint64_t>(static_cast<uint8_t>(o.layer)) | uint64_t(o.full_screen) << 8) << 48;
    return mixed(digest, value);
}

// Whether the snapshot writes a size as a whole number, which the reader takes without a word.
bool whole_size(float value) {
    const double r = std::nearbyint(static_cast<double>(value));
    return r > -9e18 && r < 9e18;
}

// The digest of the records a snapshot writes; false when one of them has a size that the
// snapshot writes as no whole number, which the reader reports at its line.
bool written_records_digest(const object_list_t& objects, uint64_t& out) {
    uint64_t digest = 0;
    size_t written = 0;
    for (const map_object& o : objects.items()) {
        if (o.cd().do_not_save == 1) continue;
        if (!whole_size(o.w) || !whole_size(o.h)) return false;
        digest = mixed_record(digest, o);
        ++written;
    }
    out = mixed(digest, written);
    return true;
}

// A size as the snapshot writes it (round(f), a whole number: keep_extended_world holds to it) and
// the reader reads it back.
float size_read_back(float value) {
    return static_cast<float>(static_cast<int64_t>(std::nearbyint(static_cast<double>(value))));
}

// The kept records turned into what reading their snapshot places: the written ones only, each
// with the reader's start values and the written fields as they read back. Taken when nothing the
// snapshot says of them has changed since it was saved; otherwise they are freed and the file is
// read on.
bool adopt_kept_records(world_reading& body) {
    kept_world_t& kept = *body.adopt;
    auto& records = kept.objects.items();
    std::unordered_map<const char*, shared_text> sources;  // by the text each record's source shares
    uint64_t digest = 0;
    size_t written = 0;
    for (auto it = records.begin(); it != records.end();) {
        map_object& o = *it;
        if (o.cd().do_not_save == 1) {
            release_handles(o);
            it = records.erase(it);
            continue;
        }
        digest = mixed_record(digest, o);
        ++written;
        auto [source, added] = sources.try_emplace(o.source.view().data());
        if (added) source->second = g.settings.graphic_path + std::string(file_name_part(o.source.view()));
        map_object placed;
        placed.definition_loaded = 0;
        placed.is_active = 1;
        placed.shown = 1;
        placed.source = source->second;
        placed.x = o.x;
        placed.y = o.y;
        placed.layer = o.layer;
        placed.w = size_read_back(o.w);
        placed.h = size_read_back(o.h);
        if (o.full_screen != 0) placed.full_screen = 1;
        release_handles(o);
        o = std::move(placed);
        ++it;
    }
    sources.clear();
    if (mixed(digest, written) != kept.digest) {
        while (!records.empty()) records.pop_front();
        kept.objects.clear();
        return false;
    }
    object_list_t& list = g.world.objects;
    list = std::move(kept.objects);
    body.elements = static_cast<int64_t>(list.size());
    body.record = list.size() ? &list.items().back() : nullptr;
    list.last();
    body.adopted = true;
    return true;
}

// Frees records kept for a reload that did not take them.
void drop_kept_world() {
    kept_world_t& kept = g.world.kept;
    auto& records = kept.objects.items();
    while (!records.empty()) {
        release_handles(records.front());
        records.pop_front();
    }
    kept.objects.clear();
    kept = kept_world_t{};
}

// The head's keys; a key line counts without its trailing spaces. The body runs to the end of the
// file, so WORLD_START: is the last key the head sees.
const key_entry<world_reading&> head_entries[] = {
    // The objects of the list, written or not; a snapshot is held to it.
    {key_map_objects, k::text, [](world_reading& reading, const key_value& v) {
         reading.declared_objects = decimal_text(v.text) ? parse_int(v.text) : -1;
     }},
    {key_view_w, k::number, [](world_reading&, const key_value& v) {
         g.run.engine_internal_screen_w = rounded_view_size(v.number);
     }},
    {key_view_h, k::number, [](world_reading&, const key_value& v) {
         g.run.engine_internal_screen_h = rounded_view_size(v.number);
     }},
    {key_world_start, k::none, [](world_reading& reading, const key_value&) { read_body(reading); }},
};

}  // namespace

const key_table<world_reading&>& world_body_keys() {
    static const key_table<world_reading&> table("world_body", body_entries,
                                                      {key_as_read, definition_integer, parse_float});
    return table;
}

const key_table<world_reading&>& world_head_keys() {
    static const key_table<world_reading&> table("world_head", head_entries,
                                                     {key_without_trailing_spaces, parse_int, parse_float});
    return table;
}

void build_world_list() {
    std::vector<world_list_entry>& list = g.run.world_list;
    list.clear();
    for (const std::string& name : plat::list_directory(g.settings.world_source, g.settings.world_map))
        list.push_back({name, 1});
    // A folder that matches the pattern is no world; it switches the debug overlay on.
    if (!plat::list_folders(g.settings.world_source, g.settings.world_map).empty()) g.run.show_debug = 1;
    g.run.world_list_current = list.empty() ? -1 : 0;
}

namespace {

// Reads a world map file into placed objects and world switches; what it found tells whether it
// was whole.
world_reading read_world_map(const std::string& path, kept_world_t* adopt = nullptr) {
    plat::line_reader file;
    world_reading reading;
    reading.file = &file;
    reading.adopt = adopt;
    if (file.open_in_blocks(path)) {
        reading.opened = true;
        reading.any_line = !file.eof();
        world_head_keys().read_keyed_lines(file, reading);
        file.close();
    }
    reading.file = nullptr;
    return reading;
}

// What makes a snapshot unfit to play, or nothing when it is whole: the writer always writes the
// head with its object count, at most that many objects and the quest points as its last pair.
std::string snapshot_damage(const world_reading& r) {
    if (!r.opened) return "cannot be read";
    if (!r.body) return "has no WORLD_START: line";
    if (r.declared_objects < 0) return "has no object count (MAP OBJECTS:)";
    if (r.elements > r.declared_objects)
        return "holds " + std::to_string(r.elements) + " objects, more than its count of " +
               std::to_string(r.declared_objects);
    if (!r.closed) return "is cut short: its closing " + std::string(key_questbook) + " line is missing";
    return {};
}

}  // namespace

void read_world_file(const std::string& file_name) {
    // Nothing of the world before may carry over: its song name would be written into this
    // world's snapshot and its quest counters would count here.
    reset_world_switches();
    const std::string source = g.settings.world_source + file_name;

    // Every listed world carries flag 1; without a list entry the requested name is tested too.
    const std::vector<world_list_entry>& list = g.run.world_list;
    const long current = g.run.world_list_current;
    const bool listed = current >= 0 && current < static_cast<long>(list.size());
    if ((!listed || list[static_cast<size_t>(current)].listed == 1) && saved_world_exists(file_name)) {
        const std::string path = g.settings.engine_snap_shot + file_name;
        kept_world_t& kept = g.world.kept;
        const bool take_kept = kept.holding == 1 && kept.name == file_name;
        std::string damage = snapshot_damage(read_world_map(path, take_kept ? &kept : nullptr));
        drop_kept_world();
        const bool keeps_none = damage.empty() && g.world.switches.map_no_snapshot == 1;
        if (keeps_none) damage = "belongs to a world that keeps no snapshot (MAP_USE_RESPAWN NO)";
        if (damage.empty()) return;
        // Half a world, or a world that must come back whole, is no world to play: the source
        // file is read instead, and a damaged snapshot counts as a problem of the load.
        log_event(plat::log_level::warning, "world", "the snapshot " + path + " " + damage + "; the world file " + source +
                      " is read instead");
        if (!keeps_none) {
            g.log.errors_detected = 1;
            ++g.log.error_count;
        }
        unload_world();
    }
    drop_kept_world();
    const world_reading read = read_world_map(source);
    // A file of other data (a picture saved under the world's name, random bytes) would otherwise
    // play as an empty world without a word; an empty file is an empty world by choice.
    if (read.opened && read.any_line && !read.body)
        report_problem(source, 0, plat::log_level::warning,
                       "the file has no WORLD_START: line, so it places nothing: it is no world file");
}

bool world_listed(const std::string& name) {
    for (const world_list_entry& entry : g.run.world_list)
        if (entry.file_name == name) return true;
    return false;
}

bool world_name_known(const std::string& name) {
    return plain_file_name(name) && (g.run.world_list.empty() || world_listed(name));
}

bool saved_world_exists(const std::string& name) {
    g.world.switches.loaded_from_snapshot = 0;
    // Without the folder there is nothing to find, and listing it would warn at every load.
    if (g.settings.engine_snap_shot.empty() || !plat::directory_exists(g.settings.engine_snap_shot)) return false;
    for (const std::string& entry : plat::list_directory(g.settings.engine_snap_shot, "*")) {
        if (entry == name) {
            g.world.switches.loaded_from_snapshot = 1;
            return true;
        }
    }
    return false;
}

void reset_world_switches() {
    release_sound(g.world.switches.world_song);
    g.world.switches = {};
}

void keep_extended_world(const std::string& name) {
    drop_kept_world();
    kept_world_t& kept = g.world.kept;
    if (!written_records_digest(g.world.objects, kept.digest)) return;
    kept.name = name;
    kept.quests_remaining = g.world.switches.quests_remaining;
}

void unload_world() {
    world_t& world = g.world;
    reset_world_switches();
    world.draw_list.clear();
    // The records of an extended world just saved wait for its reload, which takes them.
    if (!world.kept.name.empty() && world.kept.holding == 0) {
        world.kept.objects = std::move(world.objects);
        world.kept.holding = 1;
        flush_sprite_cache();
        world.objects.clear();
        return;
    }
    // Each record is freed and dropped in one pass; the nodes lie in a row, so the walk is sequential.
    auto& records = world.objects.items();
    while (!records.empty()) {
        release_handles(records.front());
        records.pop_front();
    }
    // Nothing is allocated between the records and the cache, so a master that a record also
    // held directly is already gone and freeing it again does nothing.
    flush_sprite_cache();
    world.objects.clear();
}

namespace {

// The file's text, built in a buffer: in one piece for a small world, or handed to a file in
// pieces of about a megabyte, so that a world of a million objects is never held as a whole second
// copy beside its records. A write call or a temporary string per line would cost most of the save.
struct world_text {
    std::string text;
    plat::line_writer* out = nullptr;  // where full pieces go; none: the text is kept whole
    static constexpr size_t piece_bytes = size_t(1) << 20;
    void line(std::string_view l) {
        text += l;
        text += "\r\n";
    }
    // A decimal number, without its line end.
    void number(int64_t v) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        text.append(digits, static_cast<size_t>(end - digits));
    }
    void whole(int64_t v) {
        number(v);
        text += "\r\n";
    }
    // round(f) as rounded_text writes it, without its line end; whole numbers in the 64-bit range
    // take the short way.
    void rounded(float v) {
        const double r = std::nearbyint(static_cast<double>(v));
        if (r > -9e18 && r < 9e18) number(static_cast<int64_t>(r));
        else text += rounded_text(v);
    }
    void pair(std::string_view key, std::string_view value) { line(key), line(value); }
    void pair(std::string_view key, int64_t value) { line(key), whole(value); }
    void flush(bool last) {
        if (!out || (!last && text.size() < piece_bytes)) return;
        out->write_text(text);
        text.clear();
    }
};

// The snapshot layout of the loaded world into out, after sorting the list by layer.
void compose_world_text(world_text& out) {
    world_t& world = g.world;
    world.objects.sort_by_layer();
    world.resort_objects = false;
    const std::string stars(105, '*');
    out.line(stars);
    out.line("ATLAS FORGE FILE : GENERATED BY -ATLASFORGE- TOOL ");
    out.line("(C) Velmoor engine authors - world snapshot, free to share under the engine's licence");
    out.line("DO NOT CHANGE CONTENTS OF FILE, THIS MAY HARM SYSTEM AND APP STABILITY");
    // The trailing space is stripped again by the reader's head loop.
    out.pair(std::string(key_map_objects) + " ", static_cast<int64_t>(world.objects.size()));
    out.line(stars);
    out.pair(key_view_w, g.run.engine_internal_screen_w);
    out.pair(key_view_h, g.run.engine_internal_screen_h);
    out.line(key_world_start);
    out.pair(key_global_sound, world.switches.world_song_name);
    out.pair(key_auto_layer, "0");
    out.pair(key_offset_x, rounded_text(world.offset_x));
    out.pair(key_offset_y, rounded_text(world.offset_y));
    out.pair(key_can_pause, world.switches.map_can_pause == 0 ? "NO" : "YES");
    out.pair(key_use_respawn, world.switches.map_no_snapshot == 1 ? "NO" : "YES");
    out.pair(key_fight, world.switches.map_fight == 1 ? "YES" : world.switches.map_fight == 0 ? "NO" : "NOT_DEFINED");
    out.pair(key_quest_system, world.switches.quest_system_active);
    // A record's lines, keys joined with their line ends: a large world writes ten million lines.
    static const std::string next_and_source = std::string(key_next_element) + "\r\n" + std::string(key_source) + "\r\n";
    static const std::string x_key = "\r\n" + std::string(key_x) + "\r\n";
    static const std::string y_key = "\r\n" + std::string(key_y) + "\r\n";
    static const std::string layer_key = "\r\n" + std::string(key_layer) + "\r\n";
    static const std::string w_key = "\r\n" + std::string(key_w) + "\r\n";
    static const std::string h_key = "\r\n" + std::string(key_h) + "\r\n";
    static const std::string full_key = std::string(key_full_screen) + "\r\n";
    // A record's lines up to its x value depend on its source alone: made once per source (by the
    // text that every record of that source shares).
    std::unordered_map<const char*, std::string> heads;
    const char* last_source = nullptr;
    const std::string* last_head = nullptr;
    for (const map_object& o : world.objects.items()) {
        if (o.cd().do_not_save == 1) continue;
        const std::string_view source = o.source.view();
        if (source.data() != last_source || !last_head) {
            std::string& head = heads[source.data()];
            if (head.empty()) head = next_and_source + std::string(file_name_part(source)) + x_key;
            last_source = source.data();
            last_head = &head;
        }
        out.text += *last_head;
        out.number(o.x);
        out.text += y_key;
        out.number(o.y);
        out.text += layer_key;
        out.number(o.layer);
        out.text += w_key;
        out.rounded(o.w);
        out.text += h_key;
        out.rounded(o.h);
        out.text += "\r\n";
        if (o.full_screen != 0) {
            out.text += full_key;
            out.whole(o.full_screen);
        }
        out.flush(false);
    }
    out.pair(key_questbook, g.world.switches.quests_remaining);
    out.flush(true);
}

}  // namespace

bool write_world_file(const std::string& path) {
    if (g.world.objects.empty()) return false;
    plat::line_writer file;
    if (!file.create(path)) return false;
    write_world_text(file);
    return file.close();
}

std::string world_file_text() {
    if (g.world.objects.empty()) return {};
    world_text out;
    // About 130 bytes per object, so the buffer rarely grows.
    out.text.reserve(1024 + g.world.objects.size() * 160);
    compose_world_text(out);
    return std::move(out.text);
}

bool write_world_text(plat::line_writer& file) {
    world_text out;
    out.out = &file;
    out.text.reserve(world_text::piece_bytes + 4096);
    compose_world_text(out);
    return true;
}

}  // namespace velmoor
