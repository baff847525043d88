// World map files: the world list, reading a world, unloading it and writing its state.
#pragma once

#include <cstdint>
#include <string>

#include "core/key_table.h"
#include "platform/platform.h"
#include "world/map_object.h"
#include "world/world_state.h"

namespace velmoor {

// Lists the files in WORLD_SOURCE that match WORLD_MAP into the world list (cursor on the first,
// -1 when none). A matching folder switches the debug overlay on.
void build_world_list();
// Reads a world map file, or its snapshot when one exists, into placed objects and world
// switches, which start from their defaults. A missing file leaves the world empty. A snapshot that
// is damaged (no object count or WORLD_START:, more objects than its count, its closing quest line
// missing: cut short) or that belongs to a world with respawn off is not played: the log says so
// and the world file is read instead.
void read_world_file(const std::string& file_name);
// Whether the world list holds exactly this file name.
bool world_listed(const std::string& name);
// Whether a name read from a file or a link row may be loaded or saved: a plain file name (no
// folder part, no "..") of the world list. While the list is empty every plain name passes: no
// world can be loaded then, and the world change reports that on its own.
bool world_name_known(const std::string& name);
// True when the data directory holds a snapshot of exactly this name; sets loaded_from_snapshot.
bool saved_world_exists(const std::string& name);
// Gives the world switches and counters their defaults; the world song is freed.
void reset_world_switches();
// Frees every sprite and sound of the world's objects, the world song and the sprite cache, and
// clears the object list and the draw list. Handles shared by several records are freed once.
void unload_world();
// Writes the object list (sorted by layer first) and the world switches to path in the world map
// layout, replacing the file atomically. Writes nothing and returns false when the list is empty
// or the file cannot be written.
bool write_world_file(const std::string& path);
// The same text, as a save stages it (empty for an empty list).
std::string world_file_text();
// The same text written into an open file in pieces of about a megabyte, never held whole: for a
// save of a large world. Always true; the file's close tells whether it was written.
bool write_world_text(plat::line_writer& file);

// One world map file being read: where the body's keys are going, and what tells a whole
// snapshot from a damaged one.
struct world_reading {
    // A source path made once for a value line that many records share.
    struct known_source {
        std::string value;   // the OBJECTSOURCE: value line
        shared_text source;  // GRAPHIC_PATH + value
    };
    plat::line_reader* file = nullptr;  // the file being read
    map_object* record = nullptr;       // the record the last NEXTELEMENT: added
    std::string scratch;                // reused for every source path
    known_source sources[8];            // the sources met last, by a hash of their value line
    bool opened = false;                // the file could be opened
    bool body = false;                  // WORLD_START: was read
    int64_t declared_objects = -1;      // the MAP OBJECTS: count (-1: none, or no number)
    int64_t elements = 0;               // NEXTELEMENT: lines read
    bool closing_pending = false;       // the line just read was the closing quest pair
    bool closed = false;                // the file ended with that pair, whole
    bool any_line = false;              // the file holds at least one line
    kept_world_t* adopt = nullptr;      // records to take instead of the file's, when they are what it holds
    bool adopted = false;               // they were taken: the rest of the file is not read
};
// After the map extender's world was saved as a snapshot under name: keeps what the snapshot says
// of its records, so that unload_world sets the records aside and the reload of that snapshot by
// read_world_file takes them instead of reading them back. Records changed since then, another
// world read, or a snapshot that is not there leave them and read the file as ever.
void keep_extended_world(const std::string& name);

// The keys of a world file's head (up to WORLD_START:) and of its body.
const key_table<world_reading&>& world_head_keys();
const key_table<world_reading&>& world_body_keys();

}  // namespace velmoor
