// The headless backend's log of what it would have played.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "support/engine_fixture.h"

using test_support::wav_bytes;

namespace {

// Drives plays, loops and stops through numbered passes, then reads back the sound log and
// compares it with what was asked for. One test pins down which calls leave an entry and what it
// holds; the other overfills the log to separate the entries kept from the running total. Each
// sound call follows a begin_pass, because entries carry the pass and clock time they were made
// in.
class HeadlessSoundLog : public test_support::engine_fixture {
protected:
    // With 100 ms a pass, an entry's time is its pass number times 100, so pass 3 reads 300.
    HeadlessSoundLog() : engine_fixture({.screen_w = 0, .screen_h = 0, .step_ms = 100}) {}
};

TEST_F(HeadlessSoundLog, LogsPlaysLoopsAndStopsThatSilenceSomething) {
    dir.write("beep.wav", wav_bytes(150));
    const plat::sound s = plat::load_sound(dir.file("beep.wav"), false);
    ASSERT_GT(s, 0);
    plat::stop_sound(s);        // nothing plays: not logged
    plat::begin_pass();         // pass 1, 100 ms
    plat::play_sound(s, 250);   // volume held at 100
    plat::begin_pass();
    plat::loop_sound(s, 30);    // replaces the instance: one entry, no stop
    plat::begin_pass();
    plat::free_sound(s);        // stops the loop
    plat::stop_sound(s);        // no sound any more: not logged

    const std::vector<plat::sound_log_entry> log = plat::sound_log();
    // Must stop the test on a mismatch: the loop below indexes expected, which has three rows, by
    // the log's size.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(plat::sound_log_total(), 3u);
    // The stop row carries volume 30, that of the loop it silenced.
    const struct {
        plat::sound_action action;
        int volume;
        uint64_t pass;
        int64_t ms;
    } expected[] = {{plat::sound_action::once, 100, 1, 100},
                    {plat::sound_action::loop, 30, 2, 200},
                    {plat::sound_action::stop, 30, 3, 300}};
    for (size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].file, dir.file("beep.wav"));
        EXPECT_EQ(log[i].action, expected[i].action);
        EXPECT_EQ(log[i].volume, expected[i].volume);
        EXPECT_EQ(log[i].pass, expected[i].pass);
        EXPECT_EQ(log[i].ms, expected[i].ms);
    }
}

TEST_F(HeadlessSoundLog, KeepsTheNewestEntriesAndCountsThemAll) {
    dir.write("beep.wav", wav_bytes(10));
    const plat::sound s = plat::load_sound(dir.file("beep.wav"), false);
    // One play per pass, 44 over the limit: passes 1 to 44 fall out, leaving 45 as the oldest.
    const size_t plays = plat::sound_log_limit + 44;
    for (size_t k = 0; k < plays; ++k) {
        plat::begin_pass();
        plat::play_sound(s, 50);
    }
    const std::vector<plat::sound_log_entry> log = plat::sound_log();
    ASSERT_EQ(log.size(), plat::sound_log_limit);
    EXPECT_EQ(plat::sound_log_total(), plays);
    EXPECT_EQ(log.front().pass, 45u);
    EXPECT_EQ(log.back().pass, plays);

    restart({.screen_w = 0, .screen_h = 0});  // a new run starts an empty log
    EXPECT_TRUE(plat::sound_log().empty());
    EXPECT_EQ(plat::sound_log_total(), 0u);
}

}  // namespace
