// Input devices as the engine sees them through the platform.
#include <gtest/gtest.h>

#include "engine/engine_state.h"
#include "simulation/input.h"
#include "support/engine_fixture.h"

using namespace velmoor;

namespace {

// A pad in use from the start, pulled out at pass 3 and plugged in again at pass 5.
class Input : public test_support::engine_fixture {
protected:
    Input()
        : engine_fixture({.input_script = "0 button 1 down\n1 button 1 up\n3 controller disconnect\n"
                                          "5 controller connect\n"}) {}
};

}  // namespace

TEST_F(Input, ControllerDetectionFollowsAScriptedUnplugAndPlugIn) {
    const uint8_t connected_at_pass[] = {1, 1, 0, 0, 1, 1};
    for (int pass = 1; pass <= 6; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        begin_passes(1);
        detect_controller();
        EXPECT_EQ(g.input.controller_connected, connected_at_pass[pass - 1]);
    }
}
