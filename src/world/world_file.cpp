// World map files: the world list, reading a world, unloading it.
#include "world/world_file.h"

#include "core/globals.h"
#include "platform/platform.h"

namespace velmoor {

void build_world_list() {
    g.core.world_list.clear();
    for (const std::string& name : plat::list_directory(g.settings.world_source, g.settings.world_map))
        g.core.world_list.push_back({name, 1});
    g.core.world_list_current = -1;
}

// Not built yet: worlds are still read as empty.
void read_world_file(const std::string&) {}

void unload_world() {
    g.world.draw_list.clear();
    g.world.objects.clear();
}

}  // namespace velmoor
