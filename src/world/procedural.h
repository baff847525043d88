// Procedural extension of a world after it was read: map objects whose definitions carry the
// procedural keys may each add one more object at their own position.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmoor {

// One procedural key of a definition file, in file order, with its value as read.
struct procedural_key {
    enum kind_t : uint8_t { roll, pick, slot, auto_layer, force_own_layer } kind;
    int64_t number = 0;  // the range of a roll or pick, a layer, or the slot number 0..9
    std::string text;    // a slot's definition file name, trimmed
};

// What a definition file says to the procedural step; opened is false when it cannot be read.
struct procedural_file {
    bool opened = false;
    std::vector<procedural_key> keys;
};

// Definition files read during one extension, by path: a world of many copies of one object
// reads its file once. The random draws are still made per record.
struct procedural_files {
    std::unordered_map<std::string, procedural_file> by_path;
    // By the text a record's source shares with every record of the same source (its address
    // while the extension runs), so that a million records need no path string each.
    std::unordered_map<const char*, const procedural_file*> by_source;
};

// The procedural keys of one definition file; the file is read to its end.
procedural_file read_procedural_file(const std::string& path);

// Extends the loaded world once. world_ready becomes 0; with the extender off (USE_MAP_EXTENDER
// not 1), an empty world or a world read from its snapshot it becomes 1 at once and the result is
// false. Otherwise every record that was read runs read_procedural_keys, and the result is true:
// the caller saves the world and reads it again from its snapshot.
bool extend_world();

// For the current record: reads its definition's procedural keys, drawing the random numbers in
// file order, and then runs generate_object. Nothing happens when the file does not open; a roll
// below 1 stops at that key. Files already read are taken from known when it is given.
void read_procedural_keys(procedural_files* known = nullptr);

// For the current record (the source): adds the generated object after it, which then becomes
// current, when its roll is exactly 1.
void generate_object();

}  // namespace velmoor
