// The per-user data directory, its key file and the scrambling of saved values.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/configuration.h"
#include "core/data_directory.h"
#include "core/numbers.h"
#include "engine/engine_state.h"
#include "support/engine_fixture.h"

using namespace velmoor;
using test_support::read_file;

namespace {

class DataDirectory : public test_support::engine_fixture {
protected:
    DataDirectory() : engine_fixture({.backend = false}) {}
    void SetUp() override {
        engine_fixture::SetUp();
        profile();
    }
    // A fresh start of the engine with the same profile folder.
    void start() {
        restart(options());
        profile();
    }
    void profile() {
        g.run.base_dir = dir.dir();
        g.run.home_dir = dir.dir() + "profile/";
    }
};

}  // namespace

TEST_F(DataDirectory, FirstRunCreatesMarkerAndKeySecondRunReusesThem) {
    apply_engine_setting("ENGINE_SNAP_SHOT", "velmoor/");
    read_key_file();
    std::string data = dir.dir() + "profile/velmoor/";
    EXPECT_EQ(g.settings.engine_snap_shot, data);
    EXPECT_TRUE(std::filesystem::is_regular_file(data + "validdirectory.pj17"));
    EXPECT_EQ(read_file(data + "validdirectory.pj17"), "");
    std::string key_text = read_file(data + "KEY");
    ASSERT_FALSE(key_text.empty());
    EXPECT_EQ(key_text.find_first_of("\r\n"), std::string::npos);  // one line without an end
    EXPECT_GT(parse_float(key_text), 0.0);
    EXPECT_EQ(g.run.scramble_key, static_cast<float>(parse_float(key_text)));

    start();
    apply_engine_setting("ENGINE_SNAP_SHOT", "velmoor/");
    read_key_file();
    EXPECT_EQ(read_file(data + "KEY"), key_text);
    EXPECT_EQ(g.run.scramble_key, static_cast<float>(parse_float(key_text)));
}

// A fresh account may lack ~/.local as well as ~/.local/share: every missing parent is made.
TEST_F(DataDirectory, ProfileFolderIsMadeWithItsMissingParents) {
    g.run.home_dir = dir.dir() + "home/.local/share/";
    apply_engine_setting("ENGINE_SNAP_SHOT", "velmoor/");
    read_key_file();
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.dir() + "home/.local/share/velmoor/validdirectory.pj17"));
    EXPECT_GT(g.run.scramble_key, 0.0f);
}

TEST_F(DataDirectory, ScramblingRoundTripsUpToFloatPrecision) {
    apply_engine_setting("ENGINE_SNAP_SHOT", "velmoor/");
    read_key_file();
    EXPECT_EQ(scramble_value("0"), "0");
    for (const char* text : {"1", "250", "-17.5", "99999", "0.125", "3"}) {
        float back = unscramble_value(static_cast<float>(parse_float(scramble_value(text))));
        EXPECT_NEAR(back, parse_float(text), std::abs(parse_float(text)) * 1e-5 + 1e-6) << text;
    }
}

TEST_F(DataDirectory, AZeroOrMissingKeyIsReplacedByANewOne) {
    apply_engine_setting("ENGINE_SNAP_SHOT", "velmoor/");
    std::string data = dir.dir() + "profile/velmoor/";
    for (const char* broken : {"0", "", "garbage", "-4"}) {
        start();
        dir.write("profile/velmoor/KEY", broken);
        apply_engine_setting("ENGINE_SNAP_SHOT", "velmoor/");
        read_key_file();
        EXPECT_TRUE(scrambling_available()) << broken;
        EXPECT_GT(parse_float(read_file(data + "KEY")), 0.0) << broken;
        EXPECT_NE(scramble_value("12"), "0");
    }
    start();
    std::filesystem::remove(data + "KEY");
    apply_engine_setting("ENGINE_SNAP_SHOT", "velmoor/");
    read_key_file();
    EXPECT_TRUE(scrambling_available());
}

TEST_F(DataDirectory, WithoutAnyKeyNothingDividesByZero) {
    // The data directory cannot be created: its parent is a file.
    dir.write("profile", "a file, not a folder");
    apply_engine_setting("ENGINE_SNAP_SHOT", "velmoor/");
    read_key_file();
    EXPECT_FALSE(scrambling_available());
    EXPECT_EQ(unscramble_value(123.0f), 0.0f);
}

TEST_F(DataDirectory, NameWithoutSeparatorPrefixesTheFiles) {
    std::filesystem::create_directories(dir.path() / "profile");
    apply_engine_setting("ENGINE_SNAP_SHOT", "velmoor");
    EXPECT_EQ(g.settings.engine_snap_shot, dir.dir() + "profile/velmoor");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "profile/velmoorvaliddirectory.pj17"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "profile/velmoorKEY"));
}
