// The simulation step with 50 moving colliders in view in a world of 100 000 placed objects, and
// the collision test through the gathered candidates against the plain walk over the whole list.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "simulation/collisions.h"
#include "simulation/frame_update.h"

using namespace velmoor;

namespace {

constexpr int tile = 64;
constexpr int columns = 400;  // 400 x 250 tiles
constexpr int view_w = 1280;
constexpr int view_h = 720;
constexpr int movers = 50;

using bench_support::folder;

// 100 000 placed tiles; the ones in the view (the top-left 20 x 12) are defined, and every third of
// them is a wall. 50 spiders that wander restlessly stand in the view at the end of the list.
bool build_world(benchmark::State& state, int world_objects) {
    if (!plat::start_headless(view_w, view_h)) {
        state.SkipWithError("the headless backend did not start");
        return false;
    }
    reset_engine_state();
    g.run.engine_internal_screen_w = view_w;
    g.run.engine_internal_screen_h = view_h;
    const std::string png = folder().dir() + "block.png";
    plat::write_png_rgba(png, 8, 8, std::vector<uint8_t>(8 * 8 * 4, 255));
    const plat::sprite base = plat::load_sprite(png, true);
    random_seed(17);
    for (int k = 0; k < world_objects; ++k) {
        map_object& o = g.world.objects.add_after_current();
        o.x = (k % columns) * tile;
        o.y = (k / columns) * tile;
        o.w = o.h = tile;
        if (o.x >= view_w || o.y >= view_h) continue;
        o.in_view = 1;
        o.definition_loaded = 1;
        object_details& d = o.d();
        d.sprite = plat::copy_sprite(base);
        plat::zoom_sprite(d.sprite, tile, tile);
        d.intensity = d.base_intensity = 255;
        if (k % 3 == 0) {
            d.internal_name = "#WALL";
            d.collision = 1;
        } else {
            d.internal_name = "#GRASS";
        }
    }
    for (int k = 0; k < movers; ++k) {
        map_object& o = g.world.objects.add_after_current();
        // In the middle of a grass tile, so that they walk before they meet a wall.
        int64_t column = 0, row = 0;
        do {
            column = static_cast<int64_t>(random(view_w / tile - 1));
            row = static_cast<int64_t>(random(view_h / tile - 1));
        } while ((row * columns + column) % 3 == 0);
        o.x = column * tile + 16;
        o.y = row * tile + 16;
        o.w = o.h = 32;
        o.in_view = 1;
        o.definition_loaded = 1;
        object_details& d = o.d();
        d.sprite = plat::copy_sprite(base);
        plat::zoom_sprite(d.sprite, 32, 32);
        d.intensity = d.base_intensity = 255;
        d.internal_name = "#SPIDER";
        d.collision = 1;
        d.is_enemy = 1;
        d.use_indexer = 1;
        d.ai_kind = 3;
        d.move_x = d.move_y = 4;
        d.direction = d.anim_direction = dir_right;
        g.world.draw_list.push_back(g.world.objects.current_ref());
    }
    return true;
}

void tear_down() {
    g.world.draw_list.clear();
    g.world.objects.clear();
    forget_collision_candidates();
    plat::shutdown();
}

// The gathered candidates must find what the plain walk finds for every mover and direction.
bool same_results_as_the_walk(benchmark::State& state) {
    for (const object_ref& mover : g.world.draw_list) {
        for (int32_t d = dir_up; d <= dir_right; ++d) {
            int64_t hit[2];
            for (int walk = 0; walk < 2; ++walk) {
                g.frame.mover_index = list_position_of(mover);
                g.world.objects.select(mover);
                const int32_t kept = mover->cd().direction;
                check_collision(d, mover->cd().sprite, walk == 0 ? candidate_walk::gathered : candidate_walk::whole_list);
                hit[walk] = g.frame.collision_found ? g.frame.hit_index : -1;
                mover->d().direction = mover->d().anim_direction = kept;  // undo a bounce
            }
            if (hit[0] != hit[1]) {
                state.SkipWithError("the gathered candidates found another object than the walk");
                return false;
            }
        }
    }
    return true;
}

// One full step per main-loop pass: the candidates are gathered anew in every pass.
static void BM_StepFiftyMoversInAHundredThousand(benchmark::State& state) {
    if (!build_world(state, static_cast<int>(state.range(0)))) return;
    if (!same_results_as_the_walk(state)) return tear_down();
    for (auto _ : state) {
        plat::begin_pass();
        g.frame.next_step_at = plat::clock_ms() - 1;
        simulation_step();
    }
    state.counters["objects"] = static_cast<double>(g.world.objects.size());
    if (!same_results_as_the_walk(state)) return tear_down();
    tear_down();
}
BENCHMARK(BM_StepFiftyMoversInAHundredThousand)->Arg(100000)->Unit(benchmark::kMillisecond);

// The collision tests of one step alone: 50 movers, gathered (0) or walking the whole list (1).
static void BM_CollisionTestsOfFiftyMovers(benchmark::State& state) {
    if (!build_world(state, 100000)) return;
    const candidate_walk walk = state.range(0) == 0 ? candidate_walk::gathered : candidate_walk::whole_list;
    for (auto _ : state) {
        plat::begin_pass();
        for (const object_ref& mover : g.world.draw_list) {
            g.frame.mover_index = list_position_of(mover);
            g.world.objects.select(mover);
            check_collision(dir_right, mover->cd().sprite, walk);
        }
    }
    tear_down();
}
BENCHMARK(BM_CollisionTestsOfFiftyMovers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
