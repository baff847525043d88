// Benchmark of the --dump state file: a world of 100 000 records, one in fifty of them defined.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <filesystem>
#include <string>

#include "engine/engine_state.h"
#include "engine/state_dump.h"
#include "world/world_file.h"

using namespace velmoor;

// Target: under 0.5 s for the 100 000 records (the file is about 90 MB).
static void BM_StateDumpHundredThousand(benchmark::State& state) {
    reset_engine_state();
    bench_support::place_world(100000);
    int k = 0;
    for (map_object& o : g.world.objects.items()) {
        if (k++ % 50 != 0) continue;
        object_details& d = o.d();  // a defined record: texts and numbers of its own
        d.internal_name = "#SPIDER";
        d.intensity = 191.5f;
        d.hp = 40;
    }
    const std::string path = bench_support::folder().dir() + "dump.json";
    for (auto _ : state) {
        if (!write_state_dump(path)) {
            state.SkipWithError("the dump was not written");
            break;
        }
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    unload_world();
}
BENCHMARK(BM_StateDumpHundredThousand)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
