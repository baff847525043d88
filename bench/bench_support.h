// Shared pieces of the benchmark programs: a scratch folder for generated files and a large world.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/engine_state.h"

namespace bench_support {

// A fresh folder under the system temp directory, removed at exit with everything in it.
struct scratch {
    std::filesystem::path path;
    scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmoor-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string dir() const { return path.string() + "/"; }
};

// The one scratch folder of a benchmark program.
inline scratch& folder() {
    static scratch s;
    return s;
}

// Appends a large tile map of varied records after the current one: four sources, a few
// full-screen layers.
inline void place_world(int objects) {
    static const char* sources[] = {"data/gfx/grass.def", "data/gfx/wall.def", "data/gfx/spider.def",
                                    "data/gfx/tree_with_a_long_name.def"};
    for (int k = 0; k < objects; ++k) {
        velmoor::map_object& o = velmoor::g.world.objects.add_after_current();
        o.source = sources[k % 4];
        o.x = (k % 400) * 64;
        o.y = (k / 400) * 64;
        o.layer = static_cast<int8_t>(k % 7);
        o.w = 64;
        o.h = 64;
        o.full_screen = k % 1000 == 0 ? 1 : 0;
    }
}

}  // namespace bench_support
