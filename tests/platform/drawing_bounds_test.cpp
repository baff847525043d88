// What data files can ask of the drawing and the process, held to bounds: angles, sizes and
// positions of any value reach the renderer in ranges it takes, pictures larger than the limit are
// refused from their file's header, and a signal ends a process whose pass does not end.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"
#include "support/engine_fixture.h"

using test_support::pixel_is;
using test_support::write_picture;

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

using DrawingBounds = test_support::engine_fixture;

// A value of 1e40 in a definition is infinity as a float; SDL's software renderer counts quarter
// turns of the angle in an int, and crashed on such an angle (as on 1e30, a finite one).
TEST_F(DrawingBounds, AnglesSizesAndPositionsOfAnyValueDrawSafely) {
    write_picture(dir / "red.png", 8, 8, {255, 0, 0});
    write_picture(dir / "blue.png", 4, 4, {0, 0, 255});
    const plat::sprite s = plat::load_sprite(dir / "red.png", true);
    const plat::sprite probe = plat::load_sprite(dir / "blue.png", true);
    ASSERT_TRUE(plat::sprite_valid(s));
    struct case_t {
        const char* name;
        float turn_by;  // relative turn before drawing
        float w, h;     // zoom
        int x, y;
        int intensity;
    };
    const case_t cases[] = {
        {"turned by infinity", inf, 8, 8, 10, 10, 255},
        {"turned by minus infinity", -inf, 8, 8, 10, 10, 255},
        {"turned by no number", nan, 8, 8, 10, 10, 255},
        {"turned by 1e30 degrees", 1e30f, 8, 8, 10, 10, 255},
        {"turned by the largest float", std::numeric_limits<float>::max(), 8, 8, 10, 10, 128},
        {"turned by 1e10 degrees", 1e10f, 8, 8, 10, 10, 255},
        {"turned and zoomed past any screen", 1e30f, 1e30f, 1e30f, -100, -100, 255},
        {"zoomed to infinity", 0, inf, inf, 0, 0, 255},
        {"zoomed to no number", 0, nan, nan, 0, 0, 255},
        {"zoomed below nothing", 45, -1e30f, 5, 0, 0, 255},
        {"at the ends of int", 33, 8, 8, INT_MAX, INT_MIN, 255},
        {"at the other ends of int", 33, 1e9f, 1e9f, INT_MIN, INT_MAX, 255},
        {"at the far end, huge", 0, 1e9f, 1e9f, INT_MAX, INT_MAX, INT_MAX},
        {"intensity below nothing", 10, 8, 8, 5, 5, INT_MIN},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        plat::rotate_sprite(s, 0);
        plat::rotate_sprite_by(s, c.turn_by);
        plat::zoom_sprite(s, c.w, c.h);
        EXPECT_TRUE(std::isfinite(plat::sprite_angle(s))) << plat::sprite_angle(s);
        plat::clear(0);
        plat::draw_sprite(s, c.x, c.y, c.intensity);
        plat::draw_sprite(s, c.x, c.y, c.intensity, plat::rgb(10, 20, 30));  // a shadow of it
        plat::draw_text(0, c.x, c.y, "text", 0xFFFFFF);
        // The renderer goes on drawing what comes after.
        plat::draw_sprite(probe, 50, 40, 255);
        EXPECT_TRUE(pixel_is(drawn_frame(), 51, 41, {0, 0, 255}));
    }
}

TEST_F(DrawingBounds, TurnsStayFiniteAndBelowAWholeTurn) {
    write_picture(dir / "red.png", 8, 8, {255, 0, 0});
    const plat::sprite s = plat::load_sprite(dir / "red.png", true);
    struct case_t {
        const char* name;
        float start;                 // absolute angle set first
        std::vector<float> turns;    // relative turns, in order
        float angle;                 // the angle after them
    } cases[] = {
        {"turns below a whole turn add up", 10, {20, 30.5f}, 60.5f},
        {"a whole turn is taken off", 0, {350, 20}, 10},
        {"backwards too", 0, {-350, -20}, -10},
        {"an absolute angle is kept as given", 720, {}, 720},
        {"a relative turn of a big angle wraps", 720, {1}, 1},
        {"no number and infinity change nothing", 30, {nan, inf, -inf}, 30},
        {"a huge turn lands on the circle", 0, {1e30f}, std::fmod(1e30f, 360.0f)},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        plat::rotate_sprite(s, c.start);
        for (float turn : c.turns) plat::rotate_sprite_by(s, turn);
        EXPECT_FLOAT_EQ(plat::sprite_angle(s), c.angle);
    }
    plat::rotate_sprite(s, 45);
    plat::rotate_sprite(s, nan);
    EXPECT_FLOAT_EQ(plat::sprite_angle(s), 45);

    // Turned every step for hours, a small turn still turns by its own amount.
    plat::rotate_sprite(s, 0);
    for (int step = 0; step < 2000000; ++step) plat::rotate_sprite_by(s, 3.0f);
    const float before = plat::sprite_angle(s);
    EXPECT_LT(std::fabs(before), 360.0f);
    plat::rotate_sprite_by(s, 0.25f);
    EXPECT_NEAR(plat::sprite_angle(s) - before, 0.25f, 1e-3f);
}

std::string u16le(uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
std::string u16be(uint32_t v) { return {static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)}; }
std::string u32le(uint32_t v) { return u16le(v & 0xFFFF) + u16le(v >> 16); }
std::string u32be(uint32_t v) { return u16be(v >> 16) + u16be(v & 0xFFFF); }
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s += static_cast<char>(b);
    return s;
}

// The headers of picture files that claim 9000 x 40 pixels, each followed by bytes that no
// decoder takes: a refusal naming the size shows that the header was read before any decoding.
TEST_F(DrawingBounds, PicturesLargerThanTheLimitAreRefusedFromTheirHeader) {
    EXPECT_EQ(plat::picture_size_limit(), 8192);
    const std::string junk(4096, '\x5A');
    struct case_t {
        const char* file;
        std::string header;
    };
    const case_t cases[] = {
        {"wide.png", "\x89PNG\r\n\x1A\n" + u32be(13) + "IHDR" + u32be(9000) + u32be(40) + bytes({8, 6, 0, 0, 0})},
        {"wide.jpg", bytes({0xFF, 0xD8, 0xFF, 0xE0}) + u16be(16) + std::string("JFIF\0", 5) + std::string(9, '\0') +
                         bytes({0xFF, 0xFF, 0xC2}) + u16be(17) + bytes({8}) + u16be(40) + u16be(9000) + bytes({3})},
        {"little.tif", "II*" + std::string(1, '\0') + u32le(8) + u16le(2) + u16le(256) + u16le(3) + u32le(1) +
                           u32le(9000) + u16le(257) + u16le(4) + u32le(1) + u32le(40) + u32le(0)},
        {"big.tiff", std::string("MM\0*", 4) + u32be(8) + u16be(2) + u16be(257) + u16be(3) + u32be(1) + u16be(40) +
                         u16be(0) + u16be(256) + u16be(4) + u32be(1) + u32be(9000) + u32be(0)},
        {"wide.bmp", "BM" + u32le(0) + u32le(0) + u32le(54) + u32le(40) + u32le(9000) + u32le(0xFFFFFFD8)},  // -40
        {"wide.gif", "GIF89a" + u16le(100) + u16le(40) + bytes({0, 0, 0, 0x21, 0xF9, 4, 0, 0, 0, 0, 0, 0x2C}) +
                         u16le(0) + u16le(0) + u16le(9000) + u16le(40) + bytes({0})},
        {"wide.qoi", "qoif" + u32be(9000) + u32be(40) + bytes({4, 0})},
        {"extended.webp", "RIFF" + u32le(1000) + "WEBPVP8X" + u32le(10) + u32le(0) + bytes({0x27, 0x23, 0, 39, 0, 0})},
        {"lossless.webp", "RIFF" + u32le(1000) + "WEBPVP8L" + u32le(100) + bytes({0x2F}) + u32le(8999 | 39u << 14)},
        {"lossy.webp", "RIFF" + u32le(1000) + "WEBPVP8 " + u32le(100) + bytes({0, 0, 0, 0x9D, 0x01, 0x2A}) +
                           u16le(9000) + u16le(40)},
        {"wide.ppm", "P6\n# made by hand\n9000 40\n255\n"},
        {"wide.pcx", bytes({0x0A, 5, 1, 8}) + u16le(0) + u16le(0) + u16le(8999) + u16le(39)},
        {"wide.tga", bytes({0, 0, 2, 0, 0, 0, 0, 0}) + u16le(0) + u16le(0) + u16le(9000) + u16le(40) + bytes({32, 8})},
        {"wide.xcf", std::string("gimp xcf file\0", 14) + u32be(9000) + u32be(40) + u32be(0)},
        {"wide.lbm", "FORM" + u32be(1000) + "ILBMANNO" + u32be(3) + "abc" + bytes({0}) + "BMHD" + u32be(20) +
                         u16be(9000) + u16be(40)},
        {"wide.xpm", "/* XPM */\nstatic char * wide[] = {\n/* columns rows colors chars-per-pixel */\n\"9000 40 1 1\",\n"},
        {"wide.xv", "P7 332\n#XVVERSION:Version 2.28\n#END_OF_COMMENTS\n9000 40 255\n"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.file);
        dir.write(c.file, c.header + junk);
        EXPECT_EQ(plat::load_sprite(dir / c.file, true), 0);
        EXPECT_NE(plat::last_error().find("9000 x 40"), std::string::npos) << plat::last_error();
        EXPECT_NE(plat::last_error().find(c.file), std::string::npos) << plat::last_error();
    }
}

// SVG, icons and whatever else SDL_image might decode tell their size only to their decoder, so
// they are not decoded at all: a picture of any size cannot slip past the limit.
TEST_F(DrawingBounds, PicturesWhoseSizeTheHeaderDoesNotTellAreRefused) {
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                            "<rect width=\"4\" height=\"4\" fill=\"red\"/></svg>";
    const struct {
        const char* file;
        std::string bytes;
    } cases[] = {
        {"small.svg", svg},
        {"icon.ico", bytes({0, 0, 1, 0, 1, 0, 4, 4, 0, 0, 1, 0, 32, 0}) + u32le(40) + u32le(22) + std::string(40, '\0')},
        {"text.png", "just some text, named as a picture"},
        {"empty.png", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        dir.write(c.file, c.bytes);
        EXPECT_EQ(plat::load_sprite(dir / c.file, true), 0);
        EXPECT_NE(plat::last_error().find(std::string(c.file) + " cannot be loaded"), std::string::npos)
            << plat::last_error();
    }
    EXPECT_EQ(plat::load_sprite(dir / "none.png", true), 0);
    EXPECT_NE(plat::last_error().find("none.png cannot be loaded: the file does not exist"), std::string::npos)
        << plat::last_error();
}

TEST_F(DrawingBounds, TheLimitIsASettingThatEveryLoadHoldsTo) {
    write_picture(dir / "square.png", 16, 16, {0, 255, 0});
    write_picture(dir / "wide.png", 17, 4, {0, 255, 0});
    auto write_xpm = [this](const std::string& name, int w, int h) {
        std::string xpm = "/* XPM */\nstatic char * x[] = {\n\"" + std::to_string(w) + " " + std::to_string(h) +
                          " 1 1\",\n\"a c #FF0000\",\n";
        for (int row = 0; row < h; ++row) xpm += "\"" + std::string(static_cast<size_t>(w), 'a') + "\",\n";
        dir.write(name, xpm + "};\n");
    };
    write_xpm("small.xpm", 10, 5);
    write_xpm("wide.xpm", 20, 10);

    plat::set_picture_size_limit(16);
    plat::set_picture_size_limit(0);  // no limit below 1 pixel
    EXPECT_EQ(plat::picture_size_limit(), 16);
    const plat::sprite square = plat::load_sprite(dir / "square.png", true);
    EXPECT_NE(square, 0);
    EXPECT_EQ(plat::sprite_width(square), 16);
    EXPECT_NE(plat::load_sprite(dir / "small.xpm", true), 0) << plat::last_error();
    testing::internal::CaptureStderr();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(plat::load_sprite(dir / "wide.png", true), 0);
        EXPECT_EQ(plat::load_sprite(dir / "wide.png", false), 0);
        EXPECT_EQ(plat::load_sprite(dir / "wide.xpm", true), 0);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    // Named once for each file, however often it is asked for.
    for (const char* name : {"wide.png is 17 x 4 pixels", "wide.xpm is 20 x 10 pixels"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(said.find(name), std::string::npos) << said;
        EXPECT_EQ(said.find(name), said.rfind(name)) << said;
    }
    // A new start has the default again.
    plat::shutdown();
    ASSERT_TRUE(plat::start_headless(8, 8));
    EXPECT_EQ(plat::picture_size_limit(), 8192);
    EXPECT_NE(plat::load_sprite(dir / "wide.xpm", true), 0);
}

int ignore_termination = 0;

// A pass that never ends (a world that spawns without bound) would keep a signal waiting for the
// next pass for ever: once a handler is set, a signal ends the process soon whatever it does.
TEST(DrawingBoundsDeathTest, ASignalEndsAProcessWhosePassDoesNotEnd) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!plat::start_headless(8, 8)) _exit(2);
            plat::set_termination_handler([](int signal) { ignore_termination = signal; });
            plat::begin_pass();
            std::raise(SIGTERM);
            // A pass that goes on and on; before the watchdog it ran out its twenty seconds.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (std::chrono::steady_clock::now() < until) {
            }
            _exit(0);
        },
        testing::ExitedWithCode(128 + SIGTERM), "ending at once");
}

}  // namespace
