// Tests of sound loading and playing; no test needs a sound device (SDL's dummy driver serves).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/platform.h"
#include "platform_test_util.h"

using plat_test::scratch_dir;
using plat_test::write_file;

namespace {

void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A mono 16-bit PCM WAV of a quiet tone lasting ms milliseconds.
std::string wav_bytes(int ms, uint32_t rate = 22050) {
    const uint32_t samples = rate * static_cast<uint32_t>(ms) / 1000;
    std::string data;
    for (uint32_t i = 0; i < samples; ++i)
        put16(data, static_cast<uint16_t>(static_cast<int16_t>(1000 * std::sin(i * 0.05))));
    std::string wav = "RIFF";
    put32(wav, 36 + static_cast<uint32_t>(data.size()));
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);         // PCM
    put16(wav, 1);         // mono
    put32(wav, rate);
    put32(wav, rate * 2);  // bytes per second
    put16(wav, 2);         // block align
    put16(wav, 16);        // bits per sample
    wav += "data";
    put32(wav, static_cast<uint32_t>(data.size()));
    return wav + data;
}

class Sound : public ::testing::Test {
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

TEST_F(Sound, LoadsWavAndRejectsWhatIsNoSound) {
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

TEST_F(Sound, HeadlessPlaysOnTheVirtualClock) {
    const plat::sound s = plat::load_sound(dir.file("beep.wav"), false);
    ASSERT_GT(s, 0);
    plat::begin_pass();  // t = 0
    EXPECT_EQ(plat::sound_state(s), plat::sound_status::stopped);
    plat::play_sound(s, 80);
    EXPECT_EQ(plat::sound_state(s), plat::sound_status::playing);
    plat::begin_pass();  // t = 100
    plat::play_sound(s, 80);  // overlaps itself: now plays until 350
    plat::begin_pass();  // t = 200
    plat::begin_pass();  // t = 300
    EXPECT_EQ(plat::sound_state(s), plat::sound_status::playing);
    plat::begin_pass();  // t = 400
    EXPECT_EQ(plat::sound_state(s), plat::sound_status::stopped);

    plat::loop_sound(s, 50);
    for (int i = 0; i < 10; ++i) plat::begin_pass();
    EXPECT_EQ(plat::sound_state(s), plat::sound_status::playing);
    plat::set_sound_volume(s, 20);
    plat::stop_sound(s);
    EXPECT_EQ(plat::sound_state(s), plat::sound_status::stopped);
}

TEST_F(Sound, InvalidHandlesAreHarmless) {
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
