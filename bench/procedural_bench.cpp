// Benchmark of the procedural extension: extend_world on a world of 10 000 objects whose
// definitions all carry the procedural keys, up to the save and reload (target: under 50 ms), with
// a few shared definition files and with one file per object.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <fstream>
#include <string>

#include "core/random.h"
#include "engine/engine_state.h"
#include "world/procedural.h"
#include "world/world_file.h"

using namespace velmoor;

namespace {

constexpr int world_objects = 10000;

using bench_support::folder;

std::string definition_path(int k) { return folder().dir() + "tree" + std::to_string(k) + ".def"; }

// Definitions with ordinary keys around the procedural ones, as a real object's file has them.
void write_definitions(int definitions) {
    for (int k = 0; k < definitions; ++k) {
        std::ofstream out(definition_path(k), std::ios::binary);
        out << "object_file#\r\ntree\r\nobject_type#\r\npng\r\nobject_internal_name.\r\n#TREE\r\n"
               "object_collision.\r\n1\r\nobject_auto_layer.\r\n4\r\n"
               "object_procedural_new_object_random_seed.\r\n"
            << (k % 3 + 1) << "\r\nobject_procedural_new_random_object_max.\r\n9\r\n";
        for (int slot = 0; slot < 10; ++slot)
            out << "object_procedural_new_object_" << slot << ".\r\nplant" << slot << ".def\r\n";
        out << "object_hp.\r\n20\r\nobject_shadow_intense.\r\n80\r\n";
    }
}

void place_world(int definitions) {
    for (int k = 0; k < world_objects; ++k) {
        map_object& o = g.world.objects.add_after_current();
        o.source = definition_path(k % definitions);
        o.x = (k % 100) * 64;
        o.y = (k / 100) * 64;
        o.layer = static_cast<int8_t>(k % 5);
        o.w = 64;
        o.h = 64;
    }
}

}  // namespace

// Argument: the number of distinct definition files. 8 is a forest of a few kinds of tree placed
// many times; 10 000 gives every object a file of its own, so every record opens one.
static void BM_ExtendWorld(benchmark::State& state) {
    const int definitions = static_cast<int>(state.range(0));
    write_definitions(definitions);
    reset_engine_state();
    g.settings.use_map_extender = 1;
    size_t generated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        unload_world();
        place_world(definitions);
        random_seed(7);
        state.ResumeTiming();
        extend_world();
        state.PauseTiming();
        generated = g.world.objects.size() - world_objects;
        state.ResumeTiming();
    }
    unload_world();
    state.counters["objects"] = world_objects;
    state.counters["generated"] = static_cast<double>(generated);
}
BENCHMARK(BM_ExtendWorld)->Arg(8)->Arg(world_objects)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
