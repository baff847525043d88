// Tests of what the platform does for a desktop: the user's XDG folders, full screen, close
// requests, the window icon and pad mapping files, headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>

#include "platform/platform.h"
#include "support/engine_fixture.h"

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class environment {
public:
    // Runs as well when a failed ASSERT leaves the test early, so a changed HOME does not reach
    // the tests that follow.
    ~environment() {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    // A null value unsets the variable, which differs from setting it to an empty string; the
    // folder tests need both.
    void set(const std::string& name, const char* value) {
        // Only the first change of a name is recorded. A table that sets XDG_CONFIG_HOME five
        // times still restores the value from before the test, not its own fourth one.
        if (saved_.find(name) == saved_.end()) {
            // The old value is copied into a string at once, because a later setenv or unsetenv
            // may invalidate the pointer getenv gave.
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name.c_str(), value, 1);
        else unsetenv(name.c_str());
    }

private:
    // An entry without a value stands for a variable that was not set and is unset again at the
    // end.
    std::map<std::string, std::optional<std::string>> saved_;
};

// The fixture is built with its backend option off. Tests that need a screen call start() with
// their own script or window mode; the folder tests run without one.
class Desktop : public test_support::engine_fixture {
protected:
    Desktop() : engine_fixture({.backend = false}) {}
    // A script is first written to a file, since the platform takes its path. False means that
    // either the platform or the screen failed to start; the screen is not tried after a failed
    // init.
    bool start(const std::string& script = "", bool windowed = false) {
        plat::init_options options;
        options.backend = plat::backend_kind::headless;
        options.windowed = windowed;
        if (!script.empty()) {
            dir.write("input.txt", script);
            options.input_script = dir.file("input.txt");
        }
        return plat::init(options) && plat::open_screen(32, 24, 0, 0, false, "t");
    }
    // Window events waiting now, oldest first.
    std::vector<plat::window_event> events() {
        // Reading takes the events out of the queue, so a bare call to events() also serves to
        // discard what is waiting.
        std::vector<plat::window_event> out;
        for (plat::window_event e; (e = plat::take_window_event()) != plat::window_event::none;) out.push_back(e);
        return out;
    }
};

TEST_F(Desktop, UserFoldersFollowTheXdgVariablesAndTheirFallbacks) {
    environment env;
    const std::string home = dir / "home";
    env.set("HOME", home.c_str());
    struct folder_case {
        const char* variable;
        const char* value;  // null: unset
        std::string (*folder)();
        std::string expected;
    };
    // The rows run in order in one environment. The last pictures row still finds XDG_CONFIG_HOME
    // at "relative/cfg", which counts as unset, so the config folder is the one under the test's
    // home, where this test puts no user-dirs.dirs.
    const folder_case cases[] = {
        {"XDG_CONFIG_HOME", "/etc/xdg-test", plat::config_directory, "/etc/xdg-test/"},
        {"XDG_CONFIG_HOME", "/etc/xdg-test/", plat::config_directory, "/etc/xdg-test/"},
        {"XDG_CONFIG_HOME", nullptr, plat::config_directory, home + "/.config/"},
        {"XDG_CONFIG_HOME", "", plat::config_directory, home + "/.config/"},
        {"XDG_CONFIG_HOME", "relative/cfg", plat::config_directory, home + "/.config/"},  // relative counts as unset
        {"XDG_STATE_HOME", "/var/state-test", plat::state_directory, "/var/state-test/"},
        {"XDG_STATE_HOME", nullptr, plat::state_directory, home + "/.local/state/"},
        {"XDG_PICTURES_DIR", "/srv/shots", plat::pictures_directory, "/srv/shots/"},
        {"XDG_PICTURES_DIR", nullptr, plat::pictures_directory, home + "/Pictures/"},
    };
    for (const folder_case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + (c.value ? c.value : "(unset)"));
        env.set(c.variable, c.value);
        EXPECT_EQ(c.folder(), c.expected);
    }
    // With neither variable to build on, the result is the current folder, still with its trailing
    // slash.
    env.set("HOME", nullptr);
    env.set("XDG_STATE_HOME", nullptr);
    EXPECT_EQ(plat::state_directory(), "./");
}

TEST_F(Desktop, PicturesFolderComesFromUserDirsWhenTheVariableIsUnset) {
    environment env;
    const std::string home = dir / "home";
    env.set("HOME", home.c_str());
    env.set("XDG_PICTURES_DIR", nullptr);
    // Points the config folder into the test's own directory, where each case below writes its
    // user-dirs.dirs.
    env.set("XDG_CONFIG_HOME", (dir / "cfg").c_str());
    struct user_dirs_case {
        const char* line;
        std::string expected;
    };
    // A leading $HOME is replaced by the home folder, so "$HOME/Bilder" gives home + "/Bilder/".
    // The last row shares the beginning "XDG_PICTURES" with the wanted key and guards against
    // matching a mere prefix.
    const user_dirs_case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"", home + "/Bilder/"},
        {"XDG_PICTURES_DIR=\"/data/fotos\"", "/data/fotos/"},
        {"XDG_PICTURES_DIR=\"$HOME/\"", home + "/Pictures/"},  // the home folder itself: none of its own
        {"XDG_PICTURES_DIR=\"Bilder\"", home + "/Pictures/"},  // not absolute: ignored
        {"XDG_PICTURESQUE_DIR=\"$HOME/x\"", home + "/Pictures/"},
    };
    for (const user_dirs_case& c : cases) {
        SCOPED_TRACE(c.line);
        // The file is rewritten for each case, so an answer remembered from an earlier call would
        // fail. The comment and the music entry in front must be skipped to reach the tested line.
        dir.write("cfg/user-dirs.dirs", std::string("# written by xdg-user-dirs-update\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n") +
                                            c.line + "\n");
        EXPECT_EQ(plat::pictures_directory(), c.expected);
    }
}

TEST_F(Desktop, FoldersTimeStampsAndTheProgramsOwnFolder) {
    const std::string deep = dir / "a/b/c";
    EXPECT_TRUE(plat::create_directories(deep));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(plat::create_directories(deep));  // already there
    dir.write("file", "x");
    // "file" is a regular file, so no folder can be made beneath it and the call must report that.
    EXPECT_FALSE(plat::create_directories(dir / "file/below"));
    EXPECT_TRUE(std::regex_match(plat::local_time_stamp(), std::regex(R"(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d)")));
    const std::string exe = plat::executable_directory();
    // Stops here on an empty path, because back() on an empty string is undefined.
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.back(), '/');
    // Ties the check to the name of the test program: renaming that binary means changing this
    // line.
    EXPECT_TRUE(std::filesystem::exists(exe + "velmoor_tests"));
}

TEST_F(Desktop, FullScreenSwitchesAndTellsTheEngineAsAWindowEvent) {
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "full screen");
        ASSERT_TRUE(start("", windowed)) << plat::last_error();
        // Drops whatever opening the screen queued, so that the comparison below sees only the
        // event of the switch.
        events();
        EXPECT_EQ(plat::window_full_screen(), !windowed);
        // The screen started in the state !windowed, so passing windowed is the opposite state in
        // both rounds.
        plat::set_window_full_screen(windowed);  // a change
        EXPECT_EQ(plat::window_full_screen(), windowed);
        EXPECT_EQ(events(), std::vector<plat::window_event>{plat::window_event::other});
        plat::set_window_full_screen(windowed);  // the same state: nothing happens
        EXPECT_TRUE(events().empty());
        plat::set_window_full_screen(!windowed);
        EXPECT_EQ(plat::window_full_screen(), !windowed);
        // Ends this round's platform so the next can start in the other mode, and leaves no screen
        // for the check after the loop.
        plat::shutdown();
    }
    EXPECT_FALSE(plat::window_full_screen());  // no screen at all
}

TEST_F(Desktop, CloseRequestsReachTheHandlerAtTheNextPass) {
    // The handler captures nothing, so its results go through statics. The count is set to 0 again
    // because statics outlive a repeated run of the test in the same process.
    static int closes = 0;
    static uint64_t closed_at = 0;
    closes = 0;
    ASSERT_TRUE(start("2 window close\n5 window close\n"));
    plat::set_close_handler([] {
        ++closes;
        closed_at = plat::pass_number();
    });
    plat::begin_pass();
    plat::begin_pass();  // pass 2 queues the request
    EXPECT_EQ(closes, 0);
    // Taking the window event does not cancel the request: the queue is emptied here, and the
    // handler is still called in the next turn.
    EXPECT_EQ(events(), std::vector<plat::window_event>{plat::window_event::close});  // still a window event
    plat::modal_turn(false);  // the next pass, a modal wait's as well, takes it
    EXPECT_EQ(closes, 1);
    // The handler runs while the pass number is still 2, the pass that queued the request.
    EXPECT_EQ(closed_at, 2u);
    plat::begin_pass();
    EXPECT_EQ(closes, 1);  // once per request
    // Without a handler the request only waits as a window event, as before.
    plat::set_close_handler(nullptr);
    // The modal turn was pass 3 and the begin_pass after it pass 4, so these two are 5 and 6: the
    // first queues the second request, the next would have called a handler.
    plat::begin_pass();
    plat::begin_pass();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(events(), std::vector<plat::window_event>{plat::window_event::close});
}

TEST_F(Desktop, WindowIconAndPadMappingFilesAreReadHeadlessToo) {
    ASSERT_TRUE(start());
    test_support::write_picture(dir / "icon.png", 16, 16, {200, 100, 0});
    EXPECT_TRUE(plat::set_window_icon(dir / "icon.png"));
    // Capturing starts only before the failing call, whose message on stderr must name the missing
    // file.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(plat::set_window_icon(dir / "missing.png"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("missing.png"), std::string::npos);

    // Two mappings for this system, one for another, a comment and a line that is none.
    dir.write("gamecontrollerdb.txt",
              "# Game Controller DB\n"
              "030000003412000001ab000001000000,Velmoor Test Pad,a:b0,b:b1,x:b2,y:b3,platform:Linux,\n"
              "030000003412000002ab000001000000,Velmoor Other Pad,a:b1,b:b0,platform:Linux,\n"
              "030000003412000003ab000001000000,Velmoor Windows Pad,a:b0,platform:Windows,\n"
              "not a mapping\n");
    // Only the two Linux lines count; the Windows pad, the comment and the malformed line are
    // passed over without making the call fail. The expected number therefore holds on Linux.
    EXPECT_EQ(plat::add_controller_mappings(dir / "gamecontrollerdb.txt"), 2);
    // A file that cannot be read gives -1, which keeps it apart from a readable file that adds no
    // mapping.
    EXPECT_EQ(plat::add_controller_mappings(dir / "none.txt"), -1);
    EXPECT_NE(plat::last_error().find("none.txt"), std::string::npos);
}

}  // namespace
