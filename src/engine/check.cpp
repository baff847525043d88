// The data checker (--check): reads the configuration, every world of the world list and every
// definition, picture, sound and text they name, through the engine's own readers, and reports
// what the game could not use, what leads nowhere and what would trap a player.
#include "engine/check.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/configuration.h"
#include "core/diagnostics.h"
#include "core/player_core_file.h"
#include "engine/engine_state.h"
#include "engine/key_listing.h"
#include "events/screen_pictures.h"
#include "platform/platform.h"
#include "presentation/controls_panel.h"
#include "presentation/interface_settings.h"
#include "simulation/collisions.h"
#include "simulation/transitions.h"
#include "world/definition_reader.h"
#include "world/frames.h"
#include "world/object_handles.h"
#include "world/world_file.h"
#include "world/world_log.h"

namespace velmoor {
namespace {

using plat::log_level;

// Where a file was named: the file and line of the value that names it.
struct site {
    std::string file;
    size_t line = 0;
};

void report(const site& at, log_level level, const std::string& text) {
    report_problem(at.file, at.line, level, text);
}


// The line of the last value of key in a file read pair by pair or line by line with the table's
// own key rule (a later value overrides an earlier one, so the last one is what the game uses).
template <class Table>
size_t line_of_key(const std::string& path, const Table& table, std::string_view key, bool pairs) {
    plat::line_reader file;
    if (!file.open(path)) return 0;
    size_t found = 0;
    while (!file.eof()) {
        const std::string_view line = file.next_line();
        const auto* e = table.find_line(line);
        if (e && e->key == key) found = file.line_number() + 1;
        if (pairs || (e && e->kind != value_kind::none)) file.next_line();
    }
    return found;
}

// What one definition says that the checks of worlds, links and traps need.
struct definition_facts {
    bool opened = false;
    std::string internal_name;
    bool is_player = false;
    bool has_frames = false;
    int64_t price = 0;
    bool changes_on_collision = false;
    std::string weapon;  // the weapon definition it fires, as named
    int32_t weapon_timeout = 0;
};

// The file being checked, which platform warnings outside a key's reading (a frame, a screen
// picture) are reported at: a call-scope context of the checker.
std::string checked_file;

void report_platform_warning(const std::string& message) { report_problem(checked_file, 0, log_level::warning, message); }

class checker {
public:
    int run(bool json);

private:
    void check_settings();
    void check_world(const std::string& world);
    const definition_facts& check_definition(const std::string& path, const site& named, const std::string& world);
    void check_npc_texts(const std::string& path, const object_details& d);
    void check_links();
    void check_reachability();
    void check_unused_files();
    void check_traps();
    void print(bool json) const;

    std::map<std::string, definition_facts> facts_;              // by definition path
    std::map<std::string, std::vector<std::pair<int, site>>> portals_;  // world: portals placed, with their site
    std::set<std::string> worlds_;                               // the world list
    std::set<std::string> named_;                                // every data file some value named
    std::set<std::pair<std::string, std::string>> npc_checked_;  // (world, definition) pairs read
    std::vector<std::string> loaded_;                            // every path the platform loaded or opened
};

// Reads a definition once per world it appears in (an NPC's text file depends on the world),
// follows the definitions it names, and returns what the later checks need.
const definition_facts& checker::check_definition(const std::string& path, const site& named,
                                                  const std::string& world) {
    const bool seen = facts_.count(path) != 0;
    if (seen && !npc_checked_.insert({world, path}).second) return facts_[path];
    npc_checked_.insert({world, path});
    definition_facts& facts = facts_[path];
    named_.insert(path);
    if (!plat::file_exists(path)) {
        if (!seen) report(named, log_level::error, "the definition file " + quoted(path) + " does not exist");
        return facts;
    }
    g.run.current_world = world;
    const std::string outer_file = checked_file;
    checked_file = path;
    map_object& o = g.world.objects.add_after_current();
    o.source = path;
    read_object_definition(define_current);
    const object_details& d = o.cd();
    facts.opened = true;
    facts.internal_name = d.internal_name.str();
    facts.is_player = d.is_player != 0;
    facts.has_frames = d.has_frames_left || d.has_frames_right || d.has_frames_up || d.has_frames_down ||
                       d.has_frames_default;
    facts.price = d.need_gold;
    facts.changes_on_collision = d.change_on_collision != 0;
    facts.weapon = d.weapon_create_paths_ai42.str();
    facts.weapon_timeout = d.weapon_timeout;
    if (d.npc_show_text_on_collision) check_npc_texts(path, d);
    // The inventory picture is read when the item is picked up; its absence shows only then.
    if (const std::string item = trimmed_spaces(d.inventory_object_path.view()).empty() ? std::string()
                                                                                       : d.inventory_object_path.str();
        !item.empty()) {
        const std::string picture = g.player_core.player_core + item;
        named_.insert(picture);
        if (!plat::file_exists(picture))
            report({path, line_of_key(path, definition_table(), "object_inventory_object_path", false)},
                   log_level::warning, "the inventory picture " + quoted(picture) + " does not exist");
    }

    // An item named only in English shows that name in the German game too.
    if (d.add_to_inventory != 0 && !trimmed_spaces(d.ingame_name.view()).empty() &&
        trimmed_spaces(d.ingame_name_de.view()).empty())
        report({path, line_of_key(path, definition_table(), "object_ingame_name", false)}, log_level::note,
               "this item has no German name (object_ingame_name_de); with LANGUAGE DE it shows " +
                   quoted(trimmed_spaces(d.ingame_name.view())));
    // A controls table's rows show only what the panel knows; anything else shows as "?name".
    for (const std::string& item : unknown_controls_items(d.controls_rows.view()))
        report({path, line_of_key(path, definition_table(), "object_controls_rows", false)}, log_level::warning,
               "object_controls_rows names " + quoted(item) +
                   ", which is no control of the controls file nor language, sound_on or controls_file; it shows "
                   "as \"?" + item + "\"");

    // The definitions it names, relative to its own folder as the readers take them.
    struct named_definition {
        const char* key;
        std::string name;
    };
    std::vector<named_definition> names = {
        {"object_alternative_gfx_ai", d.alternative_gfx_ai.str()},
        {"object_alternative_random_gfx_ai0", d.alternative_random_gfx_ai0.str()},
        {"object_alternative_random_gfx_ai1", d.alternative_random_gfx_ai1.str()},
        {"object_alternative_random_gfx_ai2", d.alternative_random_gfx_ai2.str()},
        {"object_alternative_random_gfx_ai3", d.alternative_random_gfx_ai3.str()},
        {"object_child0_gfx_ai42", d.child0_gfx_ai42.str()},
        {"object_child1_gfx_ai42", d.child1_gfx_ai42.str()},
        {"object_child2_gfx_ai42", d.child2_gfx_ai42.str()},
        {"object_child3_gfx_ai42", d.child3_gfx_ai42.str()},
        {"object_child4_gfx_ai42", d.child4_gfx_ai42.str()},
        {"object_weapon_create_paths_ai42", d.weapon_create_paths_ai42.str()},
        {"object_loot1_ai42", d.loot1_ai42.str()},
        {"object_loot2_ai42", d.loot2_ai42.str()},
        {"object_loot3_ai42", d.loot3_ai42.str()},
        {"object_loot4_ai42", d.loot4_ai42.str()},
    };
    for (int k = 0; k < 10; ++k)
        names.push_back({nullptr, d.procedural_new_object[k].str()});
    release_handles(o);
    g.world.objects.remove_current(g.world.draw_list);
    checked_file = outer_file;

    for (size_t i = 0; i < names.size(); ++i) {
        const std::string name(trimmed_spaces(names[i].name));
        if (name.empty()) continue;
        const std::string key = names[i].key ? names[i].key
                                             : "object_procedural_new_object_" + std::to_string(i - (names.size() - 10));
        const site at{path, line_of_key(path, definition_table(), key, false)};
        check_definition(named_definition_path(path, name), at, world);
    }
    return facts_[path];
}

void checker::check_npc_texts(const std::string& path, const object_details& d) {
    // The file names as the text window tries them: variant, language, plain.
    const std::string base = g.run.base_dir + d.npc_text_path.str();
    const int variants = std::max<int>(0, g.settings.npc_text_maximum_alternative);
    const auto exists = [this](const std::string& file) {
        if (!plat::file_exists(file)) return false;
        named_.insert(file);
        return true;
    };
    bool english = exists(base), german = exists(base + ".de");
    for (int v = 0; v <= variants; ++v) {
        english = exists(base + std::to_string(v)) || english;
        german = exists(base + std::to_string(v) + ".de") || german;
    }
    const site at{path, line_of_key(path, definition_table(), "object_NPC_text_path", false)};
    if (!english && !german)
        report(at, log_level::error, "no text file of " + quoted(base) + " exists (tried the variants 0.." +
                                         std::to_string(variants) + ", \".de\" and the plain name)");
    else if (!german)
        report(at, log_level::warning, "the text " + quoted(base) + " has no German file (\".de\")");
    else if (!english)
        report(at, log_level::warning, "the text " + quoted(base) + " has only a German file (\".de\")");
}

void checker::check_world(const std::string& world) {
    const std::string path = g.settings.world_source + world;
    g.world.objects.clear();
    read_world_file(world);
    // The records as the world reader made them, paired in order with the lines that placed them.
    std::vector<std::string> sources;
    for (const map_object& o : g.world.objects.items())
        sources.push_back(o.source.view().size() > g.settings.graphic_path.size() ? o.source.str() : std::string());
    g.world.objects.clear();
    named_.insert(path);
    const std::vector<placed_lines> lines = placed_record_lines(path);
    bool any_defined = false;
    for (size_t i = 0; i < sources.size(); ++i) {
        const placed_lines at = i < lines.size() ? lines[i] : placed_lines{};
        if (sources[i].empty()) {
            report({path, at.record_line}, log_level::warning, "an object record without OBJECTSOURCE:; it is never drawn");
            continue;
        }
        const definition_facts& facts = check_definition(sources[i], {path, at.source_line}, world);
        any_defined = any_defined || facts.opened;
        const std::string& name = facts.internal_name;
        if (name.size() == 16 && name.starts_with("#DUNGEON_PORTAL") && name.back() >= '0' && name.back() <= '9')
            portals_[world].push_back({name.back() - '0', {path, at.source_line}});
    }
    if (!sources.empty() && !any_defined)
        report({path, 0}, log_level::error, "no definition of this world could be read: the world shows nothing");
}

void checker::check_links() {
    // Every world a row of the link file names must be one of the list.
    for (const portal_link& link : portal_links()) {
        if (link.file.empty()) continue;
        for (const std::string& world : link.worlds)
            if (!worlds_.count(world))
                report({link.file, static_cast<size_t>(link.line)}, log_level::warning,
                       "the link row names the world " + quoted(world) + ", which is not in the world list");
        if (!link.destination.empty() && !worlds_.count(link.destination))
            report({link.file, static_cast<size_t>(link.line)}, log_level::error,
                   "the link row leads to " + quoted(link.destination) + ", which is not in the world list");
    }
    for (const auto& [world, placed_portals] : portals_) {
        std::set<int> done;
        for (const auto& [number, at] : placed_portals) {
            if (!done.insert(number).second) continue;
            const portal_link* link = find_portal_link(number, world);
            if (!link) {
                report(at, log_level::warning, "portal " + std::to_string(number) + " of " + quoted(world) +
                                                   " has no row in the link table: it leads nowhere");
                continue;
            }
            if (!link->destination.empty() && !worlds_.count(std::string(link->destination)))
                report(at, log_level::error, "portal " + std::to_string(number) + " leads to " +
                                                 quoted(link->destination) + ", which is not in the world list");
        }
    }
}

void checker::check_reachability() {
    std::map<std::string, std::set<std::string>> edges;
    for (const auto& [world, placed_portals] : portals_)
        for (const auto& [number, at] : placed_portals)
            if (const portal_link* link = find_portal_link(number, world); link && !link->destination.empty())
                edges[world].insert(std::string(link->destination));
    const quest_redirect redirect = quest_done_redirect_rule();
    edges[std::string(redirect.from)].insert(std::string(redirect.to));
    // The changes of world that no portal makes.
    for (const world_change& change : world_changes())
        edges[std::string(change.from)].insert(change.to == entrypoint_change ? g.settings.entrypoint
                                                                      : std::string(change.to));
    std::set<std::string> reached = {intro_world};
    std::vector<std::string> todo = {intro_world};
    while (!todo.empty()) {
        const std::string world = todo.back();
        todo.pop_back();
        for (const std::string& next : edges[world])
            if (reached.insert(next).second) todo.push_back(next);
    }
    for (const std::string& world : worlds_)
        if (!reached.count(world))
            report({g.settings.world_source + world, 0}, log_level::warning,
                   "no portal or menu leads to this world from the title");
}

// Data that plays but leaves the player stuck or robbed.
void checker::check_traps() {
    // The names a contact rule sells for a price.
    std::set<std::string> sold;
    for (const contact_rule& rule : contact_rules())
        for (const contact_step step : rule.steps)
            if (step == contact_step::buy)
                for (const std::string_view hit : rule.hits) sold.insert(std::string(hit));
    for (const auto& [path, facts] : facts_) {
        if (!facts.opened) continue;
        if (facts.price > 0 && sold.count(facts.internal_name) && !facts.changes_on_collision)
            report({path, line_of_key(path, definition_table(), "object_need_gold", false)}, log_level::warning,
                   "this " + facts.internal_name + " has a price but does not change on collision "
                   "(object_change_on_collision): it takes the gold and gives nothing");
        if (facts.is_player && !facts.has_frames)
            report({path, 0}, log_level::warning,
                   "the player has no animation frames: it starts facing no direction, and the axe cannot be thrown "
                   "until it has walked");
        if (!facts.is_player || facts.weapon.empty()) continue;
        const std::string weapon = named_definition_path(path, trimmed_spaces(facts.weapon));
        const auto found = facts_.find(weapon);
        if (found != facts_.end() && found->second.opened && found->second.weapon_timeout == 0)
            report({weapon, line_of_key(weapon, definition_table(), "object_weapon_timeout", false)}, log_level::warning,
                   "the weapon's object_weapon_timeout is 0: it is never recorded as the weapon, and putting it away "
                   "removes whatever object stands at its old place");
    }
}

// Files in the folders of pictures, sounds, frames and texts that nothing names: often a typo's
// other half, or left behind.
void checker::check_unused_files() {
    const auto relative = [](std::string path) {
        const std::string& base = g.run.base_dir;
        if (!base.empty() && path.starts_with(base)) path.erase(0, base.size());
        return path;
    };
    std::set<std::string> named;
    for (const std::string& file : named_) named.insert(relative(file));
    for (const std::string& file : loaded_) named.insert(relative(file));
    std::set<std::string> folders;
    for (const std::string& folder :
         {g.settings.graphic_path, g.settings.soundpath, g.settings.npc_txt, g.settings.anim_path})
        if (!folder.empty()) folders.insert(relative(folder));
    std::vector<std::string> todo(folders.begin(), folders.end());
    while (!todo.empty()) {
        const std::string folder = todo.back();
        todo.pop_back();
        for (const std::string& sub : plat::list_folders(folder, "*"))
            if (sub != "." && sub != ".." && folders.insert(folder + sub + "/").second) todo.push_back(folder + sub + "/");
        for (const std::string& file : plat::list_directory(folder, "*")) {
            // The folders' own notes for authors are no data.
            if (file.starts_with("README")) continue;
            // A picture and its language twin ("x.png", "x.de.png") are named together, whichever
            // of them the configured language loads.
            const size_t twin = file.rfind(".de.");
            const size_t dot = file.rfind('.');
            const std::string other = twin != std::string::npos ? file.substr(0, twin) + file.substr(twin + 3)
                                      : dot != std::string::npos ? file.substr(0, dot) + ".de" + file.substr(dot)
                                                                 : file + ".de";
            const bool named_twin = named.count(folder + other) != 0;
            if (!named.count(folder + file) && !named_twin)
                report({folder + file, 0}, log_level::note, "nothing in the game names this file");
        }
    }
}

void checker::check_settings() {
    const std::string configuration = g.run.base_dir + "data/ini/ini.ini";
    if (!plat::file_exists(configuration)) {
        report({configuration, 0}, log_level::error, "the configuration file does not exist");
        return;
    }
    named_.insert(configuration);
    checked_file = configuration;
    read_engine_configuration(configuration);
    read_link_table();
    if (!g.settings.link_table.empty()) named_.insert(g.run.base_dir + g.settings.link_table);
    const site core{configuration, line_of_key(configuration, configuration_keys(), "PLAYER_SFX_INI", true)};
    if (!read_player_core_file(g.settings.player_sfx_ini))
        report(core, log_level::warning,
               g.settings.player_sfx_ini.empty()
                   ? std::string("no player core file is configured (PLAYER_SFX_INI): the player has no HUD or sounds")
                   : "the player core file " + quoted(g.settings.player_sfx_ini) +
                         " cannot be read: the player has no HUD or sounds");
    // The placeholder stands in for a missing picture, so it is needed only then; it must exist.
    if (!g.settings.gfx_place_holder.empty()) {
        named_.insert(g.settings.gfx_place_holder);
        if (!plat::file_exists(g.settings.gfx_place_holder))
            report({configuration, line_of_key(configuration, configuration_keys(), "GFX_PLACE_HOLDER", true)},
                   log_level::warning, "the placeholder picture " + quoted(g.settings.gfx_place_holder) + " does not exist");
    }
    named_.insert(g.settings.player_sfx_ini);
    read_interface_settings();
    name_screen_pictures();
    for (screen_picture* picture : {&g.screens.bootscreen, &g.screens.pause, &g.screens.continue_, &g.screens.dialog_banner,
                                    &g.screens.loading, &g.screens.no_controller})
        screen_picture_sprite(*picture);
    if (!plat::sprite_valid(screen_picture_sprite(g.screens.game_over)))
        report({configuration, line_of_key(configuration, configuration_keys(), "GFXGAMEOVER", true)}, log_level::error,
               "the game-over picture " + quoted(g.screens.game_over.file) + " cannot be read; the game cannot start");
}

void checker::print(bool json) const {
    std::vector<problem> problems = g.diagnostics.problems;
    // A definition read for every world it stands in reports its problems once.
    std::stable_sort(problems.begin(), problems.end(), [](const problem& a, const problem& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    problems.erase(std::unique(problems.begin(), problems.end(),
                               [](const problem& a, const problem& b) {
                                   return a.file == b.file && a.line == b.line && a.text == b.text;
                               }),
                   problems.end());
    int counts[3] = {0, 0, 0};
    for (const problem& p : problems) {
        ++counts[std::min<int>(p.level, 2)];
        const std::string line = json ? problem_json(p) : problem_text(p);
        std::printf("%s\n", line.c_str());
    }
    const std::string summary = std::to_string(counts[0]) + " errors, " + std::to_string(counts[1]) + " warnings, " +
                                std::to_string(counts[2]) + " notes in " + std::to_string(named_.size()) + " files";
    if (json)
        std::printf("{\"summary\": {\"errors\": %d, \"warnings\": %d, \"notes\": %d, \"files\": %zu}}\n", counts[0],
                    counts[1], counts[2], named_.size());
    else
        std::printf("velmoor --check: %s\n", summary.c_str());
    std::fflush(stdout);
}


int checker::run(bool json) {
    g.diagnostics.collect = 1;
    g.run.base_dir = plat::current_directory();
    g.run.home_dir = plat::profile_directory();
    plat::note_named_files(&loaded_);
    const plat::warning_catcher outer = plat::catch_warnings(report_platform_warning);
    check_settings();
    // The saved game plays no part: every world is read from its source.
    g.settings.engine_snap_shot.clear();
    build_world_list();
    for (const world_list_entry& entry : g.run.world_list) worlds_.insert(entry.file_name);
    for (const std::string& world : worlds_) check_world(world);
    check_links();
    check_reachability();
    check_traps();
    plat::catch_warnings(outer);
    plat::note_named_files(nullptr);
    check_unused_files();
    print(json);
    return g.diagnostics.errors > 0 ? 1 : 0;
}

}  // namespace

int run_check(bool json) {
    checker c;
    return c.run(json);
}

}  // namespace velmoor
