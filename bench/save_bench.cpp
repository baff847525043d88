// Benchmarks of saving: save_world_state of a typical (5 000 objects) and a large (100 000) world,
// the whole commit included (the snapshot and the player save written beside the old ones, the
// flushes to the disk, the commit record and the renames), and loading a world from its snapshot
// against loading it from its world map file (the snapshot's check for damage included).
// Targets: under 10 ms for 5 000 objects, under 150 ms for 100 000; a snapshot loads no slower
// than the world file.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <filesystem>
#include <string>

#include "engine/engine_state.h"
#include "platform/platform.h"
#include "player/respawn.h"
#include "world/world_file.h"

using namespace velmoor;

namespace {

using bench_support::folder;

void prepare_settings() {
    reset_engine_state();
    g.settings.world_source = folder().dir() + "worlds/";
    g.settings.world_map = "*.worldmap";
    std::filesystem::create_directories(folder().path / "worlds");
    std::filesystem::create_directories(folder().path / "snap");
    g.settings.engine_snap_shot = folder().dir() + "snap/";
    g.settings.player_save_file = "PLAYER.SAV";
    g.settings.graphic_path = "data/gfx/";
    g.run.engine_internal_screen_w = 1280;
    g.run.engine_internal_screen_h = 720;
    g.run.scramble_key = 3.25f;
    g.run.current_world = "bench.worldmap";
}

using bench_support::place_world;

void save_world(benchmark::State& state) {
    prepare_settings();
    place_world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!save_world_state("bench.worldmap")) state.SkipWithError("the snapshot was not written");
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
    unload_world();
}
BENCHMARK(save_world)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same world as a world map file ("file") and as a snapshot ("snapshot") of another name.
void load_world(benchmark::State& state, bool from_snapshot) {
    const int objects = static_cast<int>(state.range(0));
    const std::string name = (from_snapshot ? "snap" : "file") + std::to_string(objects) + ".worldmap";
    prepare_settings();
    place_world(objects);
    write_world_file(g.settings.world_source + name);
    if (from_snapshot) write_world_file(g.settings.engine_snap_shot + name);
    unload_world();
    build_world_list();
    for (auto _ : state) {
        read_world_file(name);
        if (g.world.switches.loaded_from_snapshot != (from_snapshot ? 1 : 0)) state.SkipWithError("wrong source");
        state.PauseTiming();
        unload_world();
        state.ResumeTiming();
    }
    std::filesystem::remove(g.settings.world_source + name);
    std::filesystem::remove(g.settings.engine_snap_shot + name);
}
BENCHMARK_CAPTURE(load_world, file, false)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load_world, snapshot, true)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
