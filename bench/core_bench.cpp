// Benchmarks of the foundation: record size, the layer sort, and headless start-up to a frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "core/random.h"
#include "engine/engine.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "world/object_list.h"

using namespace velmoor;

// Bytes per placed record: the record plus its list node (two links), with no texts set, and the
// definition part a defined object adds.
static void BM_PlacedRecordBytes(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sizeof(map_object));
    state.counters["record_bytes"] = static_cast<double>(sizeof(map_object));
    state.counters["with_node_bytes"] = static_cast<double>(sizeof(map_object) + 2 * sizeof(void*));
    state.counters["definition_bytes"] = static_cast<double>(sizeof(object_details));
}
BENCHMARK(BM_PlacedRecordBytes);

// Appending 100 000 placed records with random layers (as a world file places them), then sorting
// them by layer once. Only the sort is timed.
static void BM_SortHundredThousandByLayer(benchmark::State& state) {
    random_seed(7);
    for (auto _ : state) {
        state.PauseTiming();
        object_list_t list;
        for (int k = 0; k < 100000; ++k) list.add_after_current().layer = static_cast<int8_t>(random(255));
        state.ResumeTiming();
        list.sort_by_layer();
        state.PauseTiming();
        list.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortHundredThousandByLayer)->Unit(benchmark::kMillisecond)->Iterations(5);

// Sorting again after the list was already sorted once and its memory order is shuffled: the
// worst case for the cache.
static void BM_ResortHundredThousandByLayer(benchmark::State& state) {
    object_list_t list;
    random_seed(7);
    for (int k = 0; k < 100000; ++k) list.add_after_current().layer = static_cast<int8_t>(random(255));
    list.sort_by_layer();
    for (auto _ : state) {
        state.PauseTiming();
        for (map_object& o : list.items()) o.layer = static_cast<int8_t>(random(255));
        state.ResumeTiming();
        list.sort_by_layer();
    }
}
BENCHMARK(BM_ResortHundredThousandByLayer)->Unit(benchmark::kMillisecond);

static void BM_AppendHundredThousand(benchmark::State& state) {
    for (auto _ : state) {
        object_list_t list;
        for (int k = 0; k < 100000; ++k) list.add_after_current().x = k;
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_AppendHundredThousand)->Unit(benchmark::kMillisecond)->Iterations(3);

// Start-up of the real binary, headless, with the bundled data, to its first drawn frame and exit
// (one pass). Includes process creation and reading the pictures.
static void BM_HeadlessStartupToFirstFrame(benchmark::State& state) {
    std::string command = std::string("cd '") + VELMOOR_SOURCE_DIR + "' && XDG_DATA_HOME=/tmp/velmoor-bench-profile "
                          "SDL_AUDIODRIVER=dummy '" VELMOOR_SOURCE_DIR "/build/release/velmoor' --headless --frames 1 "
                          ">/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("velmoor failed (build it with ./play or cmake --build build/release)");
            break;
        }
    }
}
BENCHMARK(BM_HeadlessStartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same start-up inside one process: platform init, configuration, screen, fonts, pictures and
// the boot screen drawn and flipped (the first frame), then shutdown. Excludes process creation and
// dynamic linking.
static void BM_HeadlessStartUpInProcess(benchmark::State& state) {
    if (chdir(VELMOOR_SOURCE_DIR) != 0) {
        state.SkipWithError("cannot enter the source folder");
        return;
    }
    setenv("XDG_DATA_HOME", "/tmp/velmoor-bench-profile", 1);
    for (auto _ : state) {
        plat::init_options options;
        options.backend = plat::backend_kind::headless;
        plat::init(options);
        start_up();
        state.PauseTiming();
        plat::shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HeadlessStartUpInProcess)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
