// Benchmark of the world change on the demo data: for every world in data/worlds/ (listed when the
// program runs, so worlds added later are measured too), the wall time from a request in next_world
// to the first frame of the new world flipped, headless, read from the world map file and from a
// saved snapshot. Target: under 16 ms each.
//
// Each change starts from the title world (the change to the title from another world), so the
// time includes unloading what was there. "file" is a first entry, with no snapshot yet: in a world
// that the procedural extension grows it takes two passes (extend and save, then take the records
// back with the snapshot's head and draw). The first change to a world in the run is also shown on its own: its files and
// its song are read for the first time then.
//   usage: world_change_bench [--benchmark_filter=...]    (WORLD_CHANGE_REPS=n, default 15)
//
// With --first-entry [REPS] [OTHER_BENCH] it measures instead the first entry of a generated meadow
// of 1 000 000 objects and of its 1 000-object twin (the same tiles, 1 in 100 a tuft of tall grass
// that the map extender may grow something on), with the extender off and on: each entry in a
// fresh process with a fresh save folder, from the request to the first frame flipped, with the
// process's peak resident memory against its steady figure ten passes later. The cases run
// interleaved, REPS rounds (default 5); OTHER_BENCH, this program built from another version of
// the engine, runs each case right after this one, for ratios on a shared machine. With
// FIRST_ENTRY_ROOT=DIR the trees are made in DIR and kept, and one entry can be run on its own:
// world_change_bench --first-entry-child DIR/extender_on PROFILE_DIR meadow_big.worldmap
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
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
// reloads it (the snapshot's head, the records kept) and draws. A change has arrived once the world is ready under its own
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

// ----- first entry of a generated world, one process per entry -----

namespace first_entry {

constexpr const char* flag = "--first-entry";
constexpr const char* child_flag = "--first-entry-child";

// The meadow's text: rows of 400 tiles, three kinds of grass and one tuft of tall grass in 100,
// each tile with the definition's own size, as the writer writes them.
void write_meadow(const fs::path& path, int objects) {
    std::string text;
    text.reserve(static_cast<size_t>(objects) * 140 + 1024);
    const std::string stars(105, '*');
    text += stars + "\r\nVELMOOR WORLD : generated meadow\r\nMAP OBJECTS: \r\n" + std::to_string(objects) + "\r\n" + stars +
            "\r\nWORLD_VIEW_W\r\n1280\r\nWORLD_VIEW_H\r\n720\r\nWORLD_START:\r\nWORLD_GLOBAL_SOUND\r\nmeadow.ogg\r\n"
            "USE_AUTO_LAYER\r\n0\r\nOFFSETX:\r\n0\r\nOFFSETY:\r\n0\r\nMAP_CAN_PAUSE\r\nYES\r\nMAP_USE_RESPAWN\r\nYES\r\n"
            "MAP_FIGHT\r\nYES\r\nMAP_USE_QUEST_SYSTEM\r\n0\r\n";
    for (int k = 0; k < objects; ++k) {
        const bool tuft = k % 100 == 37;
        text += "NEXTELEMENT:\r\nOBJECTSOURCE:\r\n";
        text += tuft ? "tall_grass.def" : "grass_" + std::to_string(k % 3) + ".def";
        text += "\r\nOBJECT_X:\r\n" + std::to_string((k % 400) * 64) + "\r\nOBJECT_Y:\r\n" + std::to_string((k / 400) * 64);
        text += std::string("\r\nOBJECTLAYER:\r\n") + (tuft ? "3" : "0") + "\r\nOBJECT_W:\r\n64\r\nOBJECT_H:\r\n64\r\n";
    }
    text += "QUESTBOOK_CHAPTERS\r\n0\r\n";
    std::ofstream(path, std::ios::binary) << text;
}

// A data tree that links to the demo data, with the generated worlds beside the demo's and the
// extender switched as asked.
fs::path make_tree(const fs::path& root, bool extender, const fs::path& worlds_from) {
    const fs::path data = fs::path(VELMOOR_SOURCE_DIR) / "data";
    const fs::path tree = root / (extender ? "extender_on" : "extender_off");
    fs::create_directories(tree / "data" / "LOG");
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
        const fs::path name = entry.path().filename();
        if (name == "LOG" || name == "worlds" || name == "ini") continue;
        fs::create_symlink(entry.path(), tree / "data" / name);
    }
    for (const char* folder : {"worlds", "ini"}) {
        fs::create_directories(tree / "data" / folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(data / folder))
            if (entry.path().filename() != "ini.ini") fs::create_symlink(entry.path(), tree / "data" / folder / entry.path().filename());
    }
    for (const char* world : {"meadow_big.worldmap", "meadow_twin.worldmap"})
        fs::create_symlink(worlds_from / world, tree / "data" / "worlds" / world);
    // The configuration as it is, with USE_MAP_EXTENDER's value line replaced.
    std::ifstream in(data / "ini" / "ini.ini", std::ios::binary);
    std::ofstream out(tree / "data" / "ini" / "ini.ini", std::ios::binary);
    std::string line;
    bool value_next = false;
    while (std::getline(in, line)) {
        const bool cr = !line.empty() && line.back() == '\r';
        if (cr) line.pop_back();
        if (value_next) line = extender ? "1" : "0";
        value_next = line == "USE_MAP_EXTENDER";
        out << line << (cr ? "\r\n" : "\n");
    }
    return tree;
}

// The child: starts the engine in the tree with a fresh save folder, enters the world once and
// prints "milliseconds peak_KiB steady_KiB objects passes".
int child(const std::string& tree, const std::string& profile, const std::string& world) {
    setenv("XDG_DATA_HOME", profile.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (chdir(tree.c_str()) != 0) return 1;
    plat::init_options options;
    options.backend = plat::backend_kind::headless;
    if (!plat::init(options)) return 1;
    plat::keep_presented_frames(false);
    start_up();
    main_loop_pass();
    int passes = 0;
    const double ms = change_to(world, &passes);
    if (!arrived(world)) return 1;
    for (int k = 0; k < 10; ++k) main_loop_pass();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.3f %ld %llu %zu %d\n", ms, usage.ru_maxrss, static_cast<unsigned long long>(plat::resident_memory() / 1024),
                g.world.objects.size(), passes);
    std::fflush(stdout);
    std::_Exit(0);
}

struct entry_figures {
    double ms = 0, peak_kib = 0, steady_kib = 0;
    size_t objects = 0;
    int passes = 0;
};

bool run_child(const std::string& program, const fs::path& tree, const fs::path& profile, const std::string& world,
               entry_figures& out) {
    fs::remove_all(profile);
    fs::create_directories(profile);
    // What the entry before wrote reaches the disk now, not while this one is timed.
    ::sync();
    const std::string command = program + " " + child_flag + " " + tree.string() + " " + profile.string() + " " + world;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return false;
    long peak = 0;
    unsigned long long steady = 0;
    const bool parsed = std::fscanf(pipe, "%lf %ld %llu %zu %d", &out.ms, &peak, &steady, &out.objects, &out.passes) == 5;
    const int status = ::pclose(pipe);
    out.peak_kib = static_cast<double>(peak);
    out.steady_kib = static_cast<double>(steady);
    return parsed && status == 0;
}

std::string spread(std::vector<double> v, const char* format) {
    if (v.empty()) return "-";
    std::sort(v.begin(), v.end());
    char text[128];
    const std::string f = std::string(format) + " / " + format + " / " + format;
    std::snprintf(text, sizeof text, f.c_str(), v.front(), v[v.size() / 2], v.back());
    return text;
}

int run(int reps, const std::string& other) {
    // FIRST_ENTRY_ROOT keeps the trees after the run, for a profiler to run a child on its own.
    const char* kept = std::getenv("FIRST_ENTRY_ROOT");
    const fs::path root = kept ? fs::path(kept) : bench_support::folder().path;
    if (kept) fs::remove_all(root);
    const fs::path worlds = root / "generated";
    fs::create_directories(worlds);
    write_meadow(worlds / "meadow_big.worldmap", 1000000);
    write_meadow(worlds / "meadow_twin.worldmap", 1000);
    const fs::path trees[2] = {make_tree(root, false, worlds), make_tree(root, true, worlds)};
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> programs = {self};
    if (!other.empty()) programs.push_back(other);
    // [program][extender][big]
    std::vector<double> ms[2][2][2], peak_ratio[2][2][2], extra_ms[2][2], steady_mib[2][2][2], vs_other[2][2];
    for (int rep = 0; rep < reps; ++rep) {
        for (int extender = 0; extender < 2; ++extender) {
            double pair_ms[2][2] = {};
            for (int big = 1; big >= 0; --big) {
                for (size_t p = 0; p < programs.size(); ++p) {
                    entry_figures f;
                    const std::string world = big ? "meadow_big.worldmap" : "meadow_twin.worldmap";
                    if (!run_child(programs[p], trees[extender], root / "profile", world, f)) {
                        std::fprintf(stderr, "world_change_bench: the entry of %s failed (%s)\n", world.c_str(), programs[p].c_str());
                        return 1;
                    }
                    ms[p][extender][big].push_back(f.ms);
                    peak_ratio[p][extender][big].push_back(f.peak_kib / f.steady_kib);
                    steady_mib[p][extender][big].push_back(f.steady_kib / 1024);
                    pair_ms[p][big] = f.ms;
                }
            }
            for (size_t p = 0; p < programs.size(); ++p) extra_ms[p][extender].push_back(pair_ms[p][1] - pair_ms[p][0]);
            if (programs.size() > 1) vs_other[0][extender].push_back(pair_ms[0][1] / pair_ms[1][1]);
        }
    }
    std::printf("\nfirst entry of a generated meadow, headless, %d interleaved rounds, min / median / max\n", reps);
    for (size_t p = 0; p < programs.size(); ++p) {
        std::printf("%s\n", p == 0 ? "this build" : ("other: " + other).c_str());
        for (int extender = 0; extender < 2; ++extender) {
            for (int big = 1; big >= 0; --big)
                std::printf("  extender %-3s %9s objects: first entry %s ms, peak / steady %s (steady %s MiB)\n",
                            extender ? "on" : "off", big ? "1000000" : "1000", spread(ms[p][extender][big], "%.1f").c_str(),
                            spread(peak_ratio[p][extender][big], "%.2f").c_str(), spread(steady_mib[p][extender][big], "%.0f").c_str());
            std::printf("  extender %-3s 1000000 over its twin: %s ms\n", extender ? "on" : "off",
                        spread(extra_ms[p][extender], "%.1f").c_str());
        }
    }
    if (programs.size() > 1)
        for (int extender = 0; extender < 2; ++extender)
            std::printf("this / other, 1000000 objects, extender %s: %s\n", extender ? "on" : "off",
                        spread(vs_other[0][extender], "%.2f").c_str());
    return 0;
}

}  // namespace first_entry

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == first_entry::child_flag) return first_entry::child(argv[2], argv[3], argv[4]);
    if (argc >= 2 && std::string(argv[1]) == first_entry::flag)
        return first_entry::run(argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5, argc >= 4 ? argv[3] : "");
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
