// The journal at the platform boundary: a replay gives the recorded clock, keys and answers pass by
// pass; unchanged passes cost one repeat line; a departing digest is named with its pass and ends
// the replay through its handler; broken journals are refused with the line they break at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/journal.h"
#include "platform/platform.h"
#include "support/test_support.h"

using test_support::read_file;
using test_support::temp_dir;

namespace {

// What the engine saw in one pass.
struct seen {
    int32_t clock = 0;
    bool space = false;
    plat::box_answer answer = plat::box_answer::ok;
    bool operator==(const seen&) const = default;
};

std::string account() { return "hp=10 world=intro"; }

// Eight passes as a main loop takes them: the clock read twice, a snapshot, a box in pass 3, the check.
std::vector<seen> play(uint32_t (*digest)(uint64_t pass)) {
    std::vector<seen> out;
    for (uint64_t pass = 1; pass <= 8; ++pass) {
        plat::begin_pass();
        plat::keyboard_snapshot();
        seen s;
        s.clock = plat::clock_ms();
        EXPECT_EQ(plat::clock_ms(), s.clock) << "every reading in a pass gives the pass's clock";
        s.space = plat::key_held(plat::key::space);
        if (pass == 3) s.answer = plat::message_box("Question", "Go on?", plat::box_buttons::yes_no);
        plat::journal_check(digest(pass), account);
        out.push_back(s);
    }
    return out;
}

uint32_t steady(uint64_t) { return 7; }
uint32_t changed_from_pass_4(uint64_t pass) { return pass >= 4 ? 8 : 7; }

bool ended = false, ended_departed = false;

TEST(Journal, ReplayGivesTheRecordedClockKeysAndAnswersAndNamesADeparture) {
    temp_dir dir;
    dir.write("script.txt", "2 key SPACE down\n4 key SPACE up\n3 answer yes\n");
    const std::string journal = dir / "run.journal";
    plat::init_options options;
    options.backend = plat::backend_kind::headless;
    options.input_script = dir / "script.txt";
    ASSERT_TRUE(plat::init(options));
    ASSERT_TRUE(plat::start_recording(journal, {{"frames", "8"}, {"world", "a b.worldmap"}}, false));
    const std::vector<seen> recorded = play(steady);
    plat::shutdown();
    ASSERT_EQ(recorded[1].space, true);
    ASSERT_EQ(recorded[2].answer, plat::box_answer::yes);

    // Passes 5 to 7 change nothing: one line and a repeat (pass 8 carries the closing account).
    const std::string text = read_file(journal);
    EXPECT_NE(text.find("\n17 K-57\n17\n*2\n17\n= hp=10 world=intro\n"), std::string::npos) << text;
    plat::journal_head head;
    std::string error;
    ASSERT_TRUE(plat::read_journal_head(journal, head, error)) << error;
    EXPECT_TRUE(head.headless);
    EXPECT_EQ(head.options, (plat::journal_options{{"frames", "8"}, {"world", "a b.worldmap"}}));

    // Without the script, the journal alone brings back every pass; a changed digest is a departure.
    struct run {
        uint32_t (*digest)(uint64_t);
        bool departs;
    } runs[] = {{steady, false}, {changed_from_pass_4, true}};
    for (const run& r : runs) {
        SCOPED_TRACE(r.departs ? "departing" : "steady");
        ASSERT_TRUE(plat::start_headless(8, 8));
        ASSERT_TRUE(plat::start_replay(journal)) << plat::last_error();
        ended = ended_departed = false;
        plat::set_replay_end_handler([](bool departed) {
            ended = true;
            ended_departed = departed;
        });
        testing::internal::CaptureStderr();
        EXPECT_EQ(play(r.digest), recorded);
        plat::begin_pass();  // the journal has no pass 9
        const std::string said = testing::internal::GetCapturedStderr();
        plat::shutdown();
        EXPECT_TRUE(ended);
        EXPECT_EQ(ended_departed, r.departs);
        EXPECT_EQ(said.find("departs from its journal at pass 4") != std::string::npos, r.departs) << said;
    }
}

TEST(Journal, BrokenJournalsAreRefusedWithTheirLine) {
    temp_dir dir;
    struct broken {
        const char* text;
        const char* says;
    } cases[] = {
        {"", "line 1: not a velmoor journal"},
        {"velmoor journal 1\noption data /x\n", "has no \"begin\" line"},
        {"velmoor journal 1\nbegin\n*3\n", "line 3: a repeat before any pass"},
        {"velmoor journal 1\nbegin\n17\nwhat\n", "line 4: unknown line"},
        {"velmoor journal 1\nbegin\n17x\n", "line 3: no clock advance"},
    };
    for (const broken& c : cases) {
        dir.write("bad.journal", c.text);
        ASSERT_TRUE(plat::start_headless(8, 8));
        EXPECT_FALSE(plat::start_replay(dir / "bad.journal")) << c.text;
        EXPECT_NE(plat::last_error().find(c.says), std::string::npos) << plat::last_error();
        EXPECT_FALSE(plat::journal_replaying());
        plat::shutdown();
    }
}

}  // namespace
