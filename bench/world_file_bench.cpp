// Benchmarks of world map files: reading and writing a 100 000-object world, and unloading one.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_state.h"
#include "platform/platform.h"
#include "world/world_file.h"

using namespace velmoor;

namespace {

constexpr int world_objects = 100000;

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

// Places a world of varied records, like a large tile map with some full-screen layers.
void place_world() {
    static const char* sources[] = {"data/gfx/grass.def", "data/gfx/wall.def", "data/gfx/spider.def",
                                    "data/gfx/tree_with_a_long_name.def"};
    for (int k = 0; k < world_objects; ++k) {
        map_object& o = g.world.objects.add_after_current();
        o.source = sources[k % 4];
        o.x = (k % 400) * 64;
        o.y = (k / 400) * 64;
        o.layer = static_cast<int8_t>(k % 7);
        o.w = 64;
        o.h = 64;
        o.full_screen = k % 1000 == 0 ? 1 : 0;
    }
}

// The generated world file, written by the engine's own writer once.
const std::string& big_world_name() {
    static const std::string name = [] {
        prepare_settings();
        place_world();
        write_world_file(folder().dir() + "big.worldmap");
        unload_world();
        return std::string("big.worldmap");
    }();
    return name;
}

}  // namespace

static void BM_ReadWorldFileHundredThousand(benchmark::State& state) {
    const std::string name = big_world_name();
    prepare_settings();
    for (auto _ : state) {
        read_world_file(name);
        state.PauseTiming();
        if (g.world.objects.size() != world_objects) {
            state.SkipWithError("the generated world did not read back whole");
            break;
        }
        unload_world();
        state.ResumeTiming();
    }
    state.counters["objects"] = world_objects;
}
BENCHMARK(BM_ReadWorldFileHundredThousand)->Unit(benchmark::kMillisecond);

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
            o.sprite = plat::copy_sprite(base);
            o.sound_path = plat::load_sound(wav, false);
        }
        state.ResumeTiming();
        unload_world();
    }
    plat::shutdown();
}
BENCHMARK(BM_UnloadWorldHundredThousand)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
