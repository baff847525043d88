// Cost of defining an object as it comes into view: a 42-key definition whose picture is cached.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "platform/platform.h"
#include "world/definition_reader.h"
#include "world/frames.h"
#include "world/object_handles.h"

using namespace velmoor;

namespace {

// Keys that need no file besides the cached main picture, so the figure is the reader's own work.
const char* const definition_lines[] = {
    "object_file#", "tree", "object_type#", "png", "object_internal_name.", "#TREE", "object_ingame_name.", "Old oak",
    "object_collision.", "1", "object_is_enemy.", "0", "object_use_ai.", "#AI_NO_MOVE", "object_is_active.", "1",
    "object_hp.", "40", "object_attack.", "12", "object_defence.", "8", "object_level.", "3", "object_flee.", "0",
    "object_gold_value.", "25", "object_need_gold.", "2", "object_random_xp.", "30", "object_transparency.", "0",
    "object_use_shadow.", "1", "object_shadow_intense.", "90", "object_shadow_offset_x.", "2.5",
    "object_shadow_offset_y.", "3.5", "object_move_x.", "0", "object_move_y.", "0", "object_auto_move_x.", "0",
    "object_auto_move_y.", "0", "object_random_rotate.", "0", "object_manual_rotate.", "0",
    "object_auto_rotate.", "0", "object_blink_timer.", "0", "object_fade_out.", "0",
    "object_remove_on_fade_out.", "0", "object_use_indexer.", "1", "object_area_no_limit.", "0",
    "object_do_not_show.", "", "object_touch_collision.", "0", "object_collision_transparency.", "120",
    "object_sound_volume.", "80", "object_create_child.", "0", "object_create_child_random.", "0",
    "object_child_total.", "0", "object_alternative_gfx_ai.", "stump.txt", "object_change_on_collision.", "0"};

// As leaving the view does: the handles go, and the definition part with them.
void free_record(map_object& o) {
    // Goes before the reset: the sprite handle sits in the definition part, so dropping that part
    // first would lose the number needed to release it.
    release_handles(o);
    o.details.reset();
    // Cleared before each timed read, so a 1 found after the loop was set by the last read and is
    // not left over from an earlier one.
    o.definition_loaded = 0;
}

// Each timed pass frees the record and defines it again, so the figure includes the release as
// well as the read.
void BM_DefineCachedObject(benchmark::State& state) {
    // The process id keeps the folders of two runs at the same time apart.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velmoor-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "gfx");
    reset_engine_state();
    if (!plat::start_headless(64, 48)) {
        state.SkipWithError("the headless platform did not start");
        return;
    }
    // The closing slash is needed because the paths below are joined as plain strings.
    g.run.base_dir = dir.string() + "/";
    g.settings.graphic_path = g.run.base_dir + "gfx/";
    g.settings.gfx_place_holder = g.run.base_dir + "gfx/tree.png";
    g.settings.use_virtual_buffer = 1;
    g.settings.virtual_buffer_max_objects = 100;
    // Four bytes per pixel, 32 * 48 * 4 = 6144 in all; the buffer must change with the picture's
    // size.
    plat::write_png_rgba((dir / "gfx/tree.png").string(), 32, 48, std::vector<uint8_t>(32 * 48 * 4, 200));
    {
        // Binary mode keeps the line ends as written, and the block closes the stream so that the
        // whole text is on disk before the first read.
        std::ofstream out(dir / "gfx/tree.txt", std::ios::binary);
        for (const char* line : definition_lines) out << line << "\r\n";
    }
    // The new record becomes the current one and stays the only one, so the loop needs no select
    // before define_current.
    map_object& o = g.world.objects.add_after_current();
    o.source = g.settings.graphic_path + "tree.txt";
    read_object_definition(define_current);  // enters the picture into the cache

    for (auto _ : state) {
        free_record(o);
        read_object_definition(define_current);
        benchmark::DoNotOptimize(o.d().sprite);
    }
    // One cache entry after all passes shows that they shared the picture entered before the loop.
    if (o.definition_loaded != 1 || g.world.sprite_cache.size() != 1)
        state.SkipWithError("the definition did not apply");

    // Handles and cached pictures are given back while the platform still runs, hence the shutdown
    // after them.
    free_record(o);
    g.world.objects.clear();
    flush_sprite_cache();
    plat::shutdown();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DefineCachedObject)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
