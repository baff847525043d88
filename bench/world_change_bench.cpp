// Benchmark of the world change on the demo data: for every world in data/worlds/ (listed when the
// program runs, so worlds added later are measured too), the wall time from a request in next_world
// to the first frame of the new world flipped, headless, read from the world map file and from a
// saved snapshot. Target: under 16 ms each.
//
// Each change starts from the title world (the change to the title from another world), so the
// time includes unloading what was there. "file" is a first entry, with no snapshot yet: in a world
// that the procedural extension grows it takes two passes (extend and save, then read the snapshot
// back and draw). The first change to a world in the run is also shown on its own: its files and
// its song are read for the first time then.
//   usage: world_change_bench [--benchmark_filter=...]    (WORLD_CHANGE_REPS=n, default 15)
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/engine.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "player/respawn.h"
#include "presentation/display.h"
#include "simulation/frame_update.h"

using namespace velmoor;
namespace fs = std::filesystem;

namespace {

using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point start) {
    return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

// What one (world, source) pair measured.
struct samples {
    size_t objects = 0;
    int passes = 0;                  // main-loop passes from the request to the first frame
    std::vector<double> change_ms;   // request to first frame flipped; [0] is the first in the process
    std::vector<double> load_ms;     // load_world alone (both loads of an extended first entry)
    std::vector<double> step_ms;     // the window poll and the simulation step of those passes
    std::vector<double> frame_ms;    // display_frame: the world pass (definitions, pictures) and the flip
};
std::map<std::string, samples> results;  // by "world/source"
std::string title_world;                 // where every change starts from ...
std::string other_world;                 // ... except the change to the title world itself
std::string home_world;                  // the one of the two for the world measured now
int repetitions = 15;

// A data tree that links to the demo data but writes its log elsewhere, and a profile folder of
// its own for the saves, so neither the repository nor the user's saves change.
bool enter_scratch_tree() {
    const fs::path tree = bench_support::folder().path / "tree";
    fs::create_directories(tree / "data" / "LOG");
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(VELMOOR_SOURCE_DIR) / "data"))
        if (entry.path().filename() != "LOG")
            fs::create_symlink(entry.path(), tree / "data" / entry.path().filename());
    setenv("XDG_DATA_HOME", (bench_support::folder().path / "profile").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return chdir(tree.c_str()) == 0;
}

std::string snapshot_path(const std::string& world) { return g.settings.engine_snap_shot + world; }

// A first entry from the world file takes two passes in a world that the procedural extension
// grows: the first reads the file, extends it and saves the snapshot, drawing nothing; the second
// reads that snapshot back and draws. A change has arrived once the world is ready under its own
// name and its first frame is drawn.
constexpr int most_passes = 4;

bool arrived(const std::string& world) {
    return g.run.current_world == world && g.run.loaded_world_entry == world && g.run.world_ready == 1;
}

// One change as the main loop makes it, timed from the request to the flip of the first frame; the
// passes it took go to *passes. The game state is set to playing first, as it is when a portal
// asks for a world.
double change_to(const std::string& world, int* passes = nullptr) {
    g.run.game_state = state_playing;
    const clock_type::time_point start = clock_type::now();
    g.run.next_world = world;
    int n = 0;
    do main_loop_pass();
    while (++n < most_passes && !arrived(world));
    if (passes) *passes = n;
    return ms_since(start);
}

// The same passes in main_loop_pass's order, with a clock between their steps.
void change_in_steps(const std::string& world, samples& s) {
    g.run.game_state = state_playing;
    g.run.next_world = world;
    double load = 0, step = 0, frame = 0;
    for (int n = 0; n < most_passes && !(n > 0 && arrived(world)); ++n) {
        plat::begin_pass();
        clock_type::time_point start = clock_type::now();
        if (g.run.next_world != g.run.current_world) load_world(g.run.next_world);
        load += ms_since(start);
        start = clock_type::now();
        poll_window_event();
        simulation_step();
        step += ms_since(start);
        start = clock_type::now();
        display_frame();
        frame += ms_since(start);
    }
    s.load_ms.push_back(load);
    s.step_ms.push_back(step);
    s.frame_ms.push_back(frame);
}

void world_change(benchmark::State& state, const std::string& world, bool from_snapshot) {
    samples& s = results[world + (from_snapshot ? "/snapshot" : "/file")];
    home_world = world == title_world ? other_world : title_world;
    std::error_code ignored;
    fs::remove(snapshot_path(world), ignored);
    if (from_snapshot) {
        // The snapshot a portal leaves behind: the world as it stood after its first frame.
        change_to(world);
        if (g.world.switches.map_no_snapshot == 1 || !save_world_state(world)) {
            state.SkipWithError("this world keeps no snapshot");
            change_to(home_world);
            return;
        }
    }
    change_to(home_world);
    for (auto _ : state) {
        if (!from_snapshot) fs::remove(snapshot_path(world), ignored);
        const double ms = change_to(world, &s.passes);
        state.SetIterationTime(ms / 1000.0);
        if (!arrived(world)) {
            state.SkipWithError("the change did not arrive in the world");
            break;
        }
        s.change_ms.push_back(ms);
        s.objects = g.world.objects.size();
        state.PauseTiming();
        change_to(home_world);
        if (!from_snapshot) fs::remove(snapshot_path(world), ignored);
        change_in_steps(world, s);
        change_to(home_world);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(s.objects);
    state.counters["passes"] = s.passes;
    fs::remove(snapshot_path(world), ignored);
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double minimum(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

void print_table() {
    std::printf("\nworld change, request to first frame flipped, headless, %d changes each (ms)\n", repetitions);
    std::printf("%-28s %-9s %7s %6s %8s %8s %8s | median of: %9s %6s %7s\n", "world", "source", "objects", "passes",
                "first", "min", "median", "load_world", "step", "frame");
    std::string worst;
    double worst_median = -1;
    int misses = 0;
    for (const auto& [name, s] : results) {
        if (s.change_ms.empty()) continue;
        const size_t slash = name.rfind('/');
        const double m = median(s.change_ms);
        std::printf("%-28s %-9s %7zu %6d %8.2f %8.2f %8.2f | %20.2f %6.2f %7.2f%s\n", name.substr(0, slash).c_str(),
                    name.substr(slash + 1).c_str(), s.objects, s.passes, s.change_ms.front(), minimum(s.change_ms), m,
                    median(s.load_ms), median(s.step_ms), median(s.frame_ms), m < 16.0 ? "" : "  MISSES 16 ms");
        if (m >= 16.0) ++misses;
        if (m > worst_median) {
            worst_median = m;
            worst = name;
        }
    }
    if (worst_median >= 0)
        std::printf("worst: %s, median %.2f ms; %d of %zu changes miss the target of 16 ms\n", worst.c_str(),
                    worst_median, misses, results.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* reps = std::getenv("WORLD_CHANGE_REPS")) repetitions = std::max(1, std::atoi(reps));
    if (!enter_scratch_tree()) {
        std::fprintf(stderr, "world_change_bench: cannot build the scratch data tree\n");
        return 1;
    }
    plat::init_options options;
    options.backend = plat::backend_kind::headless;
    if (!plat::init(options)) {
        std::fprintf(stderr, "world_change_bench: %s\n", plat::last_error().c_str());
        return 1;
    }
    plat::keep_presented_frames(false);  // as the game runs without --screenshot: no read-back
    start_up();
    main_loop_pass();  // the title world, as every run starts
    std::vector<std::string> worlds;
    for (const world_list_entry& entry : g.run.world_list) worlds.push_back(entry.file_name);
    if (worlds.size() < 2) {
        std::fprintf(stderr, "world_change_bench: needs at least two worlds in %s\n", g.settings.world_source.c_str());
        return 1;
    }
    title_world = g.run.current_world;
    for (const std::string& world : worlds)
        if (world != title_world) {
            other_world = world;
            break;
        }
    for (const std::string& world : worlds) {
        for (bool from_snapshot : {false, true}) {
            const std::string name = "world_change/" + world + (from_snapshot ? "/snapshot" : "/file");
            benchmark::RegisterBenchmark(name.c_str(),
                                         [world, from_snapshot](benchmark::State& state) {
                                             world_change(state, world, from_snapshot);
                                         })
                ->UseManualTime()
                ->Iterations(repetitions)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    print_table();
    plat::shutdown();
    return 0;
}
