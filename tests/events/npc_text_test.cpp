// NPC texts: which file a text comes from (variant, language, fallbacks and their empty lines),
// the cap on long or broken files, talking during a fight, and the window's scrolling and closing.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "engine/engine_state.h"
#include "events/npc_text.h"
#include "presentation/npc_text_window.h"
#include "simulation/input.h"
#include "simulation/npc_talk.h"
#include "support/engine_fixture.h"
#include "support/test_support.h"

using namespace velmoor;

namespace {

class NpcText : public test_support::engine_fixture {
protected:
    NpcText() : engine_fixture({.screen_w = 320, .screen_h = 240, .input_script = script()}) {}
    // Keys for the scrolling tests: Down held from pass 2, Up from pass 4, B from pass 6.
    static std::string script() {
        return "2 key DOWN down\n3 key DOWN up\n4 key UP down\n5 key UP up\n6 key B down\n";
    }

    void SetUp() override {
        engine_fixture::SetUp();
        prepare();
    }

    // A villager with a text path as the definition reader expands it, and one more object.
    void prepare() {
        g.run.base_dir = dir.dir();
        g.run.game_state = state_playing;
        g.display.text_window_y = 200;  // the bottom sixth of 240
        g.display.text_window_w = 320;
        g.display.text_window_h = 40;
        g.settings.engine_internal_screen_h_f = 240;
        map_object& npc = place("data/gfx/villager.def");
        npc.d().npc_show_text_on_collision = 1;
        npc.d().npc_text_path = "npc/town.worldmap.ANNA.talk";
        npc.d().npc_internal_name = "ANNA";
        place("data/gfx/other.def");
        g.world.objects.first();  // the NPC is the object the player touched
    }

    void write_texts(const std::map<std::string, std::string>& files) {
        for (const auto& [name, text] : files) dir.write("npc/town.worldmap.ANNA." + name, text);
    }

    std::vector<std::string> shown_lines() const {
        const npc_text_t& t = g.npc_text;
        return {t.npc_lines, t.npc_lines + t.npc_line_count + 1};
    }

    std::string lines_text(int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + "\n";
        return text;
    }
};

using lines = std::vector<std::string>;

TEST_F(NpcText, TheTextComesFromTheVariantTheLanguageOrThePlainFile) {
    struct case_t {
        const char* name;
        bool german;
        std::map<std::string, std::string> files;
        lines expected;
        const char* file_tried;
    };
    const case_t cases[] = {
        {"variant 0: empty lines dropped", false, {{"talk0", "Hello\n\n\nBye\n"}, {"talk", "plain"}},
         {"Hello", "Bye", "[B]"}, "talk0"},
        {"German variant", true, {{"talk0", "Hello"}, {"talk0.de", "Grüß dich\r\n\r\nTschüss"}},
         {"Grüß dich", "Tschüss", "[B]"}, "talk0.de"},
        {"German file without variant: empty lines dropped", true, {{"talk0", "Hello"}, {"talk.de", "Moin\n\nna"}},
         {"Moin", "na", "[B]"}, "talk0.de"},
        {"German without .de files: the plain file, not an English variant", true,
         {{"talk0", "Hello"}, {"talk", "plain"}}, {"plain", "[B]"}, "talk0.de"},
        {"the plain file, read last, keeps its empty lines", true, {{"talk", "one\n\ntwo\n"}},
         {"one", "", "two", "[B]"}, "talk0.de"},
        // Without a suffix the language file of the second try is the plain file itself.
        {"in English the plain file is read as the language file", false, {{"talk", "one\n\ntwo\n"}},
         {"one", "two", "[B]"}, "talk0"},
        {"an empty file still closes with [B]", false, {{"talk0", ""}}, {"[B]"}, "talk0"},
        {"a file ending in an empty line", false, {{"talk0", "one\n\n"}}, {"one", "[B]"}, "talk0"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.path() / "npc");
        write_texts(c.files);
        g.settings.language = c.german ? language_german : language_english;
        talk_to_npc();
        EXPECT_EQ(g.npc_text.npc_window_open, 1);
        EXPECT_EQ(shown_lines(), c.expected);
        EXPECT_EQ(g.npc_text.npc_text_file, dir.dir() + "npc/town.worldmap.ANNA." + c.file_tried);
        EXPECT_EQ(g.npc_text.language_suffix, c.german ? ".de" : "");
    }
}

TEST_F(NpcText, VariantsComeFromZeroToTheMaximumInclusive) {
    write_texts({{"talk0", "zero"}, {"talk1", "one"}, {"talk2", "two"}, {"talk3", "three"}});
    g.settings.npc_text_maximum_alternative = 2;
    random_seed(7);
    std::set<std::string> seen;
    for (int k = 0; k < 60; ++k) {
        talk_to_npc();
        seen.insert(g.npc_text.npc_lines[0]);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"zero", "one", "two"}));
}

TEST_F(NpcText, ShowNpcCorePutsTheFileTriedFirstOnTop) {
    write_texts({{"talk", "plain"}});
    g.settings.show_npc_core = 1;
    g.settings.language = language_german;
    talk_to_npc();
    EXPECT_EQ(shown_lines(), (lines{dir.dir() + "npc/town.worldmap.ANNA.talk0.de", "plain", "[B]"}));
}

TEST_F(NpcText, WithoutAnyFileThePreviousTextStays) {
    write_texts({{"talk0", "first\nsecond"}});
    talk_to_npc();
    std::filesystem::remove_all(dir.path() / "npc");
    g.npc_text.npc_window_open = 0;
    talk_to_npc();
    EXPECT_EQ(g.npc_text.npc_window_open, 1);
    EXPECT_EQ(shown_lines(), (lines{"first", "second", "[B]"}));
}

// Without any text at all the window still says how it closes, and the files tried are named.
TEST_F(NpcText, WithoutAnyTextTheWindowShowsHowItClosesAndTheFilesAreNamed) {
    talk_to_npc();
    EXPECT_EQ(g.npc_text.npc_window_open, 1);
    EXPECT_EQ(shown_lines(), (lines{"[B]"}));
    ASSERT_EQ(g.diagnostics.errors, 1);
    ASSERT_FALSE(g.diagnostics.printed.empty());
    const std::string& printed = g.diagnostics.printed.front();
    EXPECT_NE(printed.find("data/gfx/villager.def"), std::string::npos) << printed;
    EXPECT_NE(printed.find("npc/town.worldmap.ANNA.talk0\", "), std::string::npos) << printed;
}

TEST_F(NpcText, AHugeFileStopsAt29LinesAndTheLastEntryIsTheClosingLine) {
    // 100 000 lines, and a second test with the path line taking the first entry.
    write_texts({{"talk0", lines_text(100000)}});
    for (int core : {0, 1}) {
        SCOPED_TRACE(core);
        g.settings.show_npc_core = static_cast<int8_t>(core);
        talk_to_npc();
        const npc_text_t& t = g.npc_text;
        EXPECT_EQ(t.npc_line_count, 29);
        EXPECT_EQ(t.npc_lines[1], core ? "line 0" : "line 1");
        EXPECT_EQ(t.npc_lines[28], core ? "line 27" : "line 28");
        EXPECT_EQ(t.npc_lines[29], "[B]");
    }
    // A shorter text afterwards leaves nothing of the long one behind its "[B]".
    write_texts({{"talk0", "short"}});
    g.settings.show_npc_core = 0;
    talk_to_npc();
    EXPECT_EQ(g.npc_text.npc_lines[2], "");
}

// A text is read only as far as the window shows it, and of each line only what the window
// shows: a huge file, or a huge line, costs what a short one does.
TEST_F(NpcText, AHugeTextOrLineCostsWhatIsShown) {
    {
        std::string many;
        while (many.size() < (64u << 20)) many += "The quick brown fox jumps over the lazy dog.\n";
        write_texts({{"talk0", many}});
        dir.write("npc/town.worldmap.ANNA.talk1", std::string(48u << 20, 'x') + "\nsecond\n");
    }
    test_support::reset_peak_memory();
    const uint64_t before = test_support::peak_memory();
    talk_to_npc();
    EXPECT_EQ(g.npc_text.npc_line_count, 29);
    EXPECT_EQ(g.npc_text.npc_lines[28], "The quick brown fox jumps over the lazy dog.");
    g.settings.npc_text_maximum_alternative = 1;
    for (int tries = 0; tries < 50 && g.npc_text.npc_text_file.back() != '1'; ++tries) talk_to_npc();
    ASSERT_EQ(g.npc_text.npc_text_file.back(), '1');
    EXPECT_EQ(shown_lines(), (lines{std::string(npc_line_bytes, 'x'), "second", "[B]"}));
    if (before > 0) {
        EXPECT_LT(test_support::peak_memory(), before + (8u << 20));
    }
}

// Lines are cut before they are made valid, so the cut keeps enough bytes for the shown line's
// last character, after a byte order mark too.
TEST_F(NpcText, LongLinesShowWhatTheWholeLineWould) {
    const std::string clover = "\xF0\x9F\x8D\x80";
    std::string umlauts;
    for (int i = 0; i < 300; ++i) umlauts += "ä";
    const std::string bom = "\xEF\xBB\xBF";
    for (const std::string& line : {std::string(252, 'a') + clover + std::string(1000, 'b'), "a" + umlauts,
                                    std::string(255, 'a') + clover + "tail"}) {
        SCOPED_TRACE(line.substr(250, 12));
        write_texts({{"talk0", bom + line + "\r\n" + line + "\r\n"}});
        talk_to_npc();
        EXPECT_EQ(shown_lines(), (lines{displayable_npc_line(line), displayable_npc_line(line), "[B]"}));
    }
}

TEST_F(NpcText, LinesAreCutAndMadeValidUtf8) {
    const std::string a600(600, 'a');
    std::string umlauts;
    for (int i = 0; i < 200; ++i) umlauts += "ä";
    const std::string fffd = "\xEF\xBF\xBD";
    struct case_t {
        const char* name;
        std::string raw;
        std::string shown;
    };
    const case_t cases[] = {
        {"German text unchanged", "Grüße, Straße", "Grüße, Straße"},
        {"a stray byte", "a\xff" "b", "a" + fffd + "b"},
        {"NUL and control bytes", std::string("a\0b\x1b", 4), "a" + fffd + "b" + fffd},
        {"a tab becomes a space", "a\tb", "a b"},
        {"an overlong encoding", "\xC0\xAF", fffd + fffd},
        {"a surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
        {"a cut-off sequence at the end", "x\xE2\x82", "x" + fffd},
        {"a four-byte character", "\xF0\x9F\x8D\x80", "\xF0\x9F\x8D\x80"},
        {"long ASCII is cut", a600, std::string(npc_line_bytes, 'a')},
        {"long text is cut between characters", "a" + umlauts, "a" + umlauts.substr(0, 254)},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(displayable_npc_line(c.raw), c.shown);
    }
}

TEST_F(NpcText, AByteOrderMarkIsNotShown) {
    write_texts({{"talk0", "\xEF\xBB\xBFHallo"}});
    talk_to_npc();
    EXPECT_EQ(g.npc_text.npc_lines[0], "Hallo");
}

TEST_F(NpcText, DuringAFightNoWindowOpensAndAMessageSaysWhy) {
    write_texts({{"talk0", "Hello"}});
    g.player.in_fight = 1;
    struct case_t {
        const char* npc_name;
        const char* english;
        const char* german;
    };
    const case_t cases[] = {
        {"QUESTION_0", "Can not read, while in fight", "Kann während des Kampfes nicht den Hinweis lesen"},
        {"ANNA", "Can not talk to people, while in fight", "Kann während des Kampfes nicht mit Personen sprechen"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.npc_name);
        g.world.objects.current()->d().npc_internal_name = c.npc_name;
        talk_to_npc();
        EXPECT_EQ(g.npc_text.npc_window_open, 0);
        EXPECT_EQ(g.screen_message.text_en, c.english);
        EXPECT_EQ(g.screen_message.text_de, c.german);
        EXPECT_EQ(g.screen_message.raised, 1);
    }
    // Out of the fight the message goes and the text opens; an object not asking for it does nothing.
    g.player.in_fight = 0;
    talk_to_npc();
    EXPECT_EQ(g.npc_text.npc_window_open, 1);
    EXPECT_EQ(g.screen_message.raised, 0);
    g.npc_text.npc_window_open = 0;
    g.world.objects.current()->d().npc_show_text_on_collision = 0;
    talk_to_npc();
    EXPECT_EQ(g.npc_text.npc_window_open, 0);
}

TEST_F(NpcText, TheRememberedNpcIsReadEvenWhenAnotherObjectIsCurrent) {
    write_texts({{"talk0", "Hello"}});
    talk_to_npc();
    g.world.objects.next();  // the other object, which has no text
    g.npc_text.npc_lines[0] = "stale";
    load_npc_text();
    EXPECT_EQ(g.npc_text.npc_lines[0], "Hello");
}

TEST_F(NpcText, OnlyTextsOfMoreThanFourLinesScrollAndTheirWindowClosesItself) {
    // Passes 2-3 Down held, 4-5 Up held, from 6 B held (script above); 30 frames per pass.
    struct case_t {
        int text_lines;
        float after_down, after_up;
        bool closed_by_b;
    };
    const case_t cases[] = {{4, 0, 0, false}, {5, -30, 0, true}};
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.text_lines);
        restart(options());
        prepare();
        write_texts({{"talk0", lines_text(c.text_lines)}});
        talk_to_npc();
        begin_passes(1);
        draw_npc_text_window();
        EXPECT_EQ(g.run.game_state, state_npc_text);  // the first frame puts the game into the text state
        EXPECT_EQ(g.npc_text.npc_window_first_frame, 0);
        begin_passes(1);
        for (int k = 0; k < 30; ++k) draw_npc_text_window();
        EXPECT_EQ(g.npc_text.npc_scroll, c.after_down);
        begin_passes(2);
        for (int k = 0; k < 40; ++k) draw_npc_text_window();  // back to the start, and no further
        EXPECT_EQ(g.npc_text.npc_scroll, c.after_up);
        begin_passes(2);
        draw_npc_text_window();
        EXPECT_EQ(g.npc_text.npc_window_open, c.closed_by_b ? 0 : 1);
        EXPECT_EQ(g.run.game_state, c.closed_by_b ? state_playing : state_npc_text);
        draw_npc_text_window();
        EXPECT_EQ(g.npc_text.npc_window_first_frame, c.closed_by_b ? 1 : 0);
    }
}

TEST_F(NpcText, ScrollingDownStopsWhenTheClosingLineReachesTheTop) {
    write_texts({{"talk0", lines_text(5)}});
    talk_to_npc();
    begin_passes(2);  // Down held
    for (int k = 0; k < 300; ++k) draw_npc_text_window();
    // "[B]" is entry 5: it stops at the window's top, 5 lines of 24 pixels up.
    EXPECT_EQ(g.npc_text.npc_scroll, -120);
    EXPECT_EQ(g.npc_text.npc_last_line_y, 200);
}

}  // namespace

namespace {

TEST_F(NpcText, ThePopUpSoundPlaysOnTheFirstFrameAndAgainWhenTheInputStepCloses) {
    dir.write("pop.wav", test_support::wav_bytes(100));
    g.settings.text_window_pop_up_snd = plat::load_sound(dir / "pop.wav", false);
    ASSERT_TRUE(plat::sound_valid(g.settings.text_window_pop_up_snd));
    const auto playing = [] { return plat::sound_state(g.settings.text_window_pop_up_snd) == plat::sound_status::playing; };
    write_texts({{"talk0", "Hello"}});
    talk_to_npc();
    EXPECT_FALSE(playing());  // not before the window is drawn
    draw_npc_text_window();
    EXPECT_TRUE(playing());
    plat::stop_sound(g.settings.text_window_pop_up_snd);
    act_on_code(action_back);
    EXPECT_EQ(g.npc_text.npc_window_open, 0);
    EXPECT_EQ(g.run.game_state, state_playing);
    EXPECT_TRUE(playing());
    // B with no text open closes nothing and stays quiet.
    plat::stop_sound(g.settings.text_window_pop_up_snd);
    act_on_code(action_back);
    EXPECT_FALSE(playing());
}

}  // namespace
