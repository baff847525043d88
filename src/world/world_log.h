// Engine log entries that name the loaded world's current map object.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/engine_log.h"
#include "world/map_object.h"

namespace velmoor {

// The current map object of the loaded world as a log entry names it (none: empty, -1).
logged_object current_logged_object();
// A loading problem of the current map object.
void log_engine_error();

// The lines that place one object record of a world file.
struct placed_lines {
    size_t record_line = 0;  // its NEXTELEMENT:
    size_t source_line = 0;  // its OBJECTSOURCE:, 0 when it has none
    std::string source;      // the OBJECTSOURCE: value as written
};
// Every object record of a world file in file order, found with the world reader's own key tables.
std::vector<placed_lines> placed_record_lines(const std::string& path);
// Reports, once per run, that the definition file of a record of the loaded world does not open,
// at the line of the world file that names it first.
void report_unopened_definition(const map_object& o);
// After a world is read: when not one of its records' definition files exists (a wrong
// GRAPHIC_PATH, a world copied without its definitions), says so in one line instead of one per
// object; the world then shows nothing.
void report_world_without_definitions();

}  // namespace velmoor
