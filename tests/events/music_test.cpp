// World and fight music, and the object event sounds, on the headless backend's virtual clock;
// what was played is read from the platform's sound log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/random.h"
#include "engine/engine_state.h"
#include "events/music.h"
#include "player/player.h"
#include "support/engine_fixture.h"
#include "world/object_sound.h"

using namespace velmoor;
using test_support::wav_bytes;

namespace {

// Drives the world music, the fight music and the object sounds, and judges them by whether a
// sound is playing now and by what the sound log has gained since a mark. The fixture writes short
// WAV files, loads them and stores the handles in the shared state g, where the engine's
// procedures find them. Time is moved on with begin_passes at 17 ms a pass, so a test must step
// passes before a sound can run out or a fight can time out. ObjectSound adds a placed object with
// a volume of its own.
class SoundSystem : public test_support::engine_fixture {
protected:
    void SetUp() override {
        engine_fixture::SetUp();
        // This is the 40 in the expected music lines; object sounds are logged with the object's
        // own volume instead.
        g.settings.global_sound_volume = 40;
    }

    // The file lasts ms milliseconds, which the tests count against passes of 17 ms. A failed load
    // is reported without stopping, since a function that returns a value cannot use ASSERT.
    plat::sound load(const std::string& name, int ms = 200) {
        dir.write(name, wav_bytes(ms));
        const plat::sound s = plat::load_sound(dir.file(name), true);
        EXPECT_GT(s, 0) << plat::last_error();
        return s;
    }
    // The handle and its loaded flag are set together, as release_world_song clears them together.
    void with_world_song() {
        g.world.switches.world_song = load("song.wav");
        g.world.switches.world_song_loaded = 1;
    }
    void with_fight_song() { g.player_core.player_sound_on_fight = load("fight.wav"); }

    static bool playing(plat::sound s) { return plat::sound_state(s) == plat::sound_status::playing; }
    bool world_playing() const { return playing(g.world.switches.world_song); }
    bool fight_playing() const { return playing(g.player_core.player_sound_on_fight); }

    // The log entries since the mark, as "action file volume".
    static std::vector<std::string> logged_since(uint64_t mark) {
        const std::vector<plat::sound_log_entry> log = plat::sound_log();
        const uint64_t fresh = plat::sound_log_total() - mark;
        std::vector<std::string> out;
        // Takes the last entries of the log: with 10 held and 3 fresh it starts at 7. The minimum
        // keeps the unsigned start from wrapping below 0 if fewer entries are held than were
        // logged since the mark.
        for (size_t i = log.size() - std::min<size_t>(log.size(), fresh); i < log.size(); ++i) {
            const char* action = log[i].action == plat::sound_action::once   ? "once"
                                 : log[i].action == plat::sound_action::loop ? "loop"
                                                                             : "stop";
            // The folder is cut off the path, so the expected lines do not depend on where the
            // temporary directory is.
            out.push_back(std::string(action) + " " + std::filesystem::path(log[i].file).filename().string() + " " +
                          std::to_string(log[i].volume));
        }
        return out;
    }
    using lines = std::vector<std::string>;
};

TEST_F(SoundSystem, WorldMusicFollowsTheSoundSwitchAndTheFightState) {
    with_world_song();
    struct {
        uint8_t sound_on, in_fight;
        bool playing_before, playing_after;
        lines logged;
    } cases[] = {
        {1, 0, false, true, {"loop song.wav 40"}},
        {1, 0, true, true, {}},  // a playing song is not restarted
        {1, 1, false, false, {}},
        {1, 1, true, false, {"stop song.wav 40"}},
        {0, 0, true, false, {"stop song.wav 40"}},
        {0, 0, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound_on " << int(c.sound_on) << ", in_fight " << int(c.in_fight)
                                        << ", playing " << c.playing_before);
        // Brings the song into the state the case asks for. This comes before the mark, so its own
        // stop and loop entries are not compared.
        plat::stop_sound(g.world.switches.world_song);
        if (c.playing_before) plat::loop_sound(g.world.switches.world_song, 40);
        g.music.sound_on = c.sound_on;
        g.player.in_fight = c.in_fight;
        const uint64_t mark = plat::sound_log_total();
        update_world_music(g.player.in_fight != 0);
        EXPECT_EQ(world_playing(), c.playing_after);
        EXPECT_EQ(logged_since(mark), c.logged);
    }

    // Sound is then on and no fight is running, the state that started the song in the first case,
    // so the empty log comes from the missing song alone.
    release_world_song();
    EXPECT_FALSE(plat::sound_valid(g.world.switches.world_song));
    EXPECT_EQ(g.world.switches.world_song_loaded, 0);
    g.music.sound_on = 1;
    g.player.in_fight = 0;
    const uint64_t mark = plat::sound_log_total();
    update_world_music(g.player.in_fight != 0);  // no song: nothing to start
    EXPECT_EQ(logged_since(mark), lines{});
}

// The player's fight procedures switch the music; the switch off silences only the world song.
TEST_F(SoundSystem, AFightSwapsTheSongsAndTheSoundSwitchLeavesTheFightSongRunning) {
    with_world_song();
    with_fight_song();
    update_world_music(g.player.in_fight != 0);
    ASSERT_TRUE(world_playing());

    uint64_t mark = plat::sound_log_total();
    // The strike itself starts the fight and changes the music, with no call to
    // update_world_music. The log fixes the order: the world song stops before the fight song
    // starts.
    enemy_strikes_player(strike_axe_hit);
    EXPECT_FALSE(world_playing());
    EXPECT_TRUE(fight_playing());
    EXPECT_EQ(logged_since(mark), (lines{"stop song.wav 40", "loop fight.wav 40"}));

    mark = plat::sound_log_total();
    enemy_strikes_player(strike_axe_hit);  // a renewed fight keeps the fight song going
    EXPECT_EQ(logged_since(mark), lines{});

    g.music.sound_on = 0;  // as the sound key does
    update_world_music(g.player.in_fight != 0);
    EXPECT_TRUE(fight_playing());

    // Switching the sound back on in the middle of a fight must not bring the world song in over
    // the fight song.
    g.music.sound_on = 1;
    update_world_music(g.player.in_fight != 0);
    EXPECT_FALSE(world_playing()) << "the fight is still on";

    // 10000 / 17 is 588, and 588 passes make 9996 ms, just short of 10000. The two extra passes
    // bring it to 590 and 10030 ms.
    begin_passes(10000 / 17 + 2);
    mark = plat::sound_log_total();
    update_fight_timers();
    EXPECT_EQ(g.player.in_fight, 0);
    EXPECT_TRUE(world_playing());
    EXPECT_FALSE(fight_playing());
    // The order at the end of a fight is the reverse of the start: the world song is started
    // first, then the fight song is stopped.
    EXPECT_EQ(logged_since(mark), (lines{"loop song.wav 40", "stop fight.wav 40"}));
}

TEST_F(SoundSystem, AWorldWithoutASongStillHasFightMusic) {
    with_fight_song();
    enemy_strikes_player(strike_axe_hit);
    EXPECT_TRUE(fight_playing());
    // Ends the fight directly, so no passes have to be stepped, and there is no world song to go
    // back to.
    end_fight();
    EXPECT_FALSE(fight_playing());
}

class ObjectSound : public SoundSystem {
protected:
    // The direction matters, because a move event is silent for an object with dir_none.
    // play_object_sound is given an event but no object, so it finds its object in the shared
    // state.
    map_object& object() {
        map_object& o = place("thing.def");
        o.d().sound_volume = 70;
        o.d().direction = dir_right;
        return o;
    }
};

TEST_F(ObjectSound, EventsPlayTheirOwnSoundsOnlyForActiveObjects) {
    map_object& o = object();
    o.d().sound_on_remove_path = load("remove.wav");
    o.d().sound_on_create_path = load("create.wav");
    o.d().sound_on_move_path = load("move.wav");
    struct {
        int event;
        lines logged;
    } cases[] = {
        {sound_event_remove, {"once remove.wav 70"}},
        {sound_event_create, {"once create.wav 70"}},
        {sound_event_move, {"once move.wav 70"}},
        {sound_event_none, {}},
    };
    for (uint8_t active : {1, 0}) {
        o.is_active = active;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "event " << c.event << ", active " << int(active));
            // 20 passes are 340 ms, longer than the 200 ms that load uses by default. A move sound
            // still playing from an earlier case would not be started again.
            begin_passes(20);  // everything before has played out
            const uint64_t mark = plat::sound_log_total();
            play_object_sound(c.event);
            EXPECT_EQ(logged_since(mark), active ? c.logged : lines{});
        }
    }
}

TEST_F(ObjectSound, TheMoveSoundIsNotRestartedAndAStandingObjectIsSilent) {
    map_object& o = object();
    o.d().sound_on_move_path = load("move.wav", 100);
    const uint64_t mark = plat::sound_log_total();
    // The sound starts in pass 0 and is still playing at 85 ms in pass 5. At 102 ms, in pass 6, it
    // is over and starts again, and pass 7 finds it playing.
    for (int pass = 0; pass < 8; ++pass) {  // 8 passes of 17 ms: the 100 ms sound plays twice
        play_object_sound(sound_event_move);
        begin_passes(1);
    }
    EXPECT_EQ(logged_since(mark), (lines{"once move.wav 70", "once move.wav 70"}));

    // Another 170 ms let the second move sound end, so the silence checked next comes from the
    // direction and not from a sound still playing.
    begin_passes(10);
    o.d().direction = dir_none;
    const uint64_t still = plat::sound_log_total();
    play_object_sound(sound_event_move);
    EXPECT_EQ(logged_since(still), lines{});
}

TEST_F(ObjectSound, ARotationSoundPlaysBackToBackAndHoldsBackTheRandomSound) {
    map_object& o = object();
    o.d().sound_on_rotate_path = load("rotate.wav", 100);
    o.d().sound_on_random_path = load("random.wav", 1);
    o.d().sound_play_random = 1;
    // A fixed seed makes the random draws the same on each run.
    random_seed(7);
    const uint64_t mark = plat::sound_log_total();
    for (int pass = 0; pass < 60; ++pass) {
        play_object_sound(sound_event_none);
        begin_passes(1);
    }
    // The 100 ms rotation starts again on every sixth pass of 17 ms. While it plays the event
    // ends there, so a random sound can only come right after a rotation start.
    const lines logged = logged_since(mark);
    int rotations = 0, randoms = 0;
    for (size_t i = 0; i < logged.size(); ++i) {
        if (logged[i] == "once rotate.wav 70") {
            ++rotations;
        } else {
            EXPECT_EQ(logged[i], "once random.wav 70");
            // The test on i keeps the look back at the previous entry inside the list when a
            // random sound comes first.
            EXPECT_TRUE(i > 0 && logged[i - 1] == "once rotate.wav 70") << "a random sound during the rotation";
            ++randoms;
        }
    }
    // 60 passes with a start on every sixth, at passes 0, 6 and so on up to 54, make 10 rotations.
    EXPECT_EQ(rotations, 10);
    EXPECT_GT(randoms, 0);
}

TEST_F(ObjectSound, TheRandomSoundPlaysOnAboutHalfTheEventsWithRangeOneAndNeverWithZero) {
    map_object& o = object();
    o.d().sound_on_random_path = load("random.wav", 1);  // over before the next pass
    constexpr int events = 2000;
    for (int range : {0, 1}) {
        SCOPED_TRACE(range);
        o.d().sound_play_random = range;
        random_seed(11);
        const uint64_t mark = plat::sound_log_total();
        for (int k = 0; k < events; ++k) {
            play_object_sound(sound_event_none);
            begin_passes(1);
        }
        // Counts by the running total rather than by the entries held, so thousands of events do
        // not depend on how many the log keeps.
        const uint64_t plays = plat::sound_log_total() - mark;
        if (range == 0) {
            EXPECT_EQ(plays, 0u);
        } else {
            // With 2000 events the bounds are 900 and 1100 around an expected 1000, wide enough
            // for the spread of a fair draw.
            EXPECT_GT(plays, events * 45 / 100);
            EXPECT_LT(plays, events * 55 / 100);
        }
    }
}

}  // namespace
