// Cost of the debug overlay per frame on the headless backend at the demo's 1280 x 720: the
// memory query alone, and a frame finished with and without the overlay.
#include <benchmark/benchmark.h>

#include "engine/engine_state.h"
#include "platform/platform.h"
#include "presentation/debug_overlay.h"
#include "presentation/display.h"

using namespace velmoor;

namespace {

void BM_MemoryInUse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(memory_in_use());
}
BENCHMARK(BM_MemoryInUse)->Unit(benchmark::kMicrosecond);

// finish_frame without the HUD (NPC text state), argument 1 with the overlay's 20 lines shown.
void BM_FinishFrameWithOverlay(benchmark::State& state) {
    plat::start_headless(1280, 720);
    plat::begin_pass();
    reset_engine_state();
    plat::keep_presented_frames(false);
    g.run.engine_internal_screen_w = 1280;
    g.run.game_state = state_npc_text;
    g.run.show_debug = state.range(0) != 0 ? 1 : 0;
    g.inventory.items.resize(2);
    g.inventory.items.back().name = "Potion";
    for (auto _ : state) finish_frame();
    plat::shutdown();
}
BENCHMARK(BM_FinishFrameWithOverlay)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
