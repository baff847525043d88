// JSON dump of the engine state, written from the field tables of state_fields.h.
#include "engine/state_dump.h"

#include <charconv>
#include <functional>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/engine_state.h"
#include "engine/state_fields.h"
#include "platform/platform.h"

namespace velmoor {
namespace {

// Ordered, so that groups read in declaration order like the headers.
using json = nlohmann::ordered_json;

template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {};

// Texts from data files may hold invalid UTF-8; replace rather than fail the dump.
std::string text_of(const json& value, int indent) {
    return value.dump(indent, ' ', false, json::error_handler_t::replace);
}

class state_writer {
public:
    // List positions of the records, for the draw list's references.
    std::unordered_map<const map_object*, size_t> positions;
    // The text of an undefined record's definition part, made at the first such record.
    std::string default_details;

    json value(const compact_text& t) const { return std::string(t.view()); }
    json value(const shared_text& t) const { return std::string(t.view()); }
    json value(const std::string& t) const { return t; }
    json value(const object_refs& r) const {
        json out = json::array();
        for (const object_ref& ref : r.refs) {
            auto found = positions.find(&*ref);
            out.push_back(found == positions.end() ? json(nullptr) : json(found->second));
        }
        return out;
    }
    template <class C>
    json value(const count_of<C>& c) const {
        return c.items.size();
    }
    template <class T>
    json value(const T& v) const {
        if constexpr (has_field_table<T>) {
            return fields(v);
        } else if constexpr (std::is_array_v<T> || is_vector<T>::value) {
            json out = json::array();
            for (const auto& e : v) out.push_back(value(e));
            return out;
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<std::underlying_type_t<T>>(v);
        } else {
            static_assert(std::is_arithmetic_v<T>, "a field type the dump does not know");
            return v;
        }
    }

    // The same text as text_of(value(v), -1), written straight into out: a world of 100 000
    // records would otherwise build ~19 million json values only to print them once.
    void write(std::string& out, std::string_view t) const { write_text(out, t); }
    void write(std::string& out, const compact_text& t) const { write_text(out, t.view()); }
    void write(std::string& out, const shared_text& t) const { write_text(out, t.view()); }
    void write(std::string& out, const std::string& t) const { write_text(out, t); }
    template <class T>
    void write(std::string& out, const T& v) const {
        if constexpr (std::is_same_v<T, bool>) {
            out += v ? "true" : "false";
        } else if constexpr (std::is_enum_v<T>) {
            write(out, static_cast<std::underlying_type_t<T>>(v));
        } else if constexpr (std::is_integral_v<T>) {
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
            out.append(digits, static_cast<size_t>(end - digits));
        } else if constexpr (std::is_floating_point_v<T>) {
            // nlohmann's own shortest form, so that numbers read back exactly as before.
            const double d = static_cast<double>(v);
            if (!std::isfinite(d)) {
                out += "null";
                return;
            }
            char digits[64];
            const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, d);
            out.append(digits, static_cast<size_t>(end - digits));
        } else if constexpr (std::is_array_v<T>) {
            out += '[';
            bool first = true;
            for (const auto& e : v) {
                if (!first) out += ',';
                first = false;
                write(out, e);
            }
            out += ']';
        } else {
            out += text_of(value(v), -1);  // nested tables and references: rare in records
        }
    }
    // Plain printable ASCII needs no escaping; anything else goes through the json escaper, which
    // also replaces invalid UTF-8.
    static void write_text(std::string& out, std::string_view t) {
        for (unsigned char c : t)
            if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') {
                out += json(std::string(t)).dump(-1, ' ', false, json::error_handler_t::replace);
                return;
            }
        out += '"';
        out += t;
        out += '"';
    }
    template <class S>
    void write_fields(std::string& out, const S& s) const {
        out += '{';
        bool first = true;
        visit_fields(s, [&](const char* name, const auto& v) { write_member(out, first, name, v); });
        out += '}';
    }
    // ,"name":value; field names are plain identifiers.
    template <class T>
    void write_member(std::string& out, bool& first, const char* name, const T& v) const {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += name;
        out += "\":";
        write(out, v);
    }
    // One record's line. An undefined record reads the one shared set of defaults, whose text is
    // the same for every such record: it is written once and copied.
    void write_object(std::string& out, const map_object& o) {
        const std::less<const void*> before;
        const object_details& defaults = no_details();
        const void* defaults_end = &defaults + 1;
        bool first = true;
        bool defaults_written = false;
        out += '{';
        visit_fields(o, [&](const char* name, const auto& v) {
            if (!before(&v, &defaults) && before(&v, defaults_end)) {
                if (defaults_written) return;
                defaults_written = true;
                if (default_details.empty()) write_fields(default_details, defaults);
                if (default_details.size() <= 2) return;  // "{}"
                if (!first) out += ',';
                first = false;
                out.append(default_details, 1, default_details.size() - 2);
                return;
            }
            write_member(out, first, name, v);
        });
        out += '}';
    }

    template <class S>
    json fields(const S& s) const {
        json out = json::object();
        // Appended straight to the ordered map's vector: a table names each field once, so
        // the map's duplicate search would only cost time on records with ~190 fields.
        auto& members = out.get_ref<json::object_t&>();
        size_t count = 0;
        visit_fields(s, [&](const char*, const auto&) { ++count; });
        members.reserve(count);
        visit_fields(s, [&](const char* name, const auto& v) { members.emplace_back(name, value(v)); });
        return out;
    }
};

const char* action_name(plat::sound_action action) {
    switch (action) {
    case plat::sound_action::once: return "once";
    case plat::sound_action::loop: return "loop";
    case plat::sound_action::stop: return "stop";
    }
    return "";
}

// What is heard: the switch, the songs as they play at the end of the run, and the headless
// backend's log of what it would have played.
json sound_group() {
    json log = json::array();
    for (const plat::sound_log_entry& e : plat::sound_log())
        log.push_back({{"file", e.file}, {"action", action_name(e.action)}, {"volume", e.volume},
                       {"pass", e.pass}, {"ms", e.ms}});
    const auto playing = [](plat::sound s) { return plat::sound_state(s) == plat::sound_status::playing ? 1 : 0; };
    const world_switches_t& sw = g.world.switches;
    return {
        {"sound_on", g.music.sound_on},
        {"world_song_name", sw.world_song_name},
        {"world_song_loaded", sw.world_song_loaded},
        {"world_song_playing", playing(sw.world_song)},
        {"fight_song_playing", playing(g.player_core.player_sound_on_fight)},
        {"sound_log_total", plat::sound_log_total()},
        {"sound_log", log},
    };
}

// Groups other than the objects, in engine_t's order; the first keys are those of the dump's
// first layout, kept for the tests and scripts that read them.
json state_groups(const state_writer& w) {
    json legacy_worlds = json::array();
    for (const world_list_entry& e : g.run.world_list) legacy_worlds.push_back(e.file_name);

    json settings = w.fields(g.settings);
    // The live values of these settings are run state; the first layout showed them here.
    settings["engine_internal_screen_w"] = g.run.engine_internal_screen_w;
    settings["engine_internal_screen_h"] = g.run.engine_internal_screen_h;
    settings["show_debug"] = g.run.show_debug;
    settings["object_limit"] = g.run.object_limit;

    json player = w.fields(g.player);
    player["continue_available"] = g.run.continue_available;

    const world_switches_t& sw = g.world.switches;
    return {
        {"current_world", g.run.current_world},
        {"next_world", g.run.next_world},
        {"game_state", g.run.game_state},
        {"world_ready", g.run.world_ready},
        {"hud_enabled", g.run.hud_enabled},
        {"error_count", g.log.error_count},
        {"world_list", legacy_worlds},
        {"loaded_world_entry", g.run.loaded_world_entry},
        {"scramble_key", g.run.scramble_key},
        {"offset_x", g.world.offset_x},
        {"offset_y", g.world.offset_y},
        {"quests", {{"quest_system_active", sw.quest_system_active},
                    {"quest_xp_reward", sw.quest_xp_reward},
                    {"quests_remaining", sw.quests_remaining},
                    {"quests_done", sw.quests_done},
                    {"quests_total", sw.quests_total}}},
        {"options", w.fields(g.options)},
        {"watch", w.fields(g.watch)},
        {"settings", settings},
        {"player_core", w.fields(g.player_core)},
        {"screens", w.fields(g.screens)},
        {"run", w.fields(g.run)},
        {"log", w.fields(g.log)},
        {"diagnostics", w.fields(g.diagnostics)},
        {"random", w.fields(g.random)},
        {"player", player},
        {"inventory", w.fields(g.inventory)},
        {"spawning", w.fields(g.spawning)},
        {"screen_message", w.fields(g.screen_message)},
        {"npc_text", w.fields(g.npc_text)},
        {"music", w.fields(g.music)},
        {"fight", w.fields(g.fight)},
        {"transitions", w.fields(g.transitions)},
        {"input", w.fields(g.input)},
        {"display", w.fields(g.display)},
        {"pass", w.fields(g.pass)},
        {"snapshot", w.fields(g.snapshot)},
        {"world", w.fields(g.world)},
        {"frame", w.fields(g.frame)},
        {"sound", sound_group()},
    };
}

}  // namespace

bool write_state_dump(const std::string& path) {
    state_writer w;
    size_t position = 0;
    w.positions.reserve(g.world.objects.size());
    for (const map_object& o : g.world.objects.items()) w.positions.emplace(&o, position++);

    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return false;
    bool ok = true;
    std::string out;
    // Written in blocks of about a megabyte, so a big world's dump is never held whole.
    const auto flush = [&] {
        if (!out.empty() && std::fwrite(out.data(), 1, out.size(), file.get()) != out.size()) ok = false;
        out.clear();
    };
    // Groups one key per line; each object on one line, so that a world of thousands of records
    // stays a file one can page and grep.
    out += "{\n";
    const json groups = state_groups(w);
    for (const auto& [key, group] : groups.items()) {
        out += ' ';
        out += json(key).dump();
        out += ": ";
        for (char c : text_of(group, 1)) {
            out += c;
            if (c == '\n') out += ' ';  // one level deeper than the groups themselves
        }
        out += ",\n";
    }
    out += " \"objects\": [";
    const char* separator = "\n  ";
    for (const map_object& o : g.world.objects.items()) {
        out += separator;
        w.write_object(out, o);
        separator = ",\n  ";
        if (out.size() >= (1u << 20)) flush();
    }
    out += "\n ]\n}\n";
    flush();
    if (std::fflush(file.get()) != 0) ok = false;
    return ok;
}

}  // namespace velmoor
