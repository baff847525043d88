// Tests of the scripted-input parser.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/script.h"

namespace {

using plat::script::event;
using plat::script::event_kind;

// Feeds script text to plat::script::parse and checks the events it yields, their order, and the
// exact message for each kind of bad line. Single lines go through a helper that expects exactly
// one event and returns a default one if there is none, so a failed parse is reported by the
// checks instead of indexing an empty vector. The later tests cover the key and button names that
// scripts use, in both directions: name to code and code back to name.
event parse_one(const std::string& line) {
    std::vector<event> events;
    std::string error;
    EXPECT_TRUE(plat::script::parse(line, events, error)) << error;
    EXPECT_EQ(events.size(), 1u);
    return events.empty() ? event{} : events[0];
}

TEST(InputScript, ParsesEveryKindOfLine) {
    struct valid_case {
        const char* line;
        uint64_t pass;
        event_kind kind;
        int code;
        bool down;
    };
    // How a key word is read depends on its length as well as its digits: "1" is the digit key
    // with code 2, while "01" is code 1, the same code as ESCAPE. In "key up down" the first word
    // is the arrow key and the second the state. Names and states match in either case, and pass 0
    // is accepted.
    const valid_case cases[] = {
        {"12 key SPACE down", 12, event_kind::key, 57, true},
        {"20 key 57 up", 20, event_kind::key, 57, false},
        {"1 key up down", 1, event_kind::key, 200, true},
        {"3 key a DOWN", 3, event_kind::key, 30, true},
        {"3 key Z up", 3, event_kind::key, 44, false},
        {"3 key 0 down", 3, event_kind::key, 11, true},
        {"3 key 1 down", 3, event_kind::key, 2, true},        // a single digit is the digit key
        {"3 key 01 down", 3, event_kind::key, 1, true},       // longer numbers are codes
        {"3 key 255 down", 3, event_kind::key, 255, true},
        {"4 key LCTRL down", 4, event_kind::key, 29, true},
        {"4 key insert down", 4, event_kind::key, 210, true},
        {"4 key PAGEDOWN down", 4, event_kind::key, 209, true},
        {"4 key F12 down", 4, event_kind::key, 88, true},
        {"4 key ESCAPE down", 4, event_kind::key, 1, true},
        {"4 key RETURN down", 4, event_kind::key, 28, true},
        {"5 button 10 down", 5, event_kind::button, 10, true},
        {"5 button 14 down", 5, event_kind::button, 14, true},
        {"5 button start down", 5, event_kind::button, 9, true},
        {"5 button LEFTSHOULDER up", 5, event_kind::button, 11, false},
        {"4 key PRINT down", 4, event_kind::key, 183, true},
        {"0 button 1 up  # trailing comment", 0, event_kind::button, 1, false},
    };
    for (const valid_case& c : cases) {
        SCOPED_TRACE(c.line);
        const event e = parse_one(c.line);
        EXPECT_EQ(e.pass, c.pass);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.down, c.down);
    }

    // Both ends of the axis range, -1000 and 1000, are valid; the error table below refuses 1001
    // and -1001.
    const event axis = parse_one("7 axis hat -1000 1000");
    EXPECT_EQ(axis.kind, event_kind::axis);
    EXPECT_EQ(axis.axis, plat::stick::hat);
    EXPECT_EQ(axis.x, -1000);
    EXPECT_EQ(axis.y, 1000);
    // A leading plus sign is allowed on an axis value.
    EXPECT_EQ(parse_one("7 axis right 0 +5").axis, plat::stick::right);

    EXPECT_EQ(parse_one("2 window dblclick").window, plat::window_event::left_double_click);
    EXPECT_EQ(parse_one("2 window close").window, plat::window_event::close);
    EXPECT_EQ(parse_one("2 window close").kind, event_kind::window);
    struct switch_case {
        const char* line;
        event_kind kind;
        bool on;  // minimised or connected
    };
    // Minimise and restore share the "window" device word with dblclick and close but yield their
    // own kind, window_state, whose flag is true for minimise and false for restore.
    const switch_case switches[] = {
        {"2 window minimise", event_kind::window_state, true},
        {"2 WINDOW Restore", event_kind::window_state, false},
        {"9 controller connect", event_kind::controller, true},
        {"9 controller DISCONNECT", event_kind::controller, false},
    };
    for (const switch_case& c : switches) {
        SCOPED_TRACE(c.line);
        const event e = parse_one(c.line);
        EXPECT_EQ(e.kind, c.kind);
        // The flag sits in a different field for each kind, so the kind picks which one is
        // compared.
        EXPECT_EQ(c.kind == event_kind::controller ? e.connected : e.minimised, c.on);
    }
    EXPECT_EQ(parse_one("2 answer yes").answer, plat::box_answer::yes);
    EXPECT_EQ(parse_one("2 answer no").answer, plat::box_answer::no);
    EXPECT_EQ(parse_one("2 answer ok").answer, plat::box_answer::ok);
    const event shot = parse_one("40 screenshot shots/town.png");
    EXPECT_EQ(shot.kind, event_kind::screenshot);
    EXPECT_EQ(shot.path, "shots/town.png");
    EXPECT_EQ(parse_one("40 DUMP /tmp/a.json").kind, event_kind::dump);
}

TEST(InputScript, IgnoresCommentsAndBlankLinesAndSortsByPass) {
    // Mixes CR LF and LF ends, a line of blanks only, passes out of order and a last line without
    // an end. Four of the seven lines are events.
    const std::string text =
        "# a scripted run\r\n"
        "\r\n"
        "5 key A down\r\n"
        "   \t\n"
        "2 key B down\n"
        "5 key A up\n"
        "2 key B up";
    std::vector<event> events;
    std::string error;
    ASSERT_TRUE(plat::script::parse(text, events, error)) << error;
    ASSERT_EQ(events.size(), 4u);
    // Sorted by pass, file order kept within a pass.
    EXPECT_EQ(events[0].pass, 2u);
    // Down must stay before up within pass 2: a sort that did not keep file order could release B
    // before pressing it.
    EXPECT_TRUE(events[0].down);
    EXPECT_EQ(events[1].pass, 2u);
    EXPECT_FALSE(events[1].down);
    EXPECT_EQ(events[2].line, 3);
    EXPECT_EQ(events[3].line, 6);
    // The vector still holds four events here, so parse must replace its contents, not append to
    // them.
    EXPECT_TRUE(plat::script::parse("", events, error));
    EXPECT_TRUE(events.empty());
}

TEST(InputScript, ReportsTheLineAndReasonOfEachError) {
    struct error_case {
        const char* line;
        const char* reason;
    };
    // Some reasons depend on which check comes first. "key 0 up x" fails only on the extra word,
    // since a single 0 is the digit key, whereas "key 00 up" is read as code 0 and falls outside
    // 1..255. "-1" is refused as no pass number at all. A bare "key" and "key A" get the same
    // usage line.
    const error_case cases[] = {
        {"x key A down", "expected a pass number, found 'x'"},
        {"-1 key A down", "expected a pass number, found '-1'"},
        {"3", "expected a device after the pass number"},
        {"3 mouse 1 down", "unknown device 'mouse' (expected key, button, axis, controller, window, answer, screenshot or dump)"},
        {"3 screenshot", "expected: <pass> screenshot FILE"},
        {"3 dump a.json b.json", "unexpected 'b.json' after the file name"},
        {"3 key", "expected: <pass> key <code|NAME> down|up"},
        {"3 key A", "expected: <pass> key <code|NAME> down|up"},
        {"3 key 0x10 down", "unknown key name '0x10'"},
        {"3 key 256 down", "key code 256 is not in 1..255"},
        {"3 key 0 up x", "unexpected 'x' after the event"},
        {"3 key 00 up", "key code 00 is not in 1..255"},
        {"3 key PRINTSCREEN down", "unknown key name 'PRINTSCREEN'"},
        {"3 key A pressed", "expected down or up, found 'pressed'"},
        {"3 button 15 down", "button '15' is no number 1..14 and no button name"},
        {"3 button 0 down", "button '0' is no number 1..14 and no button name"},
        {"3 button TRIGGER down", "button 'TRIGGER' is no number 1..14 and no button name"},
        {"3 button 1 held", "expected down or up, found 'held'"},
        {"3 axis left 0", "expected: <pass> axis left|right|hat <x> <y>"},
        {"3 axis middle 0 0", "expected left, right or hat, found 'middle'"},
        {"3 axis left 1001 0", "axis value '1001' is not in -1000..1000"},
        {"3 axis left 0 -1001", "axis value '-1001' is not in -1000..1000"},
        {"3 axis left 0 1.5", "axis value '1.5' is not in -1000..1000"},
        {"3 window", "expected: <pass> window dblclick|close|minimise|restore"},
        {"3 window click", "expected dblclick, close, minimise or restore, found 'click'"},
        {"3 window minimise now", "unexpected 'now' after the event"},
        {"3 controller", "expected: <pass> controller connect|disconnect"},
        {"3 CONTROLLER", "expected: <pass> controller connect|disconnect"},
        {"3 controller plug", "expected connect or disconnect, found 'plug'"},
        {"3 controller connect 2", "unexpected '2' after the event"},
        {"3 answer maybe", "expected yes, no or ok, found 'maybe'"},
        {"3 answer yes no", "unexpected 'no' after the event"},
    };
    for (const error_case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<event> events;
        std::string error;
        const std::string text = "# header\n1 key A down\n" + std::string(c.line) + "\n";
        EXPECT_FALSE(plat::script::parse(text, events, error));
        EXPECT_EQ(error, std::string("input script line 3: ") + c.reason);
        EXPECT_TRUE(events.empty());
    }
}

TEST(InputScript, KeyNames) {
    struct name_case {
        const char* name;
        int code;
    };
    // Code 0 means "no such key", which cannot clash with a real key because codes start at 1. The
    // empty name gives 0 too.
    const name_case cases[] = {
        {"UP", 200}, {"down", 208}, {"LEFT", 203}, {"RIGHT", 205}, {"SPACE", 57}, {"LCTRL", 29},
        {"INSERT", 210}, {"PAGEUP", 201}, {"PAGEDOWN", 209}, {"ESCAPE", 1}, {"RETURN", 28},
        {"F1", 59}, {"F10", 68}, {"F11", 87}, {"F12", 88}, {"Q", 16}, {"P", 25}, {"A", 30},
        {"L", 38}, {"Z", 44}, {"M", 50}, {"y", 21}, {"1", 2}, {"9", 10}, {"0", 11},
        {"PRINT", 183}, {"kp_enter", 156}, {"KP_0", 82}, {"RALT", 184}, {"COMMA", 51},
        {"", 0}, {"?", 0}, {"F13", 0}, {"SPACEBAR", 0},
    };
    for (const name_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plat::script::key_code_from_name(c.name), c.code);
        // The script parser and the public lookup must agree on each name, or one name would mean
        // different keys in a script and elsewhere.
        EXPECT_EQ(plat::key_code(c.name), c.code);
    }
}

// The controls file and --controls write keys by name: every code with a name reads back as itself.
TEST(InputScript, EveryNamedKeyReadsBackAsItsCode) {
    int named = 0;
    for (int code = 1; code < plat::key_count; ++code) {
        const std::string name = plat::key_name(code);
        // Codes without a name are skipped, so they cannot fail the round trip.
        if (name.empty()) continue;
        ++named;
        // Two codes sharing one name would fail here, as the name can read back as only one of
        // them.
        EXPECT_EQ(plat::key_code(name), code) << name;
    }
    // Without this floor of 52 names the loop would pass even if key_name returned nothing for
    // every code.
    EXPECT_GE(named, 26 + 10 + 12 + 4);  // letters, digits, F1..F12, the arrows at the least
    EXPECT_EQ(plat::key_name(0), "");
    EXPECT_EQ(plat::key_name(86), "");  // the key beside Left Shift on some keyboards has no name
    // Unlike keys, buttons have no gaps: each number from 1 to button_count must read back from
    // its name.
    for (int b = 1; b <= plat::button_count; ++b) EXPECT_EQ(plat::button_number(plat::button_name(b)), b);
    EXPECT_EQ(plat::button_number("dpad_right"), 8);
    EXPECT_EQ(plat::button_number("12"), 12);
    // Outside 1..14 the answer is 0, in line with the parser's refusal of "button 15".
    EXPECT_EQ(plat::button_number("15"), 0);
    EXPECT_EQ(plat::button_name(0), "");
}

}  // namespace
