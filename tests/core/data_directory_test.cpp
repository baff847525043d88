// The per-user data directory, its key file, the scrambling of saved values (exact for every whole
// number and every value play gives, and saves of the old single-precision scrambling still
// readable) and the lock that keeps a second game off the folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/configuration.h"
#include "core/data_directory.h"
#include "core/numbers.h"
#include "core/save_set.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

using namespace velmoor;
using test_support::read_file;

namespace {

// Exercises the per-user folder from first creation to repair. Applying ENGINE_SNAP_SHOT joins the
// name to home_dir and prepares the marker and KEY there; read_key_file then puts the key into
// g.run.scramble_key, which the scrambling functions depend on. The order matters, because the key
// file is found through the applied setting. The fixture keeps the profile inside the temporary
// directory, and start() imitates a later run: engine state is renewed and the folders are set
// again, while the files on disk remain.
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
    // The key is held as a float, so the parsed text is narrowed the same way to allow an exact
    // comparison.
    EXPECT_EQ(g.run.scramble_key, static_cast<float>(parse_float(key_text)));

    start();
    apply_engine_setting("ENGINE_SNAP_SHOT", "velmoor/");
    read_key_file();
    // Unchanged text shows that the second run read the existing key instead of making another.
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
        // The tolerance grows with the value: about 1 for 99999, but only 0.00000225 for 0.125.
        // The fixed 1e-6 keeps it from vanishing near zero.
        EXPECT_NEAR(back, parse_float(text), std::abs(parse_float(text)) * 1e-5 + 1e-6) << text;
    }
}

TEST_F(DataDirectory, AZeroOrMissingKeyIsReplacedByANewOne) {
    apply_engine_setting("ENGINE_SNAP_SHOT", "velmoor/");
    std::string data = dir.dir() + "profile/velmoor/";
    for (const char* broken : {"0", "", "garbage", "-4"}) {
        // Restarting before the broken text is written drops the good key of the previous round,
        // which could otherwise satisfy the checks below.
        start();
        dir.write("profile/velmoor/KEY", broken);
        apply_engine_setting("ENGINE_SNAP_SHOT", "velmoor/");
        read_key_file();
        EXPECT_TRUE(scrambling_available()) << broken;
        EXPECT_GT(parse_float(read_file(data + "KEY")), 0.0) << broken;
        // "0" is the scrambled form of zero, so another value must not produce it.
        EXPECT_NE(scramble_value("12"), "0");
    }
    start();
    // The marker stays behind, so a folder that was already set up must still get a new key.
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
    // Without a key the result is a plain 0, not an infinity or NaN.
    EXPECT_EQ(unscramble_value(123.0f), 0.0f);
}

TEST_F(DataDirectory, NameWithoutSeparatorPrefixesTheFiles) {
    // With no closing slash the name creates no folder of its own, so the test makes the parent.
    std::filesystem::create_directories(dir.path() / "profile");
    apply_engine_setting("ENGINE_SNAP_SHOT", "velmoor");
    EXPECT_EQ(g.settings.engine_snap_shot, dir.dir() + "profile/velmoor");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "profile/velmoorvaliddirectory.pj17"));
    // read_key_file is not called here: applying the setting already writes KEY.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "profile/velmoorKEY"));
}

namespace {

// Bit for bit, so that 99 and 99.0000076 differ.
bool same_float(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The line a save of the old single-precision scrambling held for a value: the product rounded to
// a float twice, written with ten decimals.
std::string old_scrambled(float value) {
    volatile float product = value * g.run.scramble_key;
    product = product * scramble_constant;
    return format_number(product);
}

// Keys as make_scramble_key gives them: the smallest, the largest and some between.
const float keys[] = {key_offset, 1.5f + 1 / scramble_constant, 3.25f, 137.06f, 9999.25f,
                      static_cast<float>(key_random_maximum) / scramble_constant + key_offset};

// Values play gives besides whole numbers: halves and quarters of damage, experience times the
// multiplier's steps, shield and hit point fractions.
std::vector<float> game_values() {
    std::vector<float> values;
    for (int i = 0; i <= 400; ++i) values.push_back(static_cast<float>(i) * 0.25f);
    for (int i = 1; i <= 200; ++i) values.push_back(static_cast<float>(i) * 1.1f);
    for (int i = 1; i <= 200; ++i) values.push_back(static_cast<float>(i) / 3.0f);
    for (float v : {0.01f, 12.6000003f, 99.0000076f, 11.999999f, 1234567.8f, 16777216.0f, 1e9f, -17.5f})
        values.push_back(v);
    return values;
}

}  // namespace

// 699 of the whole numbers up to 2000 came back changed from the single-precision scrambling
// (xp 99 as 99.0000076, hp_max 12 as 11.999999); now every one comes back exactly, for every key.
TEST(Scrambling, EveryWholeNumberAndEveryValueOfPlayComesBackExactly) {
    reset_engine_state();
    for (const float key : keys) {
        SCOPED_TRACE(key);
        g.run.scramble_key = key;
        int wrong = 0;
        for (int64_t n = -2000; n <= 100000; ++n) {
            const std::optional<double> back = unscramble_text(scramble_number(static_cast<double>(n)));
            wrong += !back || *back != static_cast<double>(n);
        }
        EXPECT_EQ(wrong, 0);
        // Gold is a whole number far beyond what a float holds.
        for (const int64_t gold : {int64_t(16777217), int64_t(123456789012), int64_t(999999999999999)}) {
            const std::optional<double> back = unscramble_text(scramble_number(static_cast<double>(gold)));
            ASSERT_TRUE(back);
            EXPECT_EQ(static_cast<int64_t>(*back), gold);
        }
        for (const float v : game_values()) {
            const std::optional<double> back = unscramble_text(scramble_number(v));
            ASSERT_TRUE(back) << v;
            EXPECT_TRUE(same_float(static_cast<float>(*back), v)) << v << " came back as " << *back;
        }
    }
    // The text stays a plain decimal number, short enough for any reader of the old format.
    g.run.scramble_key = keys[5];
    for (const float v : {0.0f, 1e-30f, 3e38f, -7.25f}) {
        const std::string text = scramble_number(v);
        EXPECT_EQ(text.find_first_not_of("-0123456789."), std::string::npos) << text;
        EXPECT_LT(text.size(), 127u) << text;
    }
    EXPECT_EQ(scramble_value("0"), "0");
}

// A save of the single-precision scrambling reads back as the simplest value that gives its line:
// every whole number and the short decimals play gives come back exactly.
TEST(Scrambling, SavesOfTheSinglePrecisionScramblingComeBackAsTheyWereSaved) {
    reset_engine_state();
    for (const float key : keys) {
        SCOPED_TRACE(key);
        g.run.scramble_key = key;
        int wrong = 0;
        for (int n = 0; n <= 2000; ++n) {
            const std::optional<double> back = unscramble_text(old_scrambled(static_cast<float>(n)));
            wrong += !back || *back != n;
        }
        EXPECT_EQ(wrong, 0);
        for (const float v : {7.5f, 33.25f, 0.5f, 12.75f, 150.0f, 123457.0f}) {
            const std::optional<double> back = unscramble_text(old_scrambled(v));
            ASSERT_TRUE(back) << v;
            EXPECT_TRUE(same_float(static_cast<float>(*back), v)) << v << " came back as " << *back;
        }
    }
}

// A line that is no number takes the new-game value: the reader gives nothing for it.
TEST(Scrambling, ALineThatIsNoNumberGivesNoValue) {
    reset_engine_state();
    g.run.scramble_key = 3.25f;
    for (const char* line : {"", "   ", "garbage", "12abc", "1.2.3", "--5", "+Infinity", "NaN", "1e5", ".", "-",
                             "\x01\x02", "0x10"})
        EXPECT_FALSE(unscramble_text(line)) << line;
    for (const char* line : {"0", " 23.75 ", "-4", "+8", ".5", "5."}) EXPECT_TRUE(unscramble_text(line)) << line;
    g.run.scramble_key = 0;
    EXPECT_FALSE(unscramble_text(scramble_number(5)));
}

// One game per save folder: the lock holds against another process (a game started on the same
// folder), never against this one, and a crashed holder leaves it free.
TEST_F(DataDirectory, TheDataDirectoryIsLockedAgainstASecondGame) {
    apply_engine_setting("ENGINE_SNAP_SHOT", "velmoor/");
    const std::string data = dir.dir() + "profile/velmoor/";
    ASSERT_TRUE(lock_data_directory());
    EXPECT_EQ(g.run.save_set.lock_held, 1);
    EXPECT_TRUE(lock_data_directory());  // asked again: still ours
    EXPECT_TRUE(std::filesystem::exists(data + lock_file_name));

    // Another process, with a descriptor of its own: refused while this one holds the lock, free
    // once it lets go.
    auto other_process_locks = [&data] {
        const pid_t pid = fork();
        if (pid == 0) {
            const int fd = ::open((data + lock_file_name).c_str(), O_RDWR);
            _exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_FALSE(other_process_locks());
    plat::unlock_file();
    EXPECT_TRUE(other_process_locks());

    // The other process holding it and dying on a signal: the kernel drops its lock.
    const pid_t holder = fork();
    if (holder == 0) {
        const int fd = ::open((data + lock_file_name).c_str(), O_RDWR);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) _exit(1);
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(holder, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(lock_data_directory());

    // No folder: nothing to guard, and no refusal.
    g.settings.engine_snap_shot = dir.dir() + "missing/";
    EXPECT_TRUE(lock_data_directory());
    EXPECT_EQ(g.run.save_set.lock_held, 0);
}
