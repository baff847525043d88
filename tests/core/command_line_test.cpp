// Command-line parsing and the arguments a restarted run receives.
#include <gtest/gtest.h>

#include <vector>

#include "core/command_line.h"

using namespace velmoor;

// Parses argument vectors into a command_line, then rebuilds the vector a restarted run gets,
// which combines the original arguments with paths changed in the options since parsing.
TEST(CommandLine, ParsesEveryOption) {
    const char* argv[] = {"velmoor", "--data", "d", "--headless", "--frames", "12", "--input", "i.txt",
                          "--dump", "o.json", "--screenshot", "s.png", "--windowed", "--world", "town.worldmap"};
    command_line options;
    std::string error;
    // argv has no null terminator, so the count must match it: the program name, six options with
    // a value and two bare switches give 1 + 12 + 2 = 15.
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
    // Changed after parsing, so argv still says rel and out.json; the result must carry these two
    // values at the old positions.
    options.data_dir = "/start/rel";
    options.dump_path = "/start/out.json";
    EXPECT_EQ(restart_arguments(10, argv, options),
              (std::vector<std::string>{"velmoor", "--data", "/start/rel", "--headless", "--dump", "/start/out.json",
                                        "--world", "town.worldmap", "--input", "/abs/script.txt"}));
    const char* bare[] = {"velmoor"};
    // Fields left at their defaults must not turn into arguments.
    EXPECT_EQ(restart_arguments(1, bare, command_line{}), std::vector<std::string>{"velmoor"});
}
