// The player core file reader: line layout, every value kind, picture paths and loading, sounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "core/player_core_file.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

using namespace velmoor;

namespace {

// Pictures and sounds load on the backend; no screen is needed for that.
class PlayerCoreFile : public test_support::engine_fixture {
protected:
    PlayerCoreFile() : engine_fixture({.screen_w = 0, .screen_h = 0}) {}
    // base_dir is what the folder given by PLAYER_CORE is joined to, and soundpath is where sound
    // names are looked up. Both point into the temporary directory, so that the files a test
    // writes are the ones the reader finds.
    void SetUp() override {
        engine_fixture::SetUp();
        g.run.base_dir = dir.dir();
        g.settings.soundpath = dir.dir() + "sfx/";
    }
    // Reads a player core file with exactly these bytes.
    void read(const std::string& bytes) {
        // Writes over the file of the call before, so a loop of cases can call this again and
        // again. The reader's result is dropped here; tests look at g.player_core instead, and the
        // missing file test calls the reader itself.
        dir.write("data/ini/player.ini", bytes);
        read_player_core_file(dir / "data/ini/player.ini");
    }
    // The size matters where a test compares it: a picture kept at its own size must be told from
    // one stretched to the width and height of a bar.
    void picture(const std::string& name, int w = 4, int h = 2) {
        test_support::write_picture(dir / name, w, h, {200, 10, 10});
    }
};

// Every key of the file, as the data checker will see them.
const char* const all_keys[] = {
    "PLAYER_CORE", "PLAYER_SOUND_ON_DEATH", "PLAYER_SOUND_ON_LEVEL_UP", "PLAYER_SOUND_ON_FOUND_ALL_GEMS",
    "PLAYER_SOUND_ON_FIGHT", "PLAYER_SOUND_ON_SHIELD_CHARGE", "PLAYER_SOUND_ON_WIN",
    "PLAYER_INVENTORY_PICK_UP_SOUND", "PLAYER_HEALTH_BAR_SYMBOL", "PLAYER_HEALTH_BAR", "PLAYER_HEALTH_BAR_WIDTH",
    "PLAYER_HEALTH_BAR_HEIGHT", "PLAYER_HEALTH_BAR_POSITION_X", "PLAYER_HEALTH_BAR_POSITION_Y",
    "PLAYER_HEALTH_BAR_SHOW", "PLAYER_HEALTH_BAR_TRANSPARENCY", "PLAYER_HEALTH_BAR_BACK_TRANSPARENCY",
    "PLAYER_HEALTH_BAR_BACK", "PLAYER_HEALTH_BAR_BACK_OFFSET_X", "PLAYER_HEALTH_BAR_BACK_OFFSET_Y",
    "PLAYER_HEALTH_BAR_BACK_HEIGHT", "PLAYER_XP_BAR", "PLAYER_XP_BAR_BACK", "PLAYER_XP_BAR_WIDTH",
    "PLAYER_XP_BAR_HEIGHT", "PLAYER_XP_BAR_POSITION_X", "PLAYER_XP_BAR_POSITION_Y", "PLAYER_XP_BAR_SHOW",
    "PLAYER_XP_BAR_TRANSPARENCY", "PLAYER_XP_BAR_BACK_TRANSPARENCY", "PLAYER_XP_BAR_BACK_OFFSET_X",
    "PLAYER_XP_BAR_BACK_OFFSET_Y", "PLAYER_XP_BAR_BACK_HEIGHT", "PLAYER_XP_BAR_BACK_WIDTH", "PLAYER_START_XP",
    "PLAYER_QUEST_BAR_WIDTH", "PLAYER_QUEST_BAR_HEIGHT", "PLAYER_QUEST_BAR_BACK", "PLAYER_QUEST_BAR",
    "PLAYER_QUEST_BAR_POSITION_X", "PLAYER_QUEST_BAR_POSITION_Y", "PLAYER_QUEST_BAR_BACK_TRANSPARENCY",
    "PLAYER_QUEST_BAR_TRANSPARENCY", "PLAYER_INFO_FONT", "PLAYER_INFO_FONT_SIZE", "PLAYER_SHIELD",
    "PLAYER_SHIELD_SOUND", "PLAYER_SHIELD_SHOW_TIMER", "PLAYER_SHIELD_BAR", "PLAYER_SHIELD_BAR_TRANSPARENCY",
    "PLAYER_DEFENCE_TIMER", "PLAYER_SHIELD_BAR_WIDTH", "PLAYER_SHIELD_BAR_HEIGHT", "XP_MULTIPLICATOR_START_VALUE",
    "XP_MULTIPLICATOR_VALUE_ADD", "XP_MULTIPLICATOR_VALUE_REDUCE", "XP_MULTIPLICATOR_TIMER",
    "XP_MULTIPLICATOR_MOVE_Y", "XP_MULTIPLICATOR_MOVE_MAX", "XP_MULTIPLICATOR_FONT", "XP_MULTIPLICATOR_FONT_SIZE",
    "PLAYER_AXE_HIT_ENEMY_SOUND", "PLAYER_HIT_BY_ENEMY_SOUND", "PLAYER_INVENTORY_MAX", "PLAYER_INVENTORY_X",
    "PLAYER_INVENTORY_Y", "PLAYER_INVENTORY_BANNER_GFX", "PLAYER_INVENTORY_SHOW", "PLAYER_INVENTORY_BANNER_X",
    "PLAYER_INVENTORY_BANNER_Y", "PLAYER_INVENTORY_BANNER_TRANSPARENCY", "PLAYER_INVENTORY_ITEM_Y_OFFSET",
    "PLAYER_INVENTORY_ITEM_X_OFFSET", "PLAYER_GOLD_TEXT_OFFSET_Y", "PLAYER_GOLD_TEXT_OFFSET_X",
    "PLAYER_INVENTORY_TEXT_OFFSET_Y", "PLAYER_INVENTORY_TEXT_OFFSET_X", "PLAYER_INVENTORY_RASTER_X",
    "PLAYER_INVENTORY_RASTER_Y", "PLAYER_INVENTORY_MAX_OBJECTS_PER_LINE", "PLAYER_INVENTORY_BANNER_TOPPER",
    "PLAYER_INVENTORY_BANNER_TOPPER_TRANSPARENCY",
};

}  // namespace

// The lookup neither trims nor folds case. Trimming belongs to the reader: " PLAYER_CORE" is
// refused here, while a key line with spaces around it is accepted in NumberKindsAndLineLayout.
TEST(PlayerCoreKeys, EveryKeyIsKnownExactlyAsWritten) {
    for (const char* key : all_keys) EXPECT_TRUE(is_player_core_key(key)) << key;
    // Near misses, since a lookup that took prefixes or longer names would pass the loop above.
    // PLAYER_COR is one letter short, PLAYER_CORE_X has a tail, and XP_MULTIPLICATOR is the common
    // start of several keys without being one.
    for (const char* not_key : {"", "player_core", " PLAYER_CORE", "PLAYER_CORE ", "PLAYER_COR", "PLAYER_CORE_X",
                                "PLAYER_SFX_INI", "XP_MULTIPLICATOR"})
        EXPECT_FALSE(is_player_core_key(not_key)) << "[" << not_key << "]";
}

// A case is a whole file and one field to look at after reading it, so a row can show both how a
// value converts and which line was taken as key or value.
TEST_F(PlayerCoreFile, NumberKindsAndLineLayout) {
    struct case_t {
        const char* file;
        // Returns double so that integer, byte and floating point fields fit one table. A double
        // holds any 32-bit integer exactly, so 2147483647 is compared without loss.
        std::function<double()> get;
        double expected;
    };
    // The getters read g when they are called, after the case's file has been read, not when the
    // table is built.
    auto health_intensity = [] { return g.player_core.player_health_bar_transparency; };
    auto shield_width = [] { return g.player_core.player_shield_bar_width; };
    auto shield_height = [] { return g.player_core.player_shield_bar_height; };
    // Intensities are 255 minus the value: 55 gives 200, 300 gives -45 and is raised to 0, -10
    // gives 265. For -2147483648 the result would be 2147483903, beyond a 32-bit int, and
    // 2147483647 is expected. Bytes wrap by 256: 300 becomes 44 and 200 becomes -56. "$0C" is read
    // as hexadecimal 12 and "%101" as binary 5, while "3,5" stops at the comma and gives 3.
    const std::vector<case_t> cases = {
        // Intensities are inverted and clamped at 0 from below only.
        {"PLAYER_HEALTH_BAR_TRANSPARENCY\n0\n", health_intensity, 255},
        {"PLAYER_HEALTH_BAR_TRANSPARENCY\n55\n", health_intensity, 200},
        {"PLAYER_HEALTH_BAR_TRANSPARENCY\n300\n", health_intensity, 0},
        {"PLAYER_HEALTH_BAR_TRANSPARENCY\n-10\n", health_intensity, 265},
        {"PLAYER_HEALTH_BAR_TRANSPARENCY\n-2147483648\n", health_intensity, 2147483647},
        {"PLAYER_XP_BAR_BACK_TRANSPARENCY\n100\n", [] { return g.player_core.player_xp_bar_back_transparency; }, 155},
        {"PLAYER_QUEST_BAR_TRANSPARENCY\n5\n", [] { return g.player_core.player_quest_bar_transparency; }, 250},
        // The shield bar and the inventory pictures take their value as written.
        {"PLAYER_SHIELD_BAR_TRANSPARENCY\n55\n", [] { return g.player_core.player_shield_bar_transparency; }, 55},
        {"PLAYER_INVENTORY_BANNER_TRANSPARENCY\n55\n",
         [] { return g.player_core.player_inventory_banner_transparency; }, 55},
        {"PLAYER_INVENTORY_SHOW\n2\n", [] { return g.player_core.player_inventory_show; }, 1},
        {"PLAYER_INVENTORY_SHOW\n-1\n", [] { return g.player_core.player_inventory_show; }, 1},
        {"PLAYER_INVENTORY_SHOW\n0\n", [] { return g.player_core.player_inventory_show; }, 0},
        {"PLAYER_INVENTORY_SHOW\nyes\n", [] { return g.player_core.player_inventory_show; }, 0},
        // Bytes keep the low 8 bits, signed.
        {"PLAYER_INVENTORY_MAX\n300\n", [] { return g.player_core.player_inventory_max; }, 44},
        {"PLAYER_INVENTORY_MAX\n200\n", [] { return g.player_core.player_inventory_max; }, -56},
        {"PLAYER_INVENTORY_MAX\n$0C\n", [] { return g.player_core.player_inventory_max; }, 12},
        {"PLAYER_HEALTH_BAR_WIDTH\n  300.5\n", [] { return g.player_core.player_health_bar_width; }, 300.5},
        {"PLAYER_HEALTH_BAR_WIDTH\n3,5\n", [] { return g.player_core.player_health_bar_width; }, 3},
        {"PLAYER_DEFENCE_TIMER\n%101\n", [] { return g.player_core.player_defence_timer; }, 5},
        {"PLAYER_START_XP\n250\n", [] { return g.player_core.player_start_xp; }, 250},
        {"XP_MULTIPLICATOR_START_VALUE\n3\n", [] { return g.player_core.xp_multiplicator_start_value; }, 3},
        {"XP_MULTIPLICATOR_TIMER\n1500\n", [] { return g.player_core.xp_multiplicator_timer; }, 1500},
        {"XP_MULTIPLICATOR_MOVE_MAX\n40\n", [] { return g.player_core.xp_multiplicator_move_max; }, 40},
        // Keys: spaces trimmed, tabs and letter case matter.
        {"  PLAYER_SHIELD_BAR_WIDTH  \n40\n", shield_width, 40},
        {"\tPLAYER_SHIELD_BAR_WIDTH\n40\n", shield_width, 0},
        {"player_shield_bar_width\n40\n", shield_width, 0},
        {"PLAYER_SHIELD_BAR_WIDTH\r\n40\r\n", shield_width, 40},
        // Notes and blank lines between entries are skipped; between key and value they are the value.
        {"; shield\n\nPLAYER_SHIELD_BAR_WIDTH\n40\n\n", shield_width, 40},
        {"PLAYER_SHIELD_BAR_WIDTH\n; shield\n40\n", shield_width, 0},
        {"PLAYER_SHIELD_BAR_WIDTH\n\n40\n", shield_width, 0},
        // A key line taken as a value is not applied as a key.
        {"PLAYER_SHIELD_BAR_WIDTH\nPLAYER_SHIELD_BAR_HEIGHT\n8\n", shield_height, 0},
        {"PLAYER_SHIELD_BAR_WIDTH\n40\nPLAYER_SHIELD_BAR_WIDTH\n50\n", shield_width, 50},
        {"PLAYER_SHIELD_BAR_WIDTH\n40\nPLAYER_SHIELD_BAR_WIDTH", shield_width, 0},
        // A byte-order mark hides the first key; its value line is then skipped as an unknown line.
        {"\xEF\xBB\xBFPLAYER_SHIELD_BAR_WIDTH\n40\nPLAYER_SHIELD_BAR_HEIGHT\n8\n", shield_width, 0},
        {"\xEF\xBB\xBFPLAYER_SHIELD_BAR_WIDTH\n40\nPLAYER_SHIELD_BAR_HEIGHT\n8\n", shield_height, 8},
    };
    for (const case_t& c : cases) {
        // PrintToString writes the line breaks as escapes, so a failing file shows on one line.
        // The std::string keeps the pointer's address out of the message.
        SCOPED_TRACE(testing::PrintToString(std::string(c.file)));
        // Ignored keys are expected to leave 0. Without the reset, the 40 read for the key with
        // spaces around it would still be in the shield width when the next case, the key after a
        // tab, expects 0.
        reset_engine_state();
        g.run.base_dir = dir.dir();
        read(c.file);
        // Allows for rounding in the last places only. The fractional value in the table, 300.5,
        // is exact in binary, so it survives in a float as well as in a double.
        EXPECT_DOUBLE_EQ(c.get(), c.expected);
    }
}

// The folder, the font names and the bar pictures lose the spaces around them, but the health bar
// symbol keeps its own: " sym.png  " is joined to the folder with all three spaces. In the last
// case a second PLAYER_CORE changes the folder for the quest bar after it and leaves the XP bar's
// path as it was.
TEST_F(PlayerCoreFile, TextFolderAndPicturePaths) {
    struct case_t {
        const char* file;
        std::function<std::string()> get;
        std::string expected;  // "@" stands for base_dir
    };
    const std::vector<case_t> cases = {
        {"PLAYER_INFO_FONT\n  DejaVu Sans  \n", [] { return g.player_core.player_info_font; }, "DejaVu Sans"},
        {"XP_MULTIPLICATOR_FONT\nDejaVu Sans Mono\n", [] { return g.player_core.xp_multiplicator_font; },
         "DejaVu Sans Mono"},
        {"PLAYER_CORE\n  data/gfx/hud/  \n", [] { return g.player_core.player_core; }, "@data/gfx/hud/"},
        {"PLAYER_CORE\nhud/\nPLAYER_HEALTH_BAR\n  bar.png  \n", [] { return g.player_core.player_health_bar; },
         "@hud/bar.png"},
        {"PLAYER_CORE\nhud/\nPLAYER_HEALTH_BAR_SYMBOL\n sym.png  \n",
         [] { return g.player_core.player_health_bar_symbol; }, "@hud/ sym.png  "},
        // Joined when read: a picture before the folder stays relative to the working directory.
        {"PLAYER_HEALTH_BAR\nbar.png\nPLAYER_CORE\nhud/\n", [] { return g.player_core.player_health_bar; },
         "bar.png"},
        {"PLAYER_CORE\nhud/\nPLAYER_XP_BAR\nxp.png\nPLAYER_CORE\nother/\nPLAYER_QUEST_BAR\nq.png\n",
         [] { return g.player_core.player_xp_bar + "|" + g.player_core.player_quest_bar; },
         "@hud/xp.png|@other/q.png"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.file)));
        // A folder left over from the case before would be joined to the picture that comes ahead
        // of its own PLAYER_CORE line, and that case expects the bare "bar.png".
        reset_engine_state();
        g.run.base_dir = dir.dir();
        read(c.file);
        std::string expected = c.expected;
        // One mark is replaced in each turn, as a case can hold two: "@hud/xp.png|@other/q.png"
        // gets the directory in both places.
        for (size_t at; (at = expected.find('@')) != std::string::npos;) expected.replace(at, 1, dir.dir());
        EXPECT_EQ(c.get(), expected);
    }
}

// Start-up gives the player ten hit points when the file is missing.
TEST_F(PlayerCoreFile, MissingFileIsReportedAndChangesNothing) {
    // Set to 1 beforehand because a bar picture that cannot be loaded switches this flag to 0. If
    // the reader went on to the pictures after failing to open the file, the flag would show it.
    g.player_core.player_health_bar_show = 1;
    EXPECT_FALSE(read_player_core_file(dir / "no/such/player.ini"));
    EXPECT_EQ(g.player_core.player_health_bar_show, 1);  // no picture was even tried
    EXPECT_EQ(g.player_core.health_bar_sprite, 0);
}

// Shared by the two tests below. PLAYER_CORE stands first because picture names are joined to the
// folder known at their line. The backs have no width of their own here, and the quest bar's back
// has no height either, so their sizes must come from the bars.
const char* const full_hud =
    "PLAYER_CORE\nhud/\n"
    "PLAYER_HEALTH_BAR_SHOW\n1\nPLAYER_XP_BAR_SHOW\n1\n"
    "PLAYER_HEALTH_BAR\nbar.png   \nPLAYER_HEALTH_BAR_BACK\nback.png\n"
    "PLAYER_HEALTH_BAR_WIDTH\n300.4\nPLAYER_HEALTH_BAR_HEIGHT\n17.6\nPLAYER_HEALTH_BAR_BACK_HEIGHT\n24\n"
    "PLAYER_XP_BAR\nxp.png\nPLAYER_XP_BAR_BACK\nxpback.png\n"
    "PLAYER_XP_BAR_WIDTH\n200\nPLAYER_XP_BAR_HEIGHT\n10\nPLAYER_XP_BAR_BACK_HEIGHT\n14\n"
    "PLAYER_QUEST_BAR\nquest.png\nPLAYER_QUEST_BAR_BACK\nquestback.png\n"
    "PLAYER_QUEST_BAR_WIDTH\n120\nPLAYER_QUEST_BAR_HEIGHT\n12\n"
    "PLAYER_SHIELD\nshield.png\nPLAYER_SHIELD_BAR\nshieldbar.png\nPLAYER_SHIELD_BAR_WIDTH\n90\n"
    "PLAYER_HEALTH_BAR_SYMBOL\nsymbol.png\n"
    "PLAYER_INVENTORY_BANNER_GFX\nbanner.png\nPLAYER_INVENTORY_BANNER_TOPPER\ntopper.png\n";

TEST_F(PlayerCoreFile, PicturesLoadAndBarsStartAtFullSize) {
    // No bar asks for 5 by 3, so a sprite that still has this size after loading was not resized.
    for (const char* name : {"bar", "back", "xp", "xpback", "quest", "questback", "shield", "shieldbar", "symbol",
                             "banner", "topper"})
        picture(std::string("hud/") + name + ".png", 5, 3);
    read(full_hud);
    const player_core_t& p = g.player_core;
    struct size_case {
        const char* name;
        plat::sprite sprite;
        int w, h;
    };
    // Sizes are rounded, not cut: 300.4 becomes 300 and 17.6 becomes 18. The health and XP backs
    // take the width of their bar with their own back height, 300 by 24 and 200 by 14, while the
    // quest back takes both from its bar. The shield bar stays 5 by 3 although the file gives it a
    // width of 90.
    const size_case sizes[] = {
        {"health bar (trailing spaces trimmed)", p.health_bar_sprite, 300, 18},
        {"health bar back", p.health_bar_back_sprite, 300, 24},
        {"xp bar", p.xp_bar_sprite, 200, 10},
        {"xp bar back", p.xp_bar_back_sprite, 200, 14},
        {"quest bar", p.quest_bar_sprite, 120, 12},
        {"quest bar back", p.quest_bar_back_sprite, 120, 12},
        {"shield bar (sized later)", p.shield_bar_sprite, 5, 3},
        {"shield", p.shield_sprite, 5, 3},
        {"symbol", p.health_bar_symbol_sprite, 5, 3},
        {"banner", p.inventory_banner_sprite, 5, 3},
        {"topper", p.inventory_banner_topper_sprite, 5, 3},
    };
    for (const size_case& c : sizes) {
        SCOPED_TRACE(c.name);
        // An invalid handle has no size worth comparing, so this ends the whole test and the rows
        // after it are not looked at.
        ASSERT_TRUE(plat::sprite_valid(c.sprite));
        EXPECT_EQ(plat::sprite_width(c.sprite), c.w);
        EXPECT_EQ(plat::sprite_height(c.sprite), c.h);
    }
    // The two show flags keep the 1 from the file because both pictures of each pair loaded. The
    // two loaded flags are no keys of the file; loading the pictures sets them.
    EXPECT_EQ(p.player_health_bar_show, 1);
    EXPECT_EQ(p.player_xp_bar_show, 1);
    EXPECT_EQ(p.inventory_banner_loaded, 1);
    EXPECT_EQ(p.inventory_banner_topper_loaded, 1);
}

// A bar's show flag survives only if both the bar and its back load, even though full_hud asks for
// 1. The banner and its topper have a flag each and do not affect one another, and a missing quest
// bar changes none of the four.
TEST_F(PlayerCoreFile, MissingPicturesSwitchTheirFlagsOff) {
    struct case_t {
        // Name of the one picture left out, without folder and extension. The empty string matches
        // no name, so the first case has all eight.
        const char* missing;
        int health_show, xp_show, banner, topper;
    };
    const case_t cases[] = {
        {"", 1, 1, 1, 1},
        {"back", 0, 1, 1, 1},  // the bar alone is not drawn without its back
        {"bar", 0, 1, 1, 1},
        {"xp", 1, 0, 1, 1},    // the XP flag has no effect on drawing
        {"xpback", 1, 0, 1, 1},
        {"quest", 1, 1, 1, 1},
        {"banner", 1, 1, 0, 1},
        {"topper", 1, 1, 1, 0},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.missing);
        reset_engine_state();
        g.run.base_dir = dir.dir();
        // Pictures of the case before would otherwise still be found: "back" is written in the
        // first case and must be gone in the second.
        std::filesystem::remove_all(dir.path() / "hud");
        // full_hud also names the shield, its bar and the symbol, which are not written in any
        // case here. The first row still expects four ones, so their absence does not reach these
        // flags.
        for (const char* name : {"bar", "back", "xp", "xpback", "quest", "questback", "banner", "topper"})
            if (std::string(name) != c.missing) picture(std::string("hud/") + name + ".png");
        read(full_hud);
        EXPECT_EQ(g.player_core.player_health_bar_show, c.health_show);
        EXPECT_EQ(g.player_core.player_xp_bar_show, c.xp_show);
        EXPECT_EQ(g.player_core.inventory_banner_loaded, c.banner);
        EXPECT_EQ(g.player_core.inventory_banner_topper_loaded, c.topper);
    }
}

TEST_F(PlayerCoreFile, SymbolKeepsItsSpacesInTheFileName) {
    picture("hud/symbol.png");
    // Both keys get the same name with two spaces after it. The shield's name is trimmed and finds
    // the file, which proves that the picture is there; the symbol looks for a name that ends in
    // spaces and finds nothing.
    read("PLAYER_CORE\nhud/\nPLAYER_HEALTH_BAR_SYMBOL\nsymbol.png  \nPLAYER_SHIELD\nsymbol.png  \n");
    EXPECT_EQ(g.player_core.health_bar_symbol_sprite, 0);
    EXPECT_TRUE(plat::sprite_valid(g.player_core.shield_sprite));
}

TEST_F(PlayerCoreFile, PictureBeforeTheFolderIsFoundInTheWorkingDirectory) {
    // The working directory belongs to the whole process. It is put back right after the read and
    // before the ASSERT, which leaves the test on failure and would otherwise keep later tests in
    // a temporary folder.
    const std::filesystem::path previous = std::filesystem::current_path();
    // Written under work and not under hud, so the bar can only be found through the working
    // directory.
    picture("work/bar.png", 6, 2);
    std::filesystem::current_path(dir.path() / "work");
    read("PLAYER_HEALTH_BAR\nbar.png\nPLAYER_CORE\nhud/\nPLAYER_HEALTH_BAR_WIDTH\n30\nPLAYER_HEALTH_BAR_HEIGHT\n4\n");
    std::filesystem::current_path(previous);
    ASSERT_TRUE(plat::sprite_valid(g.player_core.health_bar_sprite));
    // The picture is 6 wide and its name comes before the width line, so 30 shows that the size is
    // applied after the later lines have been read.
    EXPECT_EQ(plat::sprite_width(g.player_core.health_bar_sprite), 30);
}

TEST_F(PlayerCoreFile, SoundsOpenFromTheSoundFolder) {
    dir.write("sfx/hit.wav", test_support::wav_bytes(50));
    // The spaces around the first name are trimmed, and two keys may name the same file. The
    // shield names a file that does not exist.
    read("PLAYER_HIT_BY_ENEMY_SOUND\n  hit.wav  \nPLAYER_SHIELD_SOUND\nnone.wav\nPLAYER_SOUND_ON_WIN\nhit.wav\n");
    EXPECT_TRUE(plat::sound_valid(g.player_core.player_hit_by_enemy_sound));
    EXPECT_TRUE(plat::sound_valid(g.player_core.player_sound_on_win));
    // Zero stands for no sound in both cases: a file that could not be opened here, and a key that
    // the file never gave in the next line.
    EXPECT_EQ(g.player_core.player_shield_sound, 0);
    EXPECT_EQ(g.player_core.player_sound_on_death, 0);
}

// The bundled demo file: every entry pairs up, so the layout values land where they belong.
TEST_F(PlayerCoreFile, DemoFileLaysOutTheHud) {
    // Replaces the temporary directory from SetUp, so the paths in the file lead into the source
    // tree. The slash is needed because the file's path is appended as plain text.
    g.run.base_dir = std::string(VELMOOR_SOURCE_DIR) + "/";
    // Called directly, as the read helper would write its own file into the temporary directory
    // instead of using the bundled one.
    read_player_core_file(g.run.base_dir + "data/ini/player.ini");
    const player_core_t& p = g.player_core;
    EXPECT_EQ(p.player_core, g.run.base_dir + "data/gfx/hud/");
    EXPECT_EQ(p.player_health_bar, g.run.base_dir + "data/gfx/hud/health_bar.png");
    EXPECT_EQ(p.player_inventory_banner_topper, g.run.base_dir + "data/gfx/hud/inventory_topper.png");
    // Keys and values alternate by line, so one missing or extra line in an entry can make a key
    // be taken as a value. Fields from several parts of the file are compared to notice such a
    // slip.
    EXPECT_EQ(p.player_health_bar_position_x, 80);
    EXPECT_EQ(p.player_health_bar_position_y, 50);
    EXPECT_EQ(p.player_health_bar_width, 300);
    EXPECT_EQ(p.player_health_bar_height, 40);  // the bar and the clear band above it for the HP text
    // This intensity is inverted when read, so 255 means fully opaque and comes from a 0 in the
    // file.
    EXPECT_EQ(p.player_health_bar_transparency, 255);
    EXPECT_EQ(p.player_info_font, "DejaVu Sans");
    EXPECT_EQ(p.xp_multiplicator_font, "DejaVu Sans Mono");
    EXPECT_EQ(p.player_inventory_banner_topper_transparency, 255);  // the last entry
}
