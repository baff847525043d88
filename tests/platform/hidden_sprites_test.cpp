// Sprites that opaque sprites drawn after them paint over entirely are left out of the frame, and
// the frame comes out the same as with every sprite drawn.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform/hidden_sprites.h"
#include "support/engine_fixture.h"

using test_support::colour;
using test_support::write_picture;

namespace {

// Draws one fixed scene twice on a 200 x 100 surface, first with the hiding of covered sprites off
// and then on, and demands the same pixels both times. Each entry of the scene also says whether
// it should be hidden, and the number of such entries must match plat::sprites_hidden(). Draw
// order is part of the data: moving an entry changes what covers it, and so may change its flag.
struct HiddenSprites : test_support::engine_fixture {
    HiddenSprites() : engine_fixture({.screen_w = 200, .screen_h = 100}) {}
};

TEST_F(HiddenSprites, CoveredSpritesAreLeftOutAndTheFrameStaysTheSame) {
    write_picture(dir / "red.png", 40, 40, {255, 0, 0});
    write_picture(dir / "blue.png", 40, 40, {0, 0, 255});
    write_picture(dir / "green.png", 20, 20, {0, 255, 0});
    write_picture(dir / "glass.png", 40, 40, {255, 255, 0}, 128);
    const plat::sprite red = plat::load_sprite(dir / "red.png", true);
    const plat::sprite blue = plat::load_sprite(dir / "blue.png", true);
    const plat::sprite green = plat::load_sprite(dir / "green.png", true);
    const plat::sprite glass = plat::load_sprite(dir / "glass.png", true);
    const plat::sprite turned = plat::copy_sprite(green);
    plat::rotate_sprite(turned, 30);
    struct draw_t {
        const char* what;
        plat::sprite s;
        int x, y, intensity;
        bool hidden;  // by the sprites after it
    };
    // The red at (110, 50) is covered only by two blues together: it spans x 110 to 149, the left
    // blue ends at 139 and the right one starts at 120. A check against one covering sprite at a
    // time would keep it and count 4 hidden instead of 5.
    const draw_t scene[] = {
        {"green under blue", green, 10, 10, 255, true},
        {"turned green under blue", turned, 8, 8, 255, true},
        {"faded red under blue", red, 0, 0, 100, true},
        {"red half out of blue", red, 30, 0, 255, false},
        {"red under two blues side by side", red, 110, 50, 255, true},
        {"green wholly off the surface", green, -50, 30, 255, true},
        {"blue", blue, 0, 0, 255, false},
        {"glass over the blue", glass, 20, 20, 255, false},
        {"red under the glass and the blue", red, 120, 10, 255, false},
        {"left blue", blue, 100, 50, 255, false},
        {"right blue, with the left covering the red between them", blue, 120, 50, 255, false},
        {"glass over red", glass, 120, 10, 255, false},
        {"faded blue over the right blue: hides nothing", blue, 130, 55, 200, false},
    };
    const auto draw = [&] {
        plat::clear(plat::rgb(9, 9, 9));
        for (const draw_t& d : scene) plat::draw_sprite(d.s, d.x, d.y, d.intensity);
        return drawn_frame();
    };
    plat::hide_covered_sprites(false);
    const test_support::rgba_picture all = draw();
    plat::hide_covered_sprites(true);
    const test_support::rgba_picture fewer = draw();
    EXPECT_EQ(fewer.px, all.px);

    size_t expected_hidden = 0;
    for (const draw_t& d : scene) expected_hidden += d.hidden ? 1 : 0;
    EXPECT_EQ(plat::sprites_hidden(), expected_hidden);
    // Two equal frames could both be wrong, so one pixel is also checked by colour: (5, 5) lies in
    // the blue at (0, 0), and no later entry reaches it.
    EXPECT_TRUE(test_support::pixel_is(fewer, 5, 5, {0, 0, 255}));
}

}  // namespace
