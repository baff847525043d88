// Engine log entries that name the loaded world's current map object.
#include "world/world_log.h"

#include <algorithm>

#include "core/diagnostics.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "world/world_file.h"

namespace velmoor {

// Turns the state of the loaded world into log entries and problem reports that point at a record
// or at a line of its file. placed_record_lines walks a world file with the reader's key tables
// and gives report_unopened_definition the line to name. report_world_without_definitions sets the
// no_definitions switch that silences report_unopened_definition, so one line replaces the
// per-object ones only when it runs first. Both reports pick the snapshot or the source folder by
// loaded_from_snapshot, so that flag and current_world must be set before them.
logged_object current_logged_object() {
    const map_object* object = g.world.objects.current();
    return {object ? object->source.str() : std::string(), g.world.objects.current_index()};
}

void log_engine_error() { write_log_entry(current_logged_object()); }

std::vector<placed_lines> placed_record_lines(const std::string& path) {
    std::vector<placed_lines> out;
    plat::line_reader file;
    if (!file.open(path)) return out;
    bool body = false;
    while (!file.eof()) {
        const std::string_view line = file.next_line();
        if (!body) {
            const auto* e = world_head_keys().find_line(line);
            if (!e) continue;
            // Every other head key has its value on the next line, which is consumed here so that
            // a value spelled like a key is not taken for one.
            if (e->kind == value_kind::none) body = true;  // WORLD_START: begins the body
            else file.next_line();
            continue;
        }
        const auto* e = world_body_keys().find_line(line);
        if (!e) continue;
        if (e->kind == value_kind::none) {
            out.push_back({file.line_number(), 0, {}});  // NEXTELEMENT:
            continue;
        }
        const std::string_view value = file.next_line();
        // A source ahead of the first NEXTELEMENT: has no record to go to; the empty test also
        // guards back(). If a record names two sources, the later one stays.
        if (e->key == "OBJECTSOURCE:" && !out.empty()) {
            out.back().source_line = file.line_number();
            out.back().source = std::string(value);
        }
    }
    return out;
}

void report_unopened_definition(const map_object& o) {
    if (g.world.switches.no_definitions) return;  // said once for the whole world
    const std::string& current = g.run.current_world;
    const std::string world = (g.world.switches.loaded_from_snapshot ? g.settings.engine_snap_shot
                                                                     : g.settings.world_source) + current;
    const std::string source = o.source.str();
    // Records hold GRAPHIC_PATH joined with the value, the file only the value: with the path
    // "gfx/", "gfx/a" is looked up as "a".
    const std::string written = source.starts_with(g.settings.graphic_path) ? source.substr(g.settings.graphic_path.size())
                                                                            : source;
    // Found once per file and run: the problem is printed once anyway, the walk need not repeat.
    const std::string key = world + '\n' + source;
    // printed has to stay sorted for this search, which is why the key goes in at its lower bound.
    if (std::binary_search(g.diagnostics.printed.begin(), g.diagnostics.printed.end(), key)) return;
    g.diagnostics.printed.insert(std::lower_bound(g.diagnostics.printed.begin(), g.diagnostics.printed.end(), key), key);
    size_t line = 0;
    for (const placed_lines& p : placed_record_lines(world))
        if (p.source == written) {
            line = p.source_line;
            break;
        }
    report_problem(world, line, plat::log_level::error,
                   "the definition file \"" + source + "\" does not exist; its objects are not drawn");
}

void report_world_without_definitions() {
    const auto& records = g.world.objects.items();
    if (records.empty()) return;
    // A few distinct files tell: one that exists ends the test at once, as it does in every world
    // that plays.
    std::vector<std::string_view> tried;
    // Repeated sources are skipped and do not count towards the 32, which also bounds the linear
    // search in tried.
    for (const map_object& o : records) {
        const std::string_view source = o.source.view();
        if (std::find(tried.begin(), tried.end(), source) != tried.end()) continue;
        if (plat::file_exists(std::string(source))) return;
        tried.push_back(source);
        if (tried.size() == 32) break;
    }
    const std::string world = (g.world.switches.loaded_from_snapshot ? g.settings.engine_snap_shot
                                                                     : g.settings.world_source) + g.run.current_world;
    g.world.switches.no_definitions = 1;
    report_problem(world, 0, plat::log_level::error,
                   "no definition of this world could be read (GRAPHIC_PATH is \"" + g.settings.graphic_path +
                       "\"): the world shows nothing");
}

}  // namespace velmoor
