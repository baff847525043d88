// A machine without an audio device: the sdl backend starts, sounds load and play silently, and
// stderr gets one line about it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/platform.h"
#include "support/engine_fixture.h"

namespace {

// Runs the sdl backend under an audio driver name that does not exist, then loads, plays, loops
// and stops a sound while stderr is captured. The fixture starts no backend itself, so SetUp can
// set the SDL variables before the test calls plat::init. TearDown puts the audio variable back
// for later tests.
class MissingAudioDevice : public test_support::engine_fixture {
protected:
    MissingAudioDevice() : engine_fixture({.backend = false}) {}
    void SetUp() override {
        engine_fixture::SetUp();
        if (const char* driver = std::getenv("SDL_AUDIODRIVER")) audio_driver = driver;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
    }
    void TearDown() override {
        // The base teardown runs first, while the SDL variables still hold the values the test ran
        // under.
        engine_fixture::TearDown();
        unsetenv("SDL_VIDEODRIVER");
        if (audio_driver.empty()) unsetenv("SDL_AUDIODRIVER");
        else setenv("SDL_AUDIODRIVER", audio_driver.c_str(), 1);
    }
    std::string audio_driver;  // as the suite found it
};

TEST_F(MissingAudioDevice, TheGameStaysSilentAndPlayableWithOneLineOnStderr) {
    plat::init_options options;
    options.backend = plat::backend_kind::sdl;
    options.windowed = true;
    testing::internal::CaptureStderr();
    // The result is only stored here and asserted once the capture has ended, since a failing
    // ASSERT returns at once and would leave stderr captured.
    const bool started = plat::init(options);
    dir.write("beep.wav", test_support::wav_bytes(100));
    const plat::sound s = plat::load_sound(dir.file("beep.wav"), false);
    // Repeated plays show that the message is not printed once per sound.
    for (int k = 0; k < 5; ++k) plat::play_sound(s, 80);
    plat::loop_sound(s, 80);
    plat::stop_sound(s);
    const std::string err = testing::internal::GetCapturedStderr();

    ASSERT_TRUE(started) << plat::last_error();
    EXPECT_GT(s, 0) << "sound files still load";
    std::istringstream lines(err);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) ++count;
    EXPECT_EQ(count, 1) << err;
    EXPECT_NE(err.find("no audio device"), std::string::npos) << err;
    EXPECT_TRUE(plat::sound_log().empty()) << "only the headless backend logs";
}

}  // namespace
