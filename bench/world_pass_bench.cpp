// Benchmarks of the world pass over worlds of 100 000 and 1 000 000 objects and of the simulation
// step.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "presentation/world_pass.h"
#include "simulation/frame_update.h"

using namespace velmoor;

namespace {

constexpr int tile = 64;
constexpr int view_w = 1280;
constexpr int view_h = 720;

using bench_support::folder;

bool start_headless(benchmark::State& state) {
    if (plat::start_headless(view_w, view_h)) return true;
    state.SkipWithError("the headless backend did not start");
    return false;
}

// Tiles per row: 400 x 250 tiles for 100 000 objects, 1000 x 1000 for a million.
int columns_for(int objects) { return objects >= 1000000 ? 1000 : 400; }

// A tiled world with seven layers, placed as a world file places it, with a tile picture and a
// definition that every record names. The view looks at the middle of the map.
void place_world(int world_objects) {
    const int columns = columns_for(world_objects);
    reset_engine_state();
    g.settings.graphic_path = folder().dir();
    g.settings.gfx_place_holder = folder().dir() + "tile.png";
    g.run.engine_internal_screen_w = view_w;
    g.run.engine_internal_screen_h = view_h;
    std::vector<uint8_t> rgba(static_cast<size_t>(tile * tile * 4));
    for (size_t k = 0; k < rgba.size(); ++k) rgba[k] = static_cast<uint8_t>(k % 4 == 3 ? 255 : k * 7);
    plat::write_png_rgba(folder().dir() + "tile.png", tile, tile, rgba);
    std::ofstream(folder().dir() + "tile.def") << "object_file#\r\ntile\r\nobject_type#\r\npng\r\n"
                                                  "object_transparency.\r\n0\r\nobject_use_indexer.\r\n1\r\n";
    random_seed(11);
    for (int k = 0; k < world_objects; ++k) {
        map_object& o = g.world.objects.add_after_current();
        o.source = folder().dir() + "tile.def";
        o.x = (k % columns) * tile;
        o.y = (k / columns) * tile;
        o.w = o.h = tile;
        o.layer = static_cast<int8_t>(k * 7 / world_objects);
    }
    g.world.resort_objects = true;
    // Tiles on the view's edges and one tile beyond, left and above, overlap the margin: 22 x 13.
    g.world.offset_x = -(columns / 2) * tile;
    g.world.offset_y = -(world_objects / columns / 2) * tile;
}

}  // namespace

// The whole pass, drawing included: about 300 tiles are in view and defined, the rest are placed
// records far from the view. The renderer queues what is drawn until the frame is shown, so the
// frame is shown each time (without keeping a copy) to count the drawing itself.
static void BM_WorldPassThreeHundredInView(benchmark::State& state) {
    if (!start_headless(state)) return;
    plat::keep_presented_frames(false);
    place_world(static_cast<int>(state.range(0)));
    world_pass();  // sorts and defines what is in view
    for (auto _ : state) {
        world_pass();
        plat::flip();
    }
    state.counters["in_view"] = g.pass.objects_drawn;
    state.counters["defined"] = static_cast<double>(g.world.draw_list.size());
    g.world.objects.clear();
    plat::shutdown();
}
BENCHMARK(BM_WorldPassThreeHundredInView)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The walk over the records alone: the view looks beyond the map, so nothing is drawn.
static void BM_WorldPassNoneInView(benchmark::State& state) {
    if (!start_headless(state)) return;
    plat::keep_presented_frames(false);
    place_world(static_cast<int>(state.range(0)));
    world_pass();
    g.world.offset_x = 100000;
    world_pass();  // releases what the first pass defined
    for (auto _ : state) {
        world_pass();
        plat::flip();
    }
    state.counters["in_view"] = g.pass.objects_drawn;
    g.world.objects.clear();
    plat::shutdown();
}
BENCHMARK(BM_WorldPassNoneInView)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One simulation step over a draw list of 300 defined objects that do not move.
static void BM_SimulationStepThreeHundred(benchmark::State& state) {
    if (!start_headless(state)) return;
    reset_engine_state();
    const std::string png = folder().dir() + "dot.png";
    plat::write_png_rgba(png, 4, 4, std::vector<uint8_t>(64, 255));
    const plat::sprite base = plat::load_sprite(png, true);
    random_seed(5);
    for (int k = 0; k < 300; ++k) {
        map_object& o = g.world.objects.add_after_current();
        o.d().sprite = plat::copy_sprite(base);
        o.d().intensity = o.d().base_intensity = 255;
        o.definition_loaded = 1;
        o.d().use_indexer = 1;
        // A few of them turn, flicker or show see-through, as decorations do.
        if (k % 10 == 0) o.d().auto_rotate = 2;
        if (k % 15 == 0) o.d().random_transparency = 100;
        if (k % 20 == 0) o.d().collision_transparency = 80;
        g.world.draw_list.push_back(g.world.objects.current_ref());
    }
    for (auto _ : state) {
        g.frame.next_step_at = plat::clock_ms() - 1;  // due every time
        simulation_step();
    }
    state.counters["entries"] = static_cast<double>(g.world.draw_list.size());
    g.world.draw_list.clear();
    g.world.objects.clear();
    plat::shutdown();
}
BENCHMARK(BM_SimulationStepThreeHundred)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
