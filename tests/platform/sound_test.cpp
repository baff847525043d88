// Tests of sound loading and playing; no test needs a sound device (SDL's dummy driver serves).
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform_test_util.h"

using plat_test::scratch_dir;
using plat_test::wav_bytes;
using plat_test::write_file;

namespace {

class PlatformSound : public ::testing::Test {
protected:
    scratch_dir dir;
    void SetUp() override {
        plat::init_options options;
        options.backend = plat::backend_kind::headless;
        options.headless_step_ms = 100;
        ASSERT_TRUE(plat::init(options));
        write_file(dir.file("beep.wav"), wav_bytes(250));
    }
    void TearDown() override { plat::shutdown(); }
};

TEST_F(PlatformSound, LoadsWavAndRejectsWhatIsNoSound) {
    const plat::sound s = plat::load_sound(dir.file("beep.wav"), false);
    EXPECT_GT(s, 0);
    EXPECT_TRUE(plat::sound_valid(s));
    const plat::sound music = plat::load_sound(dir.dir() + "beep.wav", true);
    EXPECT_GT(music, 0);
    EXPECT_NE(music, s);

    write_file(dir.file("junk.ogg"), "OggS but nothing after it");
    write_file(dir.file("text.wav"), "hello");
    for (const char* name : {"missing.wav", "junk.ogg", "text.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(plat::load_sound(dir.file(name), false), 0);
        EXPECT_NE(plat::last_error().find(name), std::string::npos);
    }
    plat::free_sound(s);
    EXPECT_FALSE(plat::sound_valid(s));
    EXPECT_EQ(plat::load_sound(dir.file("beep.wav"), false), s);  // the handle is reused
}

TEST_F(PlatformSound, HeadlessPlaysOnTheVirtualClock) {
    const plat::sound s = plat::load_sound(dir.file("beep.wav"), false);
    ASSERT_GT(s, 0);
    plat::begin_pass();  // t = 100
    EXPECT_EQ(plat::sound_state(s), plat::sound_status::stopped);
    plat::play_sound(s, 80);
    EXPECT_EQ(plat::sound_state(s), plat::sound_status::playing);
    plat::begin_pass();  // t = 200
    plat::play_sound(s, 80);  // overlaps itself: now plays until 450
    plat::begin_pass();  // t = 300
    plat::begin_pass();  // t = 400
    EXPECT_EQ(plat::sound_state(s), plat::sound_status::playing);
    plat::begin_pass();  // t = 500
    EXPECT_EQ(plat::sound_state(s), plat::sound_status::stopped);

    plat::loop_sound(s, 50);
    for (int i = 0; i < 10; ++i) plat::begin_pass();
    EXPECT_EQ(plat::sound_state(s), plat::sound_status::playing);
    plat::set_sound_volume(s, 20);
    plat::stop_sound(s);
    EXPECT_EQ(plat::sound_state(s), plat::sound_status::stopped);
}

TEST_F(PlatformSound, InvalidHandlesAreHarmless) {
    for (plat::sound s : {0, -3, 42}) {
        EXPECT_FALSE(plat::sound_valid(s));
        plat::play_sound(s, 100);
        plat::loop_sound(s, 100);
        plat::set_sound_volume(s, 10);
        plat::stop_sound(s);
        plat::free_sound(s);
        EXPECT_EQ(plat::sound_state(s), plat::sound_status::stopped);
    }
}

}  // namespace
