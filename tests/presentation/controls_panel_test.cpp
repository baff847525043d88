// The controls panel: what each row of object_controls_rows shows in either language (the keys and
// buttons in effect after a controls file, the settings' values), how long lists are cut to their
// column, and where the rows are drawn over their object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "platform/platform.h"
#include "presentation/controls_panel.h"
#include "presentation/hud_fixture.h"
#include "simulation/controls.h"

using namespace velmoor;
using strings = std::vector<std::string>;

namespace {

class ControlsPanel : public hud_test::Hud {
protected:
    void read_controls(const std::string& text) {
        dir.write("controls.conf", text);
        read_controls_file(dir / "controls.conf");
    }
};

}  // namespace

TEST_F(ControlsPanel, RowsShowTheBindingsInEffectAndTheSettingsInTheGamesLanguage) {
    read_controls(
        "[keyboard]\nattack = Z, LCTRL+Q\nmenu = B, ESCAPE\ny =\n"
        "[controller]\nattack = RIGHTSHOULDER\nsound = START\n");
    const std::string file = dir / "controls.conf";
    g.music.sound_on = 0;
    struct row_case {
        const char* row;
        strings english_keys, english_buttons, german_keys, german_buttons;
        bool controls;
    };
    const row_case cases[] = {
        {"walk_up walk_down walk_left walk_right", {"↑", "↓", "←", "→"}, {"left stick"}, {"↑", "↓", "←", "→"},
         {"linker Stick"}, true},
        // Rebound by the file: its keys, not the default X.
        {"attack", {"Z", "CTRL+Q"}, {"right shoulder"}, {"Z", "STRG+Q"}, {"rechte Schultertaste"}, true},
        {" , attack,, ", {"Z", "CTRL+Q"}, {"right shoulder"}, {"Z", "STRG+Q"}, {"rechte Schultertaste"}, true},
        {"pause", {"SPACE"}, {"D-pad right"}, {"LEERTASTE"}, {"Steuerkreuz rechts"}, true},
        // B is given to both: shown once.
        {"b menu", {"B", "ESC"}, {"B"}, {"B", "ESC"}, {"B"}, true},
        // Taken away from the keyboard, kept on the pad.
        {"y", {"-"}, {"Y"}, {"-"}, {"Y"}, true},
        {"save", {"CTRL+S"}, {"-"}, {"STRG+S"}, {"-"}, true},
        {"sound", {"M"}, {"Start"}, {"M"}, {"Start"}, true},
        {"fullscreen", {"F11", "ALT+ENTER", "RIGHT ALT+ENTER"}, {"-"}, {"F11", "ALT+EINGABE", "ALT GR+EINGABE"},
         {"-"}, true},
        {"language", {"English"}, {}, {"Deutsch"}, {}, false},
        {"sound_on", {"off"}, {}, {"aus"}, {}, false},
        {"controls_file", {file}, {}, {file}, {}, false},
        {"jump", {"?jump"}, {}, {"?jump"}, {}, false},
        {"", {}, {}, {}, {}, false},
    };
    for (const row_case& c : cases) {
        SCOPED_TRACE(c.row);
        g.settings.language = language_english;
        const controls_row_text english = controls_row(c.row);
        EXPECT_EQ(english.keys, c.english_keys);
        EXPECT_EQ(english.buttons, c.english_buttons);
        EXPECT_EQ(english.controls, c.controls);
        g.settings.language = language_german;
        const controls_row_text german = controls_row(c.row);
        EXPECT_EQ(german.keys, c.german_keys);
        EXPECT_EQ(german.buttons, c.german_buttons);
    }
    // Without a controls file, the defaults and a word that says so.
    set_default_controls();
    g.input.controls_file.clear();
    g.music.sound_on = 1;
    g.settings.language = language_english;
    EXPECT_EQ(controls_row("attack").keys, strings{"X"});
    EXPECT_EQ(controls_row("attack").buttons, strings{"X"});
    EXPECT_EQ(controls_row("controls_file").keys, strings{"none: the defaults"});
    EXPECT_EQ(controls_row("sound_on").keys, strings{"on"});
}

TEST_F(ControlsPanel, RowsAreSeparatedBySemicolonsAndAnEmptyOneLeavesALineFree) {
    EXPECT_EQ(controls_rows_of("a; ; b menu"), (std::vector<std::string_view>{"a", " ", " b menu"}));
    EXPECT_EQ(controls_rows_of("attack"), std::vector<std::string_view>{"attack"});
    EXPECT_EQ(controls_rows_of("a;"), (std::vector<std::string_view>{"a", ""}));
}

TEST_F(ControlsPanel, ListsAreCutToTheirColumnWithAnEllipsisForTheRest) {
    load_fonts();
    const int gui_font = 3;
    const strings keys = {"F11", "ALT+ENTER", "RIGHT ALT+ENTER"};
    const int whole = plat::text_width(gui_font, "F11, ALT+ENTER, RIGHT ALT+ENTER");
    EXPECT_EQ(fitted_items(keys, whole), "F11, ALT+ENTER, RIGHT ALT+ENTER");
    EXPECT_EQ(fitted_items(keys, whole - 1), "F11, ALT+ENTER, …");
    EXPECT_EQ(fitted_items(keys, plat::text_width(gui_font, "F11, …")), "F11, …");
    // A path too long on its own keeps its end, which names the file.
    const std::string path = "/home/someone/with/a/long/folder/name/.config/velmoor/controls.conf";
    const int narrow = plat::text_width(gui_font, "…velmoor/controls.conf");
    const std::string cut = fitted_items({path}, narrow);
    EXPECT_LE(plat::text_width(gui_font, cut), narrow);
    EXPECT_TRUE(cut.starts_with("…")) << cut;
    EXPECT_TRUE(cut.ends_with("velmoor/controls.conf")) << cut;
    EXPECT_EQ(fitted_items({}, 100), "");
}

TEST_F(ControlsPanel, RowsAreDrawnInTheirColumnsFromTheObjectsCorner) {
    load_fonts();
    map_object& o = place("options.def", 0, 0, 150, 100);
    object_details& d = o.d();
    d.intensity = 255;
    d.controls_rows = "attack; ; language";
    d.controls_keys_x = 5;
    d.controls_buttons_x = 70;
    d.controls_y = 3;
    d.controls_row_h = 20;
    plat::clear(0);
    draw_controls_panel(o, 10, 4);
    const hud_test::rgba_picture frame = drawn_frame();
    using hud_test::count;
    using hud_test::whitish;
    // Row 0 at y 7: X in the keyboard column from x 15, X in the controller column from x 80.
    EXPECT_GT(count(frame, 15, 7, 80, 27, whitish), 0);
    EXPECT_GT(count(frame, 80, 7, 160, 27, whitish), 0);
    EXPECT_EQ(count(frame, 0, 0, 15, 120, whitish), 0);
    EXPECT_EQ(count(frame, 0, 0, 160, 7, whitish), 0);
    // Row 1 is free; row 2 holds the language in the keyboard column only ("English" is narrower
    // than the 65 pixels up to the controller column).
    EXPECT_EQ(count(frame, 0, 27, 160, 47, whitish), 0);
    EXPECT_GT(count(frame, 15, 47, 80, 67, whitish), 0);
    EXPECT_EQ(count(frame, 80, 47, 160, 67, whitish), 0);
    EXPECT_EQ(count(frame, 0, 67, 160, 120, whitish), 0);

    // An object drawn invisible, or without rows, has nothing written over it.
    d.intensity = 0;
    plat::clear(0);
    draw_controls_panel(o, 10, 4);
    EXPECT_EQ(count(drawn_frame(), 0, 0, 160, 120, whitish), 0);
    d.intensity = 255;
    d.controls_rows = "";
    plat::clear(0);
    draw_controls_panel(o, 10, 4);
    EXPECT_EQ(count(drawn_frame(), 0, 0, 160, 120, whitish), 0);
}
