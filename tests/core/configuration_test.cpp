// The engine configuration reader: pairing of lines, every value kind and the order effects.
#include <gtest/gtest.h>

#include <functional>

#include "core/configuration.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

using namespace velmoor;

namespace {

// Reading the configuration touches no device.
class Configuration : public test_support::engine_fixture {
protected:
    Configuration() : engine_fixture({.backend = false}) {}
    void SetUp() override {
        engine_fixture::SetUp();
        // Both folders lie in the test's temporary directory. base_dir is the prefix the path
        // tests expect in front of SOUNDPATH, WORLD_SOURCE and PLAYER_SFX_INI values.
        g.run.base_dir = dir.dir();
        g.run.home_dir = dir.dir() + "home/";
    }
    // Reads a configuration file with exactly these bytes.
    void read(const std::string& bytes) {
        // The bytes reach the file unchanged, so a case can decide on line ends, a byte-order mark
        // or a missing last line end.
        dir.write("data/ini/ini.ini", bytes);
        read_engine_configuration(dir / "data/ini/ini.ini");
    }
};

}  // namespace

// The named file is never created, so these are the values that other cases fall back to when a
// key is unknown or its pairing is shifted.
TEST_F(Configuration, MissingFileKeepsEveryDefault) {
    read_engine_configuration(dir / "nothing.ini");
    EXPECT_EQ(g.settings.vsync, 1);
    EXPECT_EQ(g.settings.ticks, 16);
    EXPECT_EQ(g.run.engine_internal_screen_w, 1);
    EXPECT_EQ(g.settings.language, language_english);
    EXPECT_FLOAT_EQ(g.settings.shadow_system_start, 0.1f);
}

TEST_F(Configuration, ValueRulesOfTheKeys) {
    // The getter is a function because the setting must be fetched after the row's file is read,
    // not when the table is built. int64_t lets settings of different widths share one table.
    struct case_t { std::string file; std::function<int64_t()> get; int64_t expected; };
    // Some expected values are derived. TICKS stores 1000 / value in whole numbers: 60 gives 16,
    // 1500 gives 0, while zero and negative input give 16. PLAYER_SAVE_PAUSE is multiplied by
    // 1000, so 30 gives 30000, but 45, -1 and the overflowing number give 10000. $ marks
    // hexadecimal ($500 is 1280) and % binary (%1010 is 10). The byte-order mark row packs two
    // settings into one number: VSYNC stays 1 and TICKS becomes 1000 / 100, so 1 * 100 + 10 = 110;
    // had VSYNC been recognised, the result would be 10.
    std::vector<case_t> cases = {
        {"VSYNC\n2\n", [] { return g.settings.vsync; }, 1},
        {"VSYNC\n0\n", [] { return g.settings.vsync; }, 0},
        {"VSYNC\nabc\n", [] { return g.settings.vsync; }, 0},
        {"VSYNC\n256\n", [] { return g.settings.vsync; }, 0},  // low 8 bits only
        {"vsync\n0\n", [] { return g.settings.vsync; }, 1},    // keys are case sensitive
        {"  VSYNC  \n0\n", [] { return g.settings.vsync; }, 0},
        {"\tVSYNC\t\n0\n", [] { return g.settings.vsync; }, 1},
        {"TICKS\n60\n", [] { return g.settings.ticks; }, 16},
        {"TICKS\n0\n", [] { return g.settings.ticks; }, 16},
        {"TICKS\n-5\n", [] { return g.settings.ticks; }, 16},
        {"TICKS\n1000\n", [] { return g.settings.ticks; }, 1},
        {"TICKS\n1500\n", [] { return g.settings.ticks; }, 0},
        {"PLAYER_SAVE_PAUSE\n45\n", [] { return g.settings.player_save_pause; }, 10000},
        {"PLAYER_SAVE_PAUSE\n30\n", [] { return g.settings.player_save_pause; }, 30000},
        {"PLAYER_SAVE_PAUSE\n0\n", [] { return g.settings.player_save_pause; }, 0},
        {"PLAYER_SAVE_PAUSE\n-1\n", [] { return g.settings.player_save_pause; }, 10000},
        {"PLAYER_SAVE_PAUSE\n99999999999999999999999\n", [] { return g.settings.player_save_pause; }, 10000},
        {"SHOW_ENEMY_HP\n0\n", [] { return g.settings.show_enemy_hp; }, 0},
        {"SHOW_ENEMY_HP\n5\n", [] { return g.settings.show_enemy_hp; }, 1},
        {"LANGUAGE\nde\n", [] { return g.settings.language; }, language_english},
        {"LANGUAGE\nDE\n", [] { return g.settings.language; }, language_german},
        {"OSVERSION\nWIN10\n", [] { return g.settings.osversion; }, 110},
        {"OSVERSION\nWIN_ANY\n", [] { return g.settings.osversion; }, 13},
        {"OSVERSION\nWIN8\nOSVERSION\nXP\n", [] { return g.settings.osversion; }, 90},
        {"SHOW_VERSION_INFO\n7\n", [] { return g.settings.show_version_info; }, 1},
        {"SHOW_VERSION_INFO\n-3\n", [] { return g.settings.show_version_info; }, -3},
        {"CONTROLLER_ONLY_MODE\n4\n", [] { return g.settings.controller_only_mode; }, 4},
        {"QUALITY\nBEST\n", [] { return g.settings.quality; }, 1},
        {"QUALITY\nbest\n", [] { return g.settings.quality; }, 0},
        {"FULLSCREEN\nNO\n", [] { return g.settings.fullscreen; }, 0},
        {"FULLSCREEN\nMAYBE\n", [] { return g.settings.fullscreen; }, 1},
        {"SHOW_DEBUG\nYES\n", [] { return g.run.show_debug; }, 1},
        {"SHOW_DONATION_REQUEST\n0\n", [] { return g.settings.show_donation_request; }, 0},
        {"SHOW_DONATION_REQUEST\n2\n", [] { return g.settings.show_donation_request; }, 1},
        {"OBJECT_LIMIT\n25\n", [] { return g.settings.object_limit_base; }, 25},
        {"ENGINE_INTERNAL_SCREEN_W\n$500\n", [] { return g.run.engine_internal_screen_w; }, 1280},
        {"ENGINE_INTERNAL_SCREEN_H\n%1010\n", [] { return static_cast<int64_t>(g.settings.engine_internal_screen_h_f); }, 10},
        // A blank line shifts the pairing: "" becomes a key, VSYNC its value, 0 the next key.
        {"\nVSYNC\n0\n", [] { return g.settings.vsync; }, 1},
        // A byte-order mark stays in front of the first key, which is then unknown.
        {"\xEF\xBB\xBFVSYNC\n0\nTICKS\n100\n", [] { return g.settings.vsync * 100 + g.settings.ticks; }, 110},
        // The file ends right after a key: applied with an empty value.
        {"VSYNC", [] { return g.settings.vsync; }, 0},
        {"VSYNC\r\n0\r\nTICKS\r100", [] { return g.settings.ticks; }, 10},
        // The last occurrence decides.
        {"VSYNC\n0\nVSYNC\n1\n", [] { return g.settings.vsync; }, 1},
        // Virtual buffer below 1 clears the switch read so far, a later line sets it again.
        {"USE_VIRTUAL_BUFFER\n1\nVIRTUAL_BUFFER_MAX_OBJECTS\n0\n", [] { return g.settings.use_virtual_buffer; }, 0},
        {"VIRTUAL_BUFFER_MAX_OBJECTS\n0\nUSE_VIRTUAL_BUFFER\n1\n", [] { return g.settings.use_virtual_buffer; }, 1},
    };
    for (const case_t& c : cases) {
        // Called by hand because googletest runs SetUp once per test, not per row. Without it a
        // row would inherit the previous one's settings: VSYNC 256 leaves 0, and the lower-case
        // vsync row after it expects the default 1.
        SetUp();
        read(c.file);
        // PrintToString escapes line ends and other control bytes, so a failure message identifies
        // the row.
        EXPECT_EQ(c.get(), c.expected) << testing::PrintToString(c.file);
    }
}

TEST_F(Configuration, PathsJoinTheirPrefixes) {
    read("SOUNDPATH\nsnd/\nWORLD_SOURCE\nworlds/\nGRAPHIC_PATH\ngfx/\nPLAYER_SFX_INI\nini/player.ini\n"
         "ENTRYPOINT\ntown.worldmap\n");
    EXPECT_EQ(g.settings.soundpath, dir.dir() + "snd/");
    EXPECT_EQ(g.settings.world_source, dir.dir() + "worlds/");
    // GRAPHIC_PATH and ENTRYPOINT are kept as written, while the other three values get base_dir
    // in front.
    EXPECT_EQ(g.settings.graphic_path, "gfx/");
    EXPECT_EQ(g.settings.player_sfx_ini, dir.dir() + "ini/player.ini");
    EXPECT_EQ(g.settings.entrypoint, "town.worldmap");
    // ENTRYPOINT fills two places: the setting and the world to load next.
    EXPECT_EQ(g.run.next_world, "town.worldmap");
}

TEST_F(Configuration, SoundKeysUseTheSoundPathReadSoFar) {
    dir.write("snd/pop.wav", "not really a sound");
    // The sound key stands before SOUNDPATH, so the folder is not known yet when the name is
    // resolved and snd/pop.wav is not the file looked for. Swapping the two lines would change
    // what this case tests.
    read("TEXT_WINDOW_POP_UP_SND\npop.wav\nSOUNDPATH\nsnd/\n");
    EXPECT_EQ(g.settings.text_window_pop_up_snd, 0);  // looked for in the working directory
    // Here the order is right but the file does not exist, which must leave the handle at 0.
    read("SOUNDPATH\nnone/\nGAME_PAUSE_SONG\nmissing.ogg\n");
    EXPECT_EQ(g.settings.game_pause_song_sound, 0);
}

TEST_F(Configuration, EffectsFileTestsEveryLineAsAKey) {
    // The note and the blank line are each passed over alone, so they do not shift the pairing as
    // a blank line does in the main file. The same holds for the step key with its trailing space:
    // neither it nor the 9 is taken as a key, and SHADOW_SYSTEM_MAXIMUM is still found.
    dir.write("fx.ini", "notes may stand here\n\nSHADOW_SYSTEM_START\n2.5\nSHADOW_SYSTEM_STEP \n9\n"
                        "SHADOW_SYSTEM_MAXIMUM\n7\n");
    read("GLOBAL_ENGINE_EFFECTS\n" + (dir / "fx.ini") + "\n");
    EXPECT_FLOAT_EQ(g.settings.shadow_system_start, 2.5f);
    EXPECT_FLOAT_EQ(g.settings.shadow_system_step, 0.0f);  // the key with a trailing space is unknown
    EXPECT_FLOAT_EQ(g.settings.shadow_system_maximum, 7.0f);
}

TEST_F(Configuration, BrokenFilesNeverCrash) {
    std::string binary;
    // 37 is odd and so shares no factor with 256: the low byte runs through all 256 values before
    // it repeats. The 4096 bytes hold each value 16 times, including zero bytes and both line end
    // characters.
    for (int k = 0; k < 4096; ++k) binary.push_back(static_cast<char>((k * 37) & 0xFF));
    read(binary);
    // The long first line is an unknown key that still consumes a value line. VSYNC therefore
    // becomes its value, 0 the next key and the nines the value of that key.
    read(std::string(100000, 'X') + "\nVSYNC\n0\n" + std::string(100000, '9'));
    // 5000 digits exceed every built-in integer type, so this drives the TICKS conversion into
    // overflow.
    read("TICKS\n" + std::string(5000, '9') + "\n");
    read("");
    // Getting this far is the main result; the exact number is left open, but it must not be
    // negative.
    EXPECT_GE(g.settings.ticks, 0);
}
