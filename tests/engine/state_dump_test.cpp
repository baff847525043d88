// The state dump against the engine's own declarations: every field of every state struct, and the
// field of every key the settings, player core and definition readers know, must be in the dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/configuration.h"
#include "core/player_core_file.h"
#include "engine/engine_state.h"
#include "engine/key_listing.h"
#include "engine/state_dump.h"
#include "support/test_support.h"
#include "world/definition_reader.h"

using namespace velmoor;
using json = nlohmann::json;
using test_support::read_file;
using test_support::temp_dir;

namespace {

const std::string source_dir = VELMOOR_SOURCE_DIR "/src/";

std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(" \t"));
    s.erase(s.find_last_not_of(" \t\r") + 1);
    return s;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Field names of each `struct name {` ... `};` of a header: one declaration per line, the name
// being the last word before any initializer or array bound.
std::map<std::string, std::vector<std::string>> declared_fields(const std::string& header) {
    std::map<std::string, std::vector<std::string>> structs;
    std::vector<std::string>* fields = nullptr;
    std::istringstream in(read_file(source_dir + header));
    static const std::regex opening(R"(^struct (\w+) \{$)");
    static const std::regex word(R"(\w+)");
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_match(line, m, opening)) {
            fields = &structs[m[1]];
            continue;
        }
        if (!fields) continue;
        if (line == "};") {
            fields = nullptr;
            continue;
        }
        std::string code = trimmed(line.substr(0, line.find("//")));
        if (code.empty() || code.back() != ';' || code.find('(') != std::string::npos) continue;
        code = code.substr(0, std::min(code.find('='), code.find('[')));
        std::string name;
        for (std::sregex_iterator it(code.begin(), code.end(), word), end; it != end; ++it) name = it->str();
        fields->push_back(name);
    }
    return structs;
}

// The headers that make up the engine state: engine_state.h and the headers it includes.
std::vector<std::string> state_headers() {
    std::vector<std::string> headers = {"engine/engine_state.h", "world/map_object.h"};
    static const std::regex include(R"re(^#include "(\w+/\w+_state\.h)")re");
    std::istringstream in(read_file(source_dir + "engine/engine_state.h"));
    std::smatch m;
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, m, include)) headers.push_back(m[1]);
    return headers;
}

// The keys of one reader's table, as the engine lists them for --list-keys.
std::vector<std::string> keys_of(const std::string& table) {
    std::vector<std::string> keys;
    std::istringstream listing(key_listing());
    for (std::string line; std::getline(listing, line);) {
        const size_t tab = line.find('	'), second = line.find('	', tab + 1);
        if (line.compare(0, tab, table) == 0 && tab == table.size()) keys.push_back(line.substr(tab + 1, second - tab - 1));
    }
    return keys;
}

// Fills the engine with one entry in every container, so that each record kind shows its fields,
// and returns the dump of it.
json dump_of_filled_engine() {
    reset_engine_state();
    g.run.world_list.push_back({"town.worldmap"});
    g.run.save_set.staged.push_back({"PLAYER.SAV", "1\r\n"});
    g.world.sprite_cache.push_back({0, "gfx/tree.png"});
    g.pass.interface_elements.push_back({});
    g.inventory.items.push_back({});
    g.diagnostics.problems.push_back({});
    g.transitions.links.push_back({});
    g.world.objects.add_after_current().x = 7;
    map_object& second = g.world.objects.add_after_current();
    second.d().frames_up[23] = 5;
    second.d().procedural_new_object[9] = "barrel.def";
    second.d().ingame_name = "bad \xff byte";
    g.world.draw_list.push_back(g.world.objects.current_ref());
    g.pass.sway_step = 0.25f;
    temp_dir dir;
    bool written = write_state_dump(dir / "dump.json");
    reset_engine_state();
    EXPECT_TRUE(written);
    return json::parse(read_file(dir / "dump.json"));
}

// Where each state struct's instance sits in the dump ("" is the whole dump).
const std::map<std::string, std::string> dump_place = {
    {"engine_t", ""},
    {"settings_t", "/settings"},
    {"player_core_t", "/player_core"},
    {"world_list_entry", "/run/world_list/0"},
    {"run_t", "/run"},
    {"staged_file", "/run/save_set/staged/0"},
    {"save_set_t", "/run/save_set"},
    {"log_t", "/log"},
    {"problem", "/diagnostics/problems/0"},
    {"diagnostics_t", "/diagnostics"},
    {"run_options_t", "/options"},
    {"watch_t", "/watch"},
    {"sprite_cache_entry", "/world/sprite_cache/0"},
    {"world_switches_t", "/world/switches"},
    {"world_t", "/world"},
    {"kept_world_t", "/world/kept"},
    {"snapshot_t", "/snapshot"},
    {"random_state", "/random"},
    {"map_object", "/objects/0"},
    {"object_details", "/objects/0"},
    {"frame_t", "/frame"},
    {"input_t", "/input"},
    {"binding_t", "/input/bindings/0"},
    {"key_chord", "/input/bindings/0/keys/0"},
    {"xp_multiplier_t", "/fight/xp_multiplier"},
    {"fight_t", "/fight"},
    {"portal_link", "/transitions/links/0"},
    {"transitions_t", "/transitions"},
    {"player_t", "/player"},
    {"interface_element", "/pass/interface_elements/0"},
    {"world_pass_t", "/pass"},
    {"inventory_item", "/inventory/items/0"},
    {"inventory_t", "/inventory"},
    {"screen_message_t", "/screen_message"},
    {"screen_picture", "/screens/pause"},
    {"screens_t", "/screens"},
    {"npc_text_t", "/npc_text"},
    {"music_t", "/music"},
    {"spawning_t", "/spawning"},
    {"display_t", "/display"},
};

}  // namespace

TEST(StateDump, HoldsEveryDeclaredFieldOfEveryStateStruct) {
    const json dump = dump_of_filled_engine();
    std::set<std::string> seen;
    for (const std::string& header : state_headers()) {
        for (const auto& [name, fields] : declared_fields(header)) {
            seen.insert(name);
            auto place = dump_place.find(name);
            if (place == dump_place.end()) {
                ADD_FAILURE() << "struct " << name << " of " << header << " has no place in the dump";
                continue;
            }
            const json& node = dump.at(json::json_pointer(place->second));
            EXPECT_FALSE(fields.empty()) << name;
            for (const std::string& field : fields)
                EXPECT_TRUE(node.contains(field)) << name << "::" << field << " missing at '" << place->second << "'";
        }
    }
    for (const auto& [name, place] : dump_place) EXPECT_TRUE(seen.count(name)) << name << " not found in the headers";
}

TEST(StateDump, HoldsTheFieldOfEveryReaderKey) {
    const json dump = dump_of_filled_engine();

    // Configuration keys fill the setting of their lower-case name, or the run value of it.
    const std::map<std::string, std::string> setting_of = {
        {"ENGINE_MODE", ""},  // read and ignored
        {"GAME_PAUSE_SONG", "game_pause_song_sound"},
    };
    const std::vector<std::string> settings_keys = keys_of("configuration");
    ASSERT_FALSE(settings_keys.empty());
    for (const std::string& key : settings_keys) {
        auto special = setting_of.find(key);
        std::string field = special == setting_of.end() ? lower(key) : special->second;
        if (field.empty()) continue;
        EXPECT_TRUE(dump["settings"].contains(field) || dump["run"].contains(field)) << key;
    }
    for (const std::string& key : keys_of("effects")) EXPECT_TRUE(dump["settings"].contains(lower(key))) << key;

    const std::vector<std::string> core_keys = keys_of("player_core");
    ASSERT_FALSE(core_keys.empty());
    for (const std::string& key : core_keys) EXPECT_TRUE(dump["player_core"].contains(lower(key))) << key;

    // A definition key object_foo fills the record field foo.
    const std::map<std::string, std::string> record_field_of = {
        {"object_transparency", "base_intensity"},
        {"object_use_ai", "ai_kind"},
        {"object_procedural_new_object_random_seed", ""},  // asks for a resort, fills no field
        {"object_procedural_new_random_object_max", ""},   // read by the procedural step
    };
    const json& record = dump["objects"][0];
    for (const definition_key& entry : definition_keys()) {
        std::string key(entry.key);
        auto special = record_field_of.find(key);
        std::string field = special != record_field_of.end() ? special->second : lower(key.substr(7));
        if (!field.empty() && field.back() == '#') field.pop_back();
        if (field.empty() || key.starts_with("object_procedural_new_object_")) continue;
        EXPECT_TRUE(record.contains(field)) << key;
    }
}

TEST(StateDump, WritesArraysReferencesAndBadTextAsData) {
    const json dump = dump_of_filled_engine();
    ASSERT_EQ(dump["objects"].size(), 2u);
    const json& added_first = dump["objects"][0];
    const json& added_second = dump["objects"][1];
    EXPECT_EQ(added_first["x"], 7);
    ASSERT_EQ(added_second["frames_up"].size(), 24u);
    EXPECT_EQ(added_second["frames_up"][23], 5);
    ASSERT_EQ(added_second["procedural_new_object"].size(), 10u);
    EXPECT_EQ(added_second["procedural_new_object"][9], "barrel.def");
    EXPECT_EQ(added_second["ingame_name"], "bad \xEF\xBF\xBD byte");
    EXPECT_EQ(dump["world"]["objects"], 2);
    EXPECT_EQ(dump["world"]["draw_list"], json::array({1}));  // the second record's list position
    EXPECT_EQ(dump["pass"]["sway_step"], 0.25);
    EXPECT_EQ(dump["run"]["world_list"][0]["file_name"], "town.worldmap");
    EXPECT_EQ(dump["world_list"], json::array({"town.worldmap"}));
}

// Walks a dumped value: true when every number in it is 0 and every text is empty.
bool all_zero_or_empty(const json& v) {
    if (v.is_array()) return std::all_of(v.begin(), v.end(), all_zero_or_empty);
    if (v.is_string()) return v.get<std::string>().empty();
    if (v.is_boolean()) return !v.get<bool>();
    return v.is_number() && v.get<double>() == 0;
}

TEST(StateDump, AnUndefinedRecordShowsTheDefaultsOfEveryDefinitionField) {
    reset_engine_state();
    g.world.objects.add_after_current().x = 5;
    g.world.objects.add_after_current().d();  // a definition part with nothing written to it
    temp_dir dir;
    ASSERT_TRUE(write_state_dump(dir / "dump.json"));
    // Dumping reads the defaults without making a part.
    EXPECT_FALSE(g.world.objects.items().front().details);
    reset_engine_state();
    const json dump = json::parse(read_file(dir / "dump.json"));
    const json& undefined = dump["objects"][0];
    const json& fresh = dump["objects"][1];
    EXPECT_EQ(undefined["details"], false);
    EXPECT_EQ(fresh["details"], true);
    EXPECT_EQ(undefined.size(), fresh.size());
    // A record starts with zeros and empty texts everywhere but the two fields that start at 1.
    for (const auto& [field, value] : undefined.items()) {
        if (field == "x" || field == "details") continue;
        EXPECT_EQ(value, fresh[field]) << field;
        if (field == "is_active" || field == "shown") EXPECT_EQ(value, 1) << field;
        else EXPECT_TRUE(all_zero_or_empty(value)) << field << " = " << value;
    }
    EXPECT_EQ(undefined["x"], 5);
}
