// Tests of sound loading and playing; no test needs a sound device (SDL's dummy driver serves).
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "support/engine_fixture.h"

using test_support::wav_bytes;

namespace {

// Steps of 100 ms, so that the sound lengths below read as round numbers of passes.
class PlatformSound : public test_support::engine_fixture {
protected:
    PlatformSound() : engine_fixture({.screen_w = 0, .screen_h = 0, .step_ms = 100}) {}
    void SetUp() override {
        engine_fixture::SetUp();
        dir.write("beep.wav", wav_bytes(250));
    }
};

TEST_F(PlatformSound, LoadsWavAndRejectsWhatIsNoSound) {
    const plat::sound s = plat::load_sound(dir.file("beep.wav"), false);
    EXPECT_GT(s, 0);
    EXPECT_TRUE(plat::sound_valid(s));
    const plat::sound music = plat::load_sound(dir.dir() + "beep.wav", true);
    EXPECT_GT(music, 0);
    EXPECT_NE(music, s);

    dir.write("junk.ogg", "OggS but nothing after it");
    dir.write("text.wav", "hello");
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

// An Ogg Vorbis stream of the given samples at 44.1 kHz, as far as its headers go: the identification
// packet, then the last page's sample count, then a page of another stream with more.
std::string ogg_headers(uint64_t samples) {
    auto put = [](std::string& out, uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto page = [&](uint64_t granule, uint32_t serial, const std::string& packet) {
        std::string out = "OggS";
        out += '\0';
        out += '\0';
        put(out, granule, 8);
        put(out, serial, 4);
        put(out, 0, 8);  // sequence and checksum
        out += '\x01';
        out += static_cast<char>(packet.size());
        return out + packet;
    };
    std::string id = "\x01vorbis";
    put(id, 0, 4);      // version
    id += '\x02';       // channels
    put(id, 44100, 4);  // rate
    id += std::string(14, '\0');
    return page(0, 7, id) + page(samples, 7, "x") + page(~uint64_t{0}, 7, "y") + page(samples * 4, 9, "z");
}

TEST_F(PlatformSound, HeadlessLengthsComeFromTheFileHeaders) {
    dir.write("half.ogg", ogg_headers(22050));
    const plat::sound s = plat::load_sound(dir.file("half.ogg"), false);
    ASSERT_GT(s, 0) << plat::last_error();
    plat::play_sound(s, 100);
    for (int t = 100; t <= 400; t += 100) {
        plat::begin_pass();
        EXPECT_EQ(plat::sound_state(s), plat::sound_status::playing) << t;
    }
    plat::begin_pass();  // 500 ms: half a second of samples has played
    EXPECT_EQ(plat::sound_state(s), plat::sound_status::stopped);
}

// The exit release leaves the audio device open; a process that goes on anyway (as the suites
// do) must find sound working after the next init, and each release stays safe to repeat.
TEST_F(PlatformSound, SoundWorksAgainAfterTheExitRelease) {
    const plat::sound s = plat::load_sound(dir.file("beep.wav"), false);
    ASSERT_GT(s, 0);
    plat::loop_sound(s, 80);
    plat::shutdown_for_exit();
    plat::shutdown_for_exit();
    EXPECT_FALSE(plat::sound_valid(s));
    for (bool full_shutdown_between : {false, true}) {
        SCOPED_TRACE(full_shutdown_between);
        if (full_shutdown_between) plat::shutdown();
        restart({.screen_w = 0, .screen_h = 0, .step_ms = 100});
        const plat::sound again = plat::load_sound(dir.file("beep.wav"), false);
        ASSERT_GT(again, 0) << plat::last_error();
        plat::play_sound(again, 80);
        plat::begin_pass();
        plat::begin_pass();  // 200 ms of the 250 ms sound: its length was decoded
        EXPECT_EQ(plat::sound_state(again), plat::sound_status::playing);
        plat::begin_pass();
        EXPECT_EQ(plat::sound_state(again), plat::sound_status::stopped);
        plat::shutdown_for_exit();
    }
    plat::shutdown();
    plat::shutdown();
}

// Handles of one file share its decoded samples, which outlive the handle freed first and stay
// decoded after the last one for the next load; a file changed on disk is decoded again.
TEST_F(PlatformSound, HandlesOfOneFileShareTheirSamples) {
    // Whole 100 ms passes from the start of a play until the sound has stopped.
    auto passes_playing = [](plat::sound s) {
        plat::play_sound(s, 80);
        int passes = 0;
        while (plat::sound_state(s) == plat::sound_status::playing && passes < 20) {
            plat::begin_pass();
            ++passes;
        }
        return passes;
    };
    const plat::sound first = plat::load_sound(dir.file("beep.wav"), false);
    const plat::sound second = plat::load_sound(dir.file("beep.wav"), true);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    plat::play_sound(first, 80);
    plat::free_sound(first);
    EXPECT_EQ(passes_playing(second), 3);  // 250 ms
    plat::free_sound(second);
    const plat::sound again = plat::load_sound(dir.file("beep.wav"), false);
    ASSERT_GT(again, 0);
    EXPECT_EQ(passes_playing(again), 3);
    plat::free_sound(again);

    dir.write("beep.wav", wav_bytes(550));
    const plat::sound changed = plat::load_sound(dir.file("beep.wav"), false);
    ASSERT_GT(changed, 0);
    EXPECT_EQ(passes_playing(changed), 6);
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
