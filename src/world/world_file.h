// World map files: the world list, reading a world, unloading it and writing its state.
#pragma once

#include <string>

namespace velmoor {

// Lists the files in WORLD_SOURCE that match WORLD_MAP into the world list.
void build_world_list();
// Reads a world map file (or its snapshot) into placed objects and world switches.
void read_world_file(const std::string& file_name);
// Frees every sprite and sound of the world's objects and clears the object list.
void unload_world();

}  // namespace velmoor
