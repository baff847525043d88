// Command-line parsing, the help, version and manual page, the installed demo game, and the
// arguments a restarted run receives.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <vector>

#include "core/command_line.h"
#include "support/test_support.h"

using namespace velmoor;

// Checks how arguments become a command_line, how a restart turns them back into arguments, and
// where the game data is looked for. Each parse starts from a fresh command_line, so no test
// depends on another. The help test takes the options from the help text and holds the usage line,
// the manual page source and the parser against them, so an option shown in the help has to be
// known to all of these. The demo game test builds its folders in a temporary directory.
TEST(CommandLine, ParsesEveryOption) {
    const char* argv[] = {"velmoor", "--data", "d", "--headless", "--frames", "12", "--input", "i.txt",
                          "--dump", "o.json", "--screenshot", "s.png", "--windowed", "--world", "town.worldmap"};
    command_line options;
    std::string error;
    // The count must follow the array: the program name, six options with a value and two flags
    // make 1 + 12 + 2 = 15.
    ASSERT_TRUE(parse_command_line(15, argv, options, error)) << error;
    EXPECT_EQ(options.data_dir, "d");
    EXPECT_TRUE(options.headless);
    EXPECT_TRUE(options.windowed);
    EXPECT_EQ(options.frames, 12);
    EXPECT_EQ(options.input_script, "i.txt");
    EXPECT_EQ(options.dump_path, "o.json");
    EXPECT_EQ(options.screenshot_path, "s.png");
    EXPECT_EQ(options.start_world, "town.worldmap");
}

TEST(CommandLine, RestartGetsTheAbsolutePathsAndKeepsTheRest) {
    const char* argv[] = {"velmoor", "--data", "rel", "--headless", "--dump", "out.json", "--world", "town.worldmap",
                          "--input", "/abs/script.txt"};
    command_line options;
    std::string error;
    ASSERT_TRUE(parse_command_line(10, argv, options, error));
    // Set by hand, as if the relative paths had been resolved against /start. Only these two
    // values may differ from argv in the result; the world name is no path and stays as typed, and
    // the order is kept.
    options.data_dir = "/start/rel";
    options.dump_path = "/start/out.json";
    EXPECT_EQ(restart_arguments(10, argv, options),
              (std::vector<std::string>{"velmoor", "--data", "/start/rel", "--headless", "--dump", "/start/out.json",
                                        "--world", "town.worldmap", "--input", "/abs/script.txt"}));
    // Without arguments the defaults of command_line must not turn into options of the restarted
    // run.
    const char* bare[] = {"velmoor"};
    EXPECT_EQ(restart_arguments(1, bare, command_line{}), std::vector<std::string>{"velmoor"});
}

TEST(CommandLine, HelpVersionAndControlsAreOptionsOfTheirOwn) {
    struct flag_case {
        const char* arg;
        bool command_line::*flag;
    };
    // The pointer to member lets one loop check a different flag for each argument; -h and --help
    // must set the same one.
    for (const flag_case& c : {flag_case{"--help", &command_line::help}, flag_case{"-h", &command_line::help},
                               flag_case{"--version", &command_line::version},
                               flag_case{"--controls", &command_line::controls}}) {
        SCOPED_TRACE(c.arg);
        const char* argv[] = {"velmoor", c.arg};
        command_line options;
        std::string error;
        ASSERT_TRUE(parse_command_line(2, argv, options, error)) << error;
        EXPECT_TRUE(options.*c.flag);
    }
    EXPECT_EQ(version_text(), std::string("velmoor ") + VELMOOR_VERSION + "\n");
    // regex_match has to cover the whole text, so 1.2.3 passes while 1.2 and 1.2.3-rc fail.
    EXPECT_TRUE(std::regex_match(VELMOOR_VERSION, std::regex(R"(\d+\.\d+\.\d+)")));
    const char* argv[] = {"velmoor", "-x"};
    command_line options;
    std::string error;
    // The error must repeat the argument, so that the user sees which one was refused.
    EXPECT_FALSE(parse_command_line(2, argv, options, error));
    EXPECT_EQ(error, "unknown argument -x");
}

// --help names every option with a line of its own, the usage line names them all, and the manual
// page says the same.
TEST(CommandLine, HelpAndTheManualPageNameEveryOption) {
    const std::string help = help_text();
    std::string manual = test_support::read_file(VELMOOR_SOURCE_DIR "/dist/velmoor.6.in");
    // The page source writes a dash as a backslash and a dash, so --help is found only after this.
    // Each replacement shortens the text by one character, which ends the loop.
    for (size_t at; (at = manual.find("\\-")) != std::string::npos;) manual.replace(at, 2, "-");
    std::istringstream lines(help);
    std::string line;
    std::getline(lines, line);
    // getline drops the line end, so usage_text() has to come without one.
    EXPECT_EQ(line, usage_text());
    int options = 0;
    while (std::getline(lines, line)) {
        // rfind from position 0 can match only at the start, which makes this a prefix test;
        // continuation lines and headings are passed over.
        if (line.rfind("  -", 0) != 0) continue;
        ++options;
        std::istringstream words(line);
        std::string option;
        words >> option;
        // For "-h, --help" the usage line is searched for --help, while the manual page and the
        // parser are tried with -h. With a single form both names are the same.
        std::string long_form = option;
        if (option.back() == ',') {  // "-h, --help"
            option.pop_back();
            words >> long_form;
        }
        SCOPED_TRACE(option);
        // The bracket is left open because a value may follow the name, as in [--data DIR].
        EXPECT_NE(std::string(usage_text()).find("[" + long_form), std::string::npos) << usage_text();
        const bool in_manual = manual.find(".B " + option) != std::string::npos ||
                               manual.find(".BI " + option) != std::string::npos ||
                               manual.find(".BR " + option) != std::string::npos;
        EXPECT_TRUE(in_manual) << "the manual page has no entry for " << option;
        // Each option the help names is one the parser takes (with a value where it needs one).
        const std::string value = line.find(" DIR ") != std::string::npos || line.find(" N ") != std::string::npos ||
                                          line.find(" FILE ") != std::string::npos || line.find(" NAME ") != std::string::npos
                                      ? "7"
                                      : "";
        // "7" serves as a number as well as a file, folder or world name. A flag is parsed with a
        // count of 2, so the empty third entry is never looked at.
        const char* argv[] = {"velmoor", option.c_str(), value.c_str()};
        command_line parsed;
        std::string error;
        EXPECT_TRUE(parse_command_line(value.empty() ? 2 : 3, argv, parsed, error)) << error;
    }
    // Without a lower bound the test would pass on a help text in which the loop recognised no
    // option line.
    EXPECT_GE(options, 14);
}

TEST(CommandLine, TheInstalledDemoGameIsFoundBesideTheProgram) {
    test_support::temp_dir dir;
    dir.write("prefix/share/velmoor/data/ini/ini.ini", "");
    // The bin folder must exist although it stays empty: the system resolves prefix/bin/../share
    // through it.
    std::filesystem::create_directories(dir / "prefix/bin");
    // The result keeps the ".." as joined, so the comparison is with the path as written, not a
    // normalised one.
    EXPECT_EQ(default_data_tree(dir / "prefix/bin/", "../share/velmoor", "/source"),
              dir / "prefix/bin/../share/velmoor");
    // No share folder lies beside this program folder, so the fallback is returned; an empty
    // program folder, below, gives the same.
    EXPECT_EQ(default_data_tree(dir / "elsewhere/bin/", "../share/velmoor", "/source"), "/source");
    EXPECT_EQ(default_data_tree("", "../share/velmoor", "/source"), "/source");
}
