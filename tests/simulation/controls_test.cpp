// The controls: the defaults are the classic table, a controls file rebinds keys and buttons, its
// bad lines are named and change nothing, and the listing reads back as the bindings in effect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "platform/platform.h"
#include "simulation/controls.h"
#include "simulation/input.h"
#include "support/engine_fixture.h"

using namespace velmoor;

namespace {

class Controls : public test_support::engine_fixture {
protected:
    // A fresh engine driven by this script, with the controls file of this text (none when empty).
    void with(const std::string& script, const std::string& controls = "") {
        // Starts from the fixture's own options and changes the script alone. The restart comes
        // before the file is read, so each call applies its text to the default bindings and not
        // to those of an earlier call.
        test_support::engine_options o = options();
        o.input_script = script;
        restart(o);
        if (!controls.empty()) {
            dir.write("controls.conf", controls);
            read_controls_file(dir / "controls.conf");
        }
    }
    // read_keyboard's code at passes 1, 2, ... of the script.
    std::vector<int> keyboard_codes(int passes, input_mode mode = input_mode::act) {
        std::vector<int> codes;
        for (int pass = 0; pass < passes; ++pass) {
            // The pass has to begin before the keyboard is read, since the script's events belong
            // to passes: the first code returned is that of pass 1.
            begin_passes(1);
            codes.push_back(read_keyboard(mode));
        }
        return codes;
    }
    // The keys of a control as the listing names them.
    std::string keys_of(int control) {
        // Joined by a bare comma, without the space that the listing writes, so expected values
        // look like "Z,LCTRL+X". A control without keys gives an empty string.
        std::string out;
        for (const key_chord& k : g.input.bindings[control].keys) out += (out.empty() ? "" : ",") + chord_name(k);
        return out;
    }
    std::string buttons_of(int control) {
        std::string out;
        for (int32_t b : g.input.bindings[control].buttons) out += (out.empty() ? "" : ",") + plat::button_name(b);
        return out;
    }
};

TEST_F(Controls, TheDefaultsAreTheClassicKeysAndButtonsAndTheDesktopsHabits) {
    struct default_case {
        int control;
        const char* keys;
        const char* buttons;
    };
    const default_case cases[] = {
        {control_walk_up, "UP", ""},       {control_attack, "X", "X"},           {control_pause, "SPACE", "DPAD_RIGHT"},
        {control_menu, "ESCAPE", ""},      {control_a, "A", "A"},                {control_b, "B", "B"},
        {control_y, "Y", "Y"},             {control_options, "O", "DPAD_LEFT"},  {control_sound, "M", ""},
        {control_save, "LCTRL+S", ""},     {control_reload, "LCTRL+N", ""},      {control_debug, "LCTRL+INSERT", ""},
        {control_end, "LCTRL+E", ""},      {control_minimise, "PAGEDOWN", ""},   {control_maximise, "PAGEUP", ""},
        {control_fullscreen, "F11,LALT+RETURN,RALT+RETURN", ""}, {control_screenshot, "F10,PRINT", ""},
    };
    // Keys and buttons are compared as whole strings, so an additional binding or another order
    // fails as well as a missing one.
    for (const default_case& c : cases) {
        SCOPED_TRACE(std::string(control_table()[c.control].name));
        EXPECT_EQ(keys_of(c.control), c.keys);
        EXPECT_EQ(buttons_of(c.control), c.buttons);
    }
    // The lookup ignores case. A name it does not know gives control_count, one past the last
    // valid index, so a caller has to check for it before using the result.
    EXPECT_EQ(control_named("Attack"), control_attack);
    EXPECT_EQ(control_named("jump"), control_count);
}

TEST_F(Controls, AFileRebindsKeysAndButtonsAndLeavesTheRestAlone) {
    // The text mixes what the reader has to cope with: comments, a blank line, lower case keys, a
    // capital in the section's name, an empty value and a button given by number. The names come
    // back in their standard spelling, and button 10 as BACK.
    with("", "# my keys\n"
             "[keyboard]\n"
             "attack = Z, lctrl+x   # two keys\n"
             "walk_up = W, UP\n"
             "sound =\n"
             "\n"
             "[Controller]\n"
             "pause = START, dpad_right\n"
             "menu = 10\n");
    EXPECT_EQ(keys_of(control_attack), "Z,LCTRL+X");
    EXPECT_EQ(keys_of(control_walk_up), "W,UP");
    // A name with nothing after the equals sign takes the default key away; leaving the line out
    // would keep it.
    EXPECT_EQ(keys_of(control_sound), "");
    EXPECT_EQ(buttons_of(control_attack), "X") << "the keyboard's line leaves the buttons";
    EXPECT_EQ(buttons_of(control_pause), "START,DPAD_RIGHT");
    EXPECT_EQ(buttons_of(control_menu), "BACK");
    EXPECT_EQ(keys_of(control_pause), "SPACE") << "not in the file: the default";
    EXPECT_EQ(g.input.controls_file, dir / "controls.conf");

    // The keys read as bound: Z attacks, X alone no longer does, Ctrl+X does; M is nothing now.
    with("1 key Z down\n2 key Z up\n2 key X down\n3 key LCTRL down\n4 key X up\n4 key LCTRL up\n"
         "5 key M down\n6 key M up\n6 key W down\n",
         "[keyboard]\nattack = Z, LCTRL+X\nsound =\nwalk_up = W\n");
    // 13 is the attack, 20 no control and 1 walking up. In pass 3 LCTRL goes down while X is
    // already held, and the chord counts all the same. M gives 20 in pass 5 because its control
    // was emptied.
    EXPECT_EQ(keyboard_codes(6), (std::vector<int>{13, 20, 13, 20, 20, 1}));
    // W is still held from pass 6, so a fresh snapshot finds it down, and the direction follows
    // the new binding.
    plat::keyboard_snapshot();
    EXPECT_EQ(keyboard_direction(), dir_up) << "walking follows the walking keys";
}

TEST_F(Controls, BadLinesAreNamedWithFileAndLineAndChangeNothing) {
    struct bad_case {
        const char* line;
        const char* said;  // part of the warning
    };
    const bad_case cases[] = {
        {"attack Z", "expected \"name = ...\""},
        {"jump = SPACE", "no control is called \"jump\""},
        {"attack = Z, SHIFTY", "no key is called \"SHIFTY\""},
        {"attack = CTRL+Z", "no key is called \"CTRL+Z\""},
        {"attack = +", "no key is called \"+\""},
        {"[gamepad]", "no section is called [gamepad]"},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.line);
        // Captured anew for each case and fetched before the next one starts, because googletest
        // allows one capture of stderr at a time.
        testing::internal::CaptureStderr();
        with("", std::string("[keyboard]\nwalk_up = W\n") + c.line + "\nattack = Q\n");
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(dir / "controls.conf" + ":3: warning: controls: "), std::string::npos) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(keys_of(control_walk_up), "W") << "the lines around it count";
        // An unknown section swallows what follows it: attack = Q then belongs to no known
        // section, and the default X stays. After the other bad lines the keyboard section is
        // still open, so Q counts.
        if (std::string(c.line) == "[gamepad]") EXPECT_EQ(keys_of(control_attack), "X") << "its lines are skipped";
        else EXPECT_EQ(keys_of(control_attack), "Q");
    }
    // In the controller's section: unknown buttons, walking, and lines before any section.
    testing::internal::CaptureStderr();
    with("", "attack = Z\n[controller]\nattack = TRIGGER\nwalk_left = DPAD_LEFT\npause = START\n");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(":1: warning: controls: this line stands outside [keyboard] and [controller]"),
              std::string::npos) << said;
    EXPECT_NE(said.find(":3: warning: controls: no button is called \"TRIGGER\""), std::string::npos) << said;
    EXPECT_NE(said.find(":4: warning: controls: a controller walks with its left stick"), std::string::npos) << said;
    // The line before the first section bound nothing, and the unknown button left the default in
    // place. The last line still counts, so one rejected line does not end the section.
    EXPECT_EQ(keys_of(control_attack), "X");
    EXPECT_EQ(buttons_of(control_attack), "X");
    EXPECT_EQ(buttons_of(control_pause), "START");
}

TEST_F(Controls, AKeyGivenTwoControlsAndAControlGivenTwiceAreNamed) {
    testing::internal::CaptureStderr();
    // SPACE is the default key of pause, which the file does not mention, so the clash is with a
    // binding in effect and not with another line. The second save line replaces the first instead
    // of adding to it.
    with("", "[keyboard]\nattack = SPACE\nsave = S\nsave = LCTRL+S, F5\n");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(":2: warning: controls: SPACE gives both attack and pause; give pause another one"),
              std::string::npos) << said;
    EXPECT_NE(said.find(":4: warning: controls: save was given on line 3 too; this line counts"), std::string::npos)
        << said;
    EXPECT_EQ(keys_of(control_save), "LCTRL+S,F5");
    // A missing file is no problem and changes nothing.
    testing::internal::CaptureStderr();
    // Restarts without a file, which brings the defaults back before the missing file is tried.
    with("");
    read_controls_file(dir / "no-such-controls.conf");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(g.input.controls_file, "");
    EXPECT_EQ(keys_of(control_attack), "X");
}

TEST_F(Controls, TheListingReadsBackAsTheBindingsInEffect) {
    with("", "[keyboard]\nattack = Z, LCTRL+X\nsound =\n[controller]\nmenu = START\n");
    // A copy, because the restart below rebuilds the bindings this is to be compared with.
    const std::vector<binding_t> changed = g.input.bindings;
    const std::string listing = controls_listing();
    EXPECT_NE(listing.find("changed by " + dir / "controls.conf"), std::string::npos) << listing;
    EXPECT_NE(listing.find("attack = Z, LCTRL+X"), std::string::npos) << listing;
    EXPECT_NE(listing.find("save = LCTRL+S"), std::string::npos) << listing;
    // A walking line in the controller's section would draw a warning when read back, so the
    // listing has to leave it out.
    EXPECT_EQ(listing.find("walk_up = \n"), std::string::npos) << "walking takes no buttons: not listed";
    testing::internal::CaptureStderr();
    // The listing is applied to fresh defaults, so it must also write down what was emptied:
    // without a line for sound, its default key M would return.
    with("", listing);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the listing is a clean controls file";
    for (int c = 0; c < control_count; ++c) {
        SCOPED_TRACE(std::string(control_table()[c].name));
        // Keys are compared by their names, built the same way as in keys_of but from the copy;
        // the buttons are compared as numbers.
        EXPECT_EQ(keys_of(c), [&] {
            std::string out;
            for (const key_chord& k : changed[c].keys) out += (out.empty() ? "" : ",") + chord_name(k);
            return out;
        }());
        EXPECT_EQ(g.input.bindings[c].buttons, changed[c].buttons);
    }
}

TEST_F(Controls, ControlsFileAndPadMappingsLiveInTheUsersConfigFolder) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The value is copied before setenv, since the pointer from getenv may no longer hold the old
    // text afterwards. Later on, old serves just to tell whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", (dir / "cfg").c_str(), 1);
    EXPECT_EQ(controls_file_path(), dir / "cfg/velmoor/controls.conf");
    // One mapping file lies in the user's folder and one in the data folder under base_dir. The
    // second holds no valid mapping, and even so nothing may be printed.
    dir.write("cfg/velmoor/gamecontrollerdb.txt", "030000003412000001ab000001000000,Pad,a:b0,platform:Linux,\n");
    dir.write("data/gamecontrollerdb.txt", "garbage\n");
    g.run.base_dir = dir.dir() + "/";
    testing::internal::CaptureStderr();
    add_pad_mappings();  // both readable: nothing to say
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The variable belongs to the whole process, so it is put back for the tests that follow. If
    // it was not set before, it is removed, because an empty value is not the same as none.
    if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
