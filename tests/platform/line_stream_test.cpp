// The reader of a file's first lines: the same lines as line_reader for any line end, also where
// a line end straddles two buffer fills, lines cut to their limit, and memory that stays small
// whatever the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/test_support.h"

namespace {

using test_support::temp_dir;

std::vector<std::string> stream_lines(const std::string& path, size_t longest, size_t at_most = 1000000) {
    plat::line_stream in;
    EXPECT_TRUE(in.open(path));
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < at_most && in.next_line(line, longest)) lines.push_back(line);
    return lines;
}

std::vector<std::string> reader_lines(const std::string& path) {
    plat::line_reader in;
    EXPECT_TRUE(in.open(path));
    std::vector<std::string> lines;
    while (!in.eof()) lines.push_back(in.read_line());
    return lines;
}

TEST(LineStream, ReadsTheLinesLineReaderReads) {
    temp_dir dir;
    const std::string chunk(64 * 1024, 'c');  // the stream's buffer
    struct case_t {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"one line without an end", "one"},
        {"LF, CR and CR LF", "a\nb\rc\r\nd"},
        {"empty lines of every end", "\n\r\r\n\n"},
        {"a last line end", "a\r\n"},
        {"CR LF across two fills", chunk.substr(1) + "\r\nnext\r\n"},
        {"CR at the end of a fill, CR next", chunk.substr(1) + "\r\rnext"},
        {"CR as the last byte", chunk.substr(1) + "\r"},
        {"LF as the first byte of a fill", chunk + "\nafter"},
        {"a line over three fills", std::string(3 * chunk.size() + 5, 'x') + "\nshort"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("text.txt", c.text);
        EXPECT_EQ(stream_lines(dir / "text.txt", 1u << 30), reader_lines(dir / "text.txt"));
    }
}

TEST(LineStream, KeepsOnlyTheFirstBytesOfALongLine) {
    temp_dir dir;
    dir.write("long.txt", "0123456789" + std::string(200000, 'z') + "\nsecond\r\n\r\nshort");
    EXPECT_EQ(stream_lines(dir / "long.txt", 4), (std::vector<std::string>{"0123", "seco", "", "shor"}));
    EXPECT_EQ(stream_lines(dir / "long.txt", 0), (std::vector<std::string>{"", "", "", ""}));
}

TEST(LineStream, MissingFilesAndReopening) {
    temp_dir dir;
    plat::line_stream in;
    EXPECT_FALSE(in.open(dir / "missing.txt"));
    EXPECT_FALSE(in.is_open());
    EXPECT_NE(plat::last_error().find("missing.txt"), std::string::npos);
    std::string line = "left over";
    EXPECT_FALSE(in.next_line(line, 10));
    EXPECT_EQ(line, "");
    dir.write("a.txt", "first\r\nrest");
    dir.write("b.txt", "other");
    ASSERT_TRUE(in.open(dir / "a.txt"));
    ASSERT_TRUE(in.next_line(line, 10));
    EXPECT_EQ(line, "first");
    // Opened again, it starts at the new file's beginning, with nothing of the old one pending.
    ASSERT_TRUE(in.open(dir / "b.txt"));
    ASSERT_TRUE(in.next_line(line, 10));
    EXPECT_EQ(line, "other");
    EXPECT_FALSE(in.next_line(line, 10));
    in.close();
    EXPECT_FALSE(in.is_open());
}

// A file of one 48 MB line: the whole file neither mapped nor copied, and the next line found.
TEST(LineStream, AHugeLineCostsNoMemory) {
    temp_dir dir;
    {
        std::string text(48u << 20, 'q');
        text += "\nend\n";
        dir.write("huge.txt", text);
    }
    test_support::reset_peak_memory();
    const uint64_t before = test_support::peak_memory();
    plat::line_stream in;
    ASSERT_TRUE(in.open(dir / "huge.txt"));
    std::string line;
    ASSERT_TRUE(in.next_line(line, 300));
    EXPECT_EQ(line, std::string(300, 'q'));
    ASSERT_TRUE(in.next_line(line, 300));
    EXPECT_EQ(line, "end");
    EXPECT_FALSE(in.next_line(line, 300));
    if (before > 0) {
        EXPECT_LT(test_support::peak_memory(), before + (8u << 20));
    }
}

}  // namespace
