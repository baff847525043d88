// Start-up and tear-down of the engine for the suites, in the one order every suite shares.
#include "support/engine_fixture.h"

#include <iterator>

#include "engine/engine_state.h"
#include "simulation/frame_update.h"
#include "world/world_file.h"

namespace test_support {

// Brings the engine up and down around each test and gives the tests direct control over its
// objects, clock and frames. The options stored in the fixture decide how far start() goes:
// without a backend it ends after the state reset, and a screen is opened only when both sizes are
// positive. restart() stops with the old options in place before it stores the new ones.
void engine_fixture::start() {
    velmoor::reset_engine_state();
    if (!options_.backend) return;
    plat::init_options init;
    init.backend = plat::backend_kind::headless;
    init.headless_step_ms = options_.step_ms;
    if (!options_.input_script.empty()) {
        dir.write("input.txt", options_.input_script);
        init.input_script = dir / "input.txt";
    }
    ASSERT_TRUE(plat::init(init)) << plat::last_error();
    if (options_.screen_w > 0 && options_.screen_h > 0) {
        ASSERT_TRUE(plat::open_screen(options_.screen_w, options_.screen_h, 0, 0, false, "velmoor test"))
            << plat::last_error();
    }
}

void engine_fixture::stop() {
    velmoor::unload_world();
    velmoor::reset_engine_state();
    plat::shutdown();
}

void engine_fixture::restart(engine_options options) {
    stop();
    options_ = options;
    start();
}

velmoor::map_object& engine_fixture::place(const std::string& source, int64_t x, int64_t y, float w, float h) {
    velmoor::object_list_t& list = velmoor::g.world.objects;
    // A new record goes in after the current one, so the last is selected first to append it. An
    // empty list has no last element to step back to.
    if (!list.empty()) list.select(std::prev(list.items().end()));
    velmoor::map_object& o = list.add_after_current();
    o.source = source;
    o.x = x;
    o.y = y;
    o.w = w;
    o.h = h;
    return o;
}

void engine_fixture::begin_passes(int n) {
    for (int k = 0; k < n; ++k) plat::begin_pass();
}

void engine_fixture::simulate(int n) {
    for (int k = 0; k < n; ++k) {
        // The deadline is put one millisecond into the past before each step, because the step
        // before may have set a new one.
        velmoor::g.frame.next_step_at = plat::clock_ms() - 1;
        velmoor::simulation_step();
    }
}

rgba_picture engine_fixture::presented_frame() {
    const std::string path = dir / "presented_frame.png";
    if (!plat::save_screenshot(path)) ADD_FAILURE() << "no frame to read: " << plat::last_error();
    return read_picture(path);
}

rgba_picture engine_fixture::drawn_frame() {
    plat::flip();
    return presented_frame();
}

}  // namespace test_support
