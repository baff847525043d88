// The one engine environment of the suites: a scratch data tree, a clean engine state and the
// headless backend, started and torn down in one fixed order, with helpers to place records, run
// passes and steps, and read back frames.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "support/pictures.h"
#include "support/test_support.h"
#include "world/map_object.h"

namespace test_support {

struct engine_options {
    // Without the backend only the engine state and the data tree are set up, for readers of
    // files that never touch a device, and for suites that start the platform themselves.
    bool backend = true;
    // The drawing surface opened at start; no screen when either size is 0.
    int screen_w = 64;
    int screen_h = 48;
    // Virtual clock advance per main-loop pass: the platform's own default unless a suite times
    // things by round numbers.
    uint32_t step_ms = plat::init_options{}.headless_step_ms;
    // Text of an input script for the run (none when empty), written into the data tree.
    std::string input_script = "";
};

class engine_fixture : public ::testing::Test {
protected:
    engine_fixture() = default;
    explicit engine_fixture(engine_options options) : options_(options) {}

    void SetUp() override { start(); }
    void TearDown() override { stop(); }

    // Engine state reset first, then the backend, so that nothing in the state refers to a
    // handle of an earlier start.
    void start();
    // The world is unloaded while the backend still owns its handles, then the state is reset,
    // and only then the backend shut down. Safe to call twice.
    void stop();
    // A fresh engine with other options, the data tree kept.
    void restart(engine_options options);
    const engine_options& options() const { return options_; }

    // A record as a world file places it, appended at the end of the object list.
    velmoor::map_object& place(const std::string& source, int64_t x = 0, int64_t y = 0, float w = 8, float h = 8);
    // n main-loop passes: the virtual clock and the input script move on, nothing else runs.
    void begin_passes(int n);
    // n simulation steps, each forced past its deadline so that none waits for the clock.
    void simulate(int n = 1);

    // The last presented frame (the drawing surface when nothing was presented yet).
    rgba_picture presented_frame();
    // Presents what was drawn and reads it back.
    rgba_picture drawn_frame();

    temp_dir dir;

private:
    engine_options options_;
};

}  // namespace test_support
