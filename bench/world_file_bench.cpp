// Benchmarks of world map files: reading worlds of 100 000 and 1 000 000 objects (warm, and cold in
// a fresh process), the read against a plain line split of the same file, writing one and
// unloading one.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "engine/engine_state.h"
#include "platform/platform.h"
#include "world/world_file.h"

using namespace velmoor;

namespace {

constexpr int world_objects = 100000;
constexpr int big_world_objects = 1000000;

using bench_support::folder;

void prepare_settings() {
    reset_engine_state();
    g.settings.world_source = folder().dir();
    std::filesystem::create_directories(folder().path / "snap");
    g.settings.engine_snap_shot = folder().dir() + "snap/";
    g.settings.graphic_path = "data/gfx/";
    g.run.engine_internal_screen_w = 1280;
    g.run.engine_internal_screen_h = 720;
}

// A world of varied records, like a large tile map with some full-screen layers.
void place_world(int objects = world_objects) { bench_support::place_world(objects); }

// The generated world file of that many objects, written by the engine's own writer once.
std::string world_name(int objects) {
    static std::map<int, std::string> names;
    auto [entry, added] = names.try_emplace(objects, "world" + std::to_string(objects) + ".worldmap");
    if (added) {
        prepare_settings();
        place_world(objects);
        write_world_file(folder().dir() + entry->second);
        unload_world();
    }
    return entry->second;
}

constexpr const char* cold_read_flag = "--cold-read";

// The child side of a cold read: reads the world once into this fresh process and prints the
// milliseconds, the resident bytes the world added and the number of records.
int cold_read(const std::string& dir, const std::string& name) {
    prepare_settings();
    g.settings.world_source = dir;
    const uint64_t before = plat::resident_memory();
    const auto start = std::chrono::steady_clock::now();
    read_world_file(name);
    const auto end = std::chrono::steady_clock::now();
    const uint64_t after = plat::resident_memory();
    std::printf("%.6f %llu %zu\n", std::chrono::duration<double, std::milli>(end - start).count(),
                static_cast<unsigned long long>(after - before), g.world.objects.size());
    std::fflush(stdout);
    std::_Exit(0);  // the world is not unloaded: the process ends with it
}

// Unloads the world just read; false, with the benchmark skipped, when it did not read back whole.
bool unload_whole(benchmark::State& state, int objects) {
    if (g.world.objects.size() != static_cast<size_t>(objects)) {
        state.SkipWithError("the generated world did not read back whole");
        return false;
    }
    unload_world();
    return true;
}

}  // namespace

// A warm read: the record store still holds the memory of the previous world.
static void BM_ReadWorldFile(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const std::string name = world_name(objects);
    prepare_settings();
    for (auto _ : state) {
        read_world_file(name);
        state.PauseTiming();
        if (!unload_whole(state, objects)) break;
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
}
BENCHMARK(BM_ReadWorldFile)->Arg(world_objects)->Arg(big_world_objects)->Unit(benchmark::kMillisecond);

// A cold read, as at the first world of a run: each read happens in a fresh process, so the
// kernel's page zeroing and faults for the new records are counted. The time is the read alone,
// measured in the child; world_MiB is the resident memory the loaded world added.
static void BM_ReadWorldFileCold(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const std::string name = world_name(objects);
    // This program again; the shell that popen starts would read /proc/self/exe as itself.
    const std::string command = std::filesystem::read_symlink("/proc/self/exe").string() + " " + cold_read_flag +
                                " " + folder().dir() + " " + name;
    double resident = 0;
    for (auto _ : state) {
        FILE* child = ::popen(command.c_str(), "r");
        double ms = 0;
        unsigned long long bytes = 0;
        size_t read = 0;
        const bool parsed = child && std::fscanf(child, "%lf %llu %zu", &ms, &bytes, &read) == 3;
        if (child) ::pclose(child);
        if (!parsed || read != static_cast<size_t>(objects)) {
            state.SkipWithError("the child process did not read the world back whole");
            break;
        }
        state.SetIterationTime(ms / 1000);
        resident = static_cast<double>(bytes) / (1 << 20);
    }
    state.counters["objects"] = objects;
    state.counters["world_MiB"] = resident;
}
BENCHMARK(BM_ReadWorldFileCold)
    ->Arg(world_objects)
    ->Arg(big_world_objects)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

static void BM_WriteWorldFileHundredThousand(benchmark::State& state) {
    prepare_settings();
    place_world();
    const std::string path = folder().dir() + "snap/written.worldmap";
    for (auto _ : state) benchmark::DoNotOptimize(write_world_file(path));
    unload_world();
}
BENCHMARK(BM_WriteWorldFileHundredThousand)->Unit(benchmark::kMillisecond);

// Unloading a world in which 1 000 of the 100 000 records hold a sprite and a sound.
static void BM_UnloadWorldHundredThousand(benchmark::State& state) {
    if (!plat::start_headless(64, 64)) {
        state.SkipWithError("the headless backend did not start");
        return;
    }
    const std::string png = folder().dir() + "tile.png";
    plat::write_png_rgba(png, 2, 2, std::vector<uint8_t>(16, 255));
    const std::string wav = folder().dir() + "blip.wav";
    {
        // 100 samples of silence, mono 16-bit.
        auto put = [](std::ofstream& out, uint32_t v, int bytes) {
            for (int k = 0; k < bytes; ++k) out.put(static_cast<char>((v >> (8 * k)) & 0xFF));
        };
        std::ofstream out(wav, std::ios::binary);
        out << "RIFF";
        put(out, 36 + 200, 4);
        out << "WAVEfmt ";
        const std::pair<uint32_t, int> format[] = {{16, 4}, {1, 2}, {1, 2}, {22050, 4}, {44100, 4}, {2, 2}, {16, 2}};
        for (auto [v, n] : format) put(out, v, n);
        out << "data";
        put(out, 200, 4);
        for (int k = 0; k < 200; ++k) out.put('\0');
    }
    const plat::sprite base = plat::load_sprite(png, true);
    if (!base) {
        state.SkipWithError("the picture did not load");
        plat::shutdown();
        return;
    }
    prepare_settings();
    for (auto _ : state) {
        state.PauseTiming();
        place_world();
        int k = 0;
        for (map_object& o : g.world.objects.items()) {
            if (k++ % (world_objects / 1000) != 0) continue;
            o.d().sprite = plat::copy_sprite(base);
            o.d().sound_path = plat::load_sound(wav, false);
        }
        state.ResumeTiming();
        unload_world();
    }
    plat::shutdown();
}
BENCHMARK(BM_UnloadWorldHundredThousand)->Unit(benchmark::kMillisecond);

namespace {

// The least a reader of the file must do: read it in blocks of the size the engine reads and find
// every line (memchr for the LF, the CR before it dropped). Returns the bytes of all lines, so
// that nothing is left out.
uint64_t split_lines(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    constexpr size_t block = 256 * 1024;
    static char buffer[block];
    uint64_t bytes = 0;
    size_t carried = 0;  // the start of a line that the block before cut off
    for (;;) {
        const ssize_t n = ::read(fd, buffer, block);
        if (n <= 0) break;
        const char* p = buffer;
        const char* const end = buffer + n;
        while (const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))) {
            size_t length = static_cast<size_t>(lf - p) + carried;
            if (length > 0 && lf > p && lf[-1] == '\r') --length;
            bytes += length;
            carried = 0;
            p = lf + 1;
        }
        carried += static_cast<size_t>(end - p);
    }
    ::close(fd);
    return bytes + carried;
}

// Milliseconds of one call.
template <class F>
double time_ms(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// read_world_file / split_lines per pair of interleaved runs, for the table after the benchmarks.
std::map<int, std::vector<double>> read_over_split;

}  // namespace

// The read against the line split, pair by pair in one process, the file warm in the page cache and
// the record store warm: the cost of parsing and placing over that of only finding the lines.
static void BM_ReadOverLineSplit(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const std::string name = world_name(objects);
    const std::string path = folder().dir() + name;
    prepare_settings();
    std::vector<double>& ratios = read_over_split[objects];
    for (auto _ : state) {
        uint64_t bytes = 0;
        const double split = time_ms([&] { bytes = split_lines(path); });
        benchmark::DoNotOptimize(bytes);
        const double read = time_ms([&] { read_world_file(name); });
        state.PauseTiming();
        if (!unload_whole(state, objects)) break;
        state.ResumeTiming();
        state.SetIterationTime(read / 1000);
        ratios.push_back(read / split);
    }
    state.counters["objects"] = objects;
}
BENCHMARK(BM_ReadOverLineSplit)
    ->Arg(world_objects)
    ->Arg(big_world_objects)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == cold_read_flag) return cold_read(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& [objects, ratios] : read_over_split) {
        if (ratios.empty()) continue;
        std::sort(ratios.begin(), ratios.end());
        std::printf("read / line split, %d objects, %zu interleaved pairs: min %.2f median %.2f max %.2f\n", objects,
                    ratios.size(), ratios.front(), ratios[ratios.size() / 2], ratios.back());
    }
    return 0;
}
