// Tests of text files, paths and directory listing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/platform.h"
#include "support/test_support.h"

using test_support::read_file;
using test_support::temp_dir;

namespace {

// A failed open is recorded but does not stop the helper. A reader that is not open reports eof,
// so the loop is skipped and the caller gets an empty list, not an endless loop.
std::vector<std::string> read_all_lines(const std::string& path) {
    plat::line_reader reader;
    EXPECT_TRUE(reader.open(path));
    std::vector<std::string> lines;
    while (!reader.eof()) lines.push_back(reader.read_line());
    return lines;
}

// The content is written to disk byte for byte and the lines are what a reader must give back
// without their ends. Strings holding a zero byte are built with an explicit length, since a plain
// literal would stop at the zero.
struct line_case {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
};

// A final line end closes the last line and starts no further one, so "one\ntwo\n" gives two lines
// and an empty file none. In "a\n\n\r\n\rb\n" the ends are LF, LF, CRLF, CR and LF, which gives
// "a", three empty lines and "b". The case with ends at every place of a word puts its first LF at
// offset 7, a CR at offset 16, and a CR and its LF at offsets 31 and 32, on either side of a
// multiple of eight.
TEST(LineReader, SplitsAtEveryKindOfLineEnd) {
    const std::string long_line(100000, 'x');
    const std::vector<line_case> cases = {
        {"lf", "one\ntwo\n", {"one", "two"}},
        {"cr", "one\rtwo\r", {"one", "two"}},
        {"crlf", "one\r\ntwo\r\n", {"one", "two"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"no final end", "one\ntwo", {"one", "two"}},
        {"empty file", "", {}},
        {"only a line end", "\r\n", {""}},
        {"blank lines keep their place", "a\n\n\r\n\rb\n", {"a", "", "", "", "b"}},
        {"cr then crlf is two ends", "a\r\r\nb", {"a", "", "b"}},
        {"lf cr is two ends", "a\n\rb", {"a", "", "b"}},
        {"binary bytes", std::string("x\0y\xff\nz", 6), {std::string("x\0y\xff", 4), "z"}},
        {"long line", long_line + "\r\nend", {long_line, "end"}},
        {"ends at every place of a word", "1234567\n12345678\r\n123456789\rab\n\r\n0123456789abcde\n",
         {"1234567", "12345678", "123456789", "ab", "", "0123456789abcde"}},
    };
    temp_dir dir;
    for (const line_case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("in.txt", c.content);
        EXPECT_EQ(read_all_lines(dir.file("in.txt")), c.lines);
    }
    // Large files are mapped instead of read; they split alike, up to the last byte.
    const std::string padding(std::size_t(1) << 20, 'p');
    for (const line_case& c : cases) {
        SCOPED_TRACE(std::string("large, ") + c.name);
        // The LF closes the padding whatever follows it: even before the content "\r\n" it stays
        // an end of its own, giving the padding and one empty line. For the empty case the file
        // ends right there and must give the padding alone.
        dir.write("in.txt", padding + "\n" + c.content);
        std::vector<std::string> expected = {padding};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(read_all_lines(dir.file("in.txt")), expected);
    }
}

// Read in blocks, a file splits into the same lines as read whole, wherever a block ends: inside a
// line, between a CR and its LF, right after a line end, or with the file's end; and the line
// handed out before the last one is still whole (a key while its value is read).
TEST(LineReader, ReadInBlocksSplitsAsWhole) {
    const size_t block = plat::line_reader::block_bytes;
    // Being longer than two blocks, this line cannot fit between two block edges wherever the
    // padding puts its start, so the reader has to put it together from several reads.
    const std::string longer_than_two_blocks(2 * block + 5, 'w');
    const std::vector<line_case> cases = {
        {"crlf", "one\r\ntwo\r\n", {"one", "two"}},
        {"cr", "a\rb\rc", {"a", "b", "c"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"blank lines", "a\n\n\r\n\rb\n", {"a", "", "", "", "b"}},
        {"cr then crlf", "a\r\r\nb", {"a", "", "b"}},
        {"no final end", "key\r\nvalue", {"key", "value"}},
        {"longer than two blocks", "k\r\n" + longer_than_two_blocks + "\r\nend\r\n", {"k", longer_than_two_blocks, "end"}},
    };
    temp_dir dir;
    for (const line_case& c : cases) {
        // The first block ends at each of the first bytes of the case, and a little before them.
        for (size_t shift = 0; shift < 14; ++shift) {
            SCOPED_TRACE(std::string(c.name) + ", block edge " + std::to_string(shift) + " bytes into the case");
            // With its CRLF the padding takes block + shift - 4 bytes, and the case starts there.
            // At shift 0 the edge falls after the case's fourth byte, at 4 exactly at its start,
            // at 5 between the padding's CR and LF, and at 6 right after the last 'p'. Larger
            // shifts move the edge back into the padding.
            const std::string padding(block + shift - 4 - 2, 'p');
            dir.write("in.txt", padding + "\r\n" + c.content);
            std::vector<std::string> expected = {padding};
            expected.insert(expected.end(), c.lines.begin(), c.lines.end());
            // Both readers walk the same file in step, and the one opened whole is the measure for
            // the text, the line number and whether the line had an end.
            plat::line_reader whole, blocks;
            ASSERT_TRUE(whole.open(dir.file("in.txt")));
            ASSERT_TRUE(blocks.open_in_blocks(dir.file("in.txt")));
            std::vector<std::string> lines;
            // This view points at the text the block reader handed out, while before_copy owns its
            // bytes. Comparing them after the next call shows whether a refill overwrote that
            // text. Both are empty in the first round, and both move on each round, so only one
            // line back is held to this.
            std::string_view before;
            std::string before_copy;
            while (!blocks.eof()) {
                // Stops the test if the whole reader runs out first, since comparing on would only
                // pile up failures that follow from the first.
                ASSERT_FALSE(whole.eof());
                const std::string_view line = blocks.next_line();
                EXPECT_EQ(line, whole.next_line());
                EXPECT_EQ(before, before_copy) << "the line before was overwritten";
                EXPECT_EQ(blocks.line_ended(), whole.line_ended());
                EXPECT_EQ(blocks.line_number(), whole.line_number());
                lines.emplace_back(line);
                before = line;
                before_copy = std::string(line);
            }
            EXPECT_TRUE(whole.eof());
            EXPECT_EQ(blocks.next_line(), "");
            // The fixed list is needed besides the comparison of the two readers, which would pass
            // if both split the file wrongly in the same way.
            EXPECT_EQ(lines, expected);
        }
    }
}

// The whole lines held at a time, taken as they are, add up to the file's lines; the last one
// without a line end comes with the rest, and the byte after the rest ends a line.
TEST(LineReader, HeldLinesAreWholeLinesOfTheFile) {
    const size_t block = plat::line_reader::block_bytes;
    std::string text;
    std::vector<std::string> expected;
    // Lengths run from 0 to 36 and the ends go round CRLF, LF, CR. That order matters: a CR is
    // followed by a line that ends in CRLF, so even when that line is empty the bytes are CR CR
    // LF, two ends. A CR before an empty line ending in LF would merge into one end and make the
    // expected list wrong.
    for (int k = 0; text.size() < 3 * block; ++k) {
        expected.push_back(std::string(static_cast<size_t>(k % 37), 'a' + k % 26));
        text += expected.back() + (k % 3 == 0 ? "\r\n" : k % 3 == 1 ? "\n" : "\r");
    }
    expected.push_back("last");
    text += "last";
    temp_dir dir;
    dir.write("in.txt", text);
    plat::line_reader reader;
    ASSERT_TRUE(reader.open_in_blocks(dir.file("in.txt")));
    std::vector<std::string> lines;
    while (!reader.eof()) {
        const std::string_view held = reader.held_lines();
        ASSERT_FALSE(held.empty());
        // Reading one byte past the view is allowed only because the reader keeps a line end there
        // once everything is held; a scan for line ends can rely on it to stop. Before that point
        // the view itself has to finish with a line end.
        if (reader.all_held()) EXPECT_TRUE(held.data()[held.size()] == '\n' || held.data()[held.size()] == '\r');
        else EXPECT_TRUE(held.back() == '\n' || held.back() == '\r');
        // Take every whole line but a last one that lacks its end.
        size_t at = 0, taken = 0;
        // With "ab\r\ncd" held, the first round finds the CR at 2, takes "ab" and steps over the
        // LF, so at is 4 and taken is 1. The second round reaches the end of the view at 6 without
        // a line end and leaves "cd" where it is.
        while (at < held.size()) {
            size_t end = at;
            while (end < held.size() && held[end] != '\n' && held[end] != '\r') ++end;
            if (end == held.size()) break;
            lines.emplace_back(held.substr(at, end - at));
            at = end + 1;
            if (held[end] == '\r' && at < held.size() && held[at] == '\n') ++at;
            ++taken;
        }
        const size_t line_before = reader.line_number();
        // The caller reports both the bytes and the lines it took, and the reader's line number
        // moves on by the second figure. A wrong count would put later line numbers out without
        // changing the text.
        reader.consume(at, taken);
        EXPECT_EQ(reader.line_number(), line_before + taken);
        // Nothing was consumed, so only the unended tail is left. Reading it the ordinary way
        // brings the reader to eof; without this step the loop would see the same tail for ever.
        if (at == 0) lines.emplace_back(reader.next_line());
    }
    EXPECT_EQ(lines, expected);
}

// The end is reported as soon as the last line has been handed out, not after a read that fails,
// which is why loops may test eof before each read. Reading past it gives an empty line, so an
// empty line alone is no sign of the end.
TEST(LineReader, EndOfFileAndMissingFiles) {
    temp_dir dir;
    dir.write("one.txt", "only");
    plat::line_reader reader;
    ASSERT_TRUE(reader.open(dir.file("one.txt")));
    EXPECT_FALSE(reader.eof());
    EXPECT_EQ(reader.read_line(), "only");
    EXPECT_TRUE(reader.eof());
    EXPECT_EQ(reader.read_line(), "");
    reader.close();
    EXPECT_FALSE(reader.is_open());

    EXPECT_FALSE(reader.open(dir.file("missing.txt")));
    EXPECT_FALSE(reader.is_open());
    EXPECT_TRUE(reader.eof());
    EXPECT_NE(plat::last_error().find("missing.txt"), std::string::npos);
}

TEST(LineReader, AcceptsBackslashSeparators) {
    temp_dir dir;
    std::filesystem::create_directory(dir.path() / "sub");
    dir.write("sub/f.txt", "hello\r\n");
    EXPECT_EQ(read_all_lines(dir.dir() + "sub\\f.txt"), std::vector<std::string>{"hello"});
}

// Only write_line adds CRLF, so "tw" and "o" join into one line. The temporary sits in the
// target's own folder, where a rename can replace the target in one step, and the last listing
// shows that none is left.
TEST(LineWriter, CreateWritesCrLfAndReplacesTheTargetOnlyOnClose) {
    temp_dir dir;
    const std::string target = dir.file("save.txt");
    dir.write("save.txt", "old\r\n");
    {
        plat::line_writer w;
        ASSERT_TRUE(w.create(target));
        w.write_line("one");
        w.write_text("tw");
        w.write_line("o");
        w.write_line("");
        // Until close, the old file is untouched and the new text sits in a temporary beside it.
        EXPECT_EQ(read_file(target), "old\r\n");
        EXPECT_EQ(plat::list_directory(dir.dir(), "save.txt.tmp-*").size(), 1u);
        EXPECT_TRUE(w.close());
        EXPECT_FALSE(w.is_open());
    }
    EXPECT_EQ(read_file(target), "one\r\ntwo\r\n\r\n");
    EXPECT_EQ(plat::list_directory(dir.dir(), "*"), std::vector<std::string>{"save.txt"});
}

TEST(LineWriter, DestructorClosesAndReplaces) {
    temp_dir dir;
    {
        // The inner scope makes the writer's destructor run before the file is read. There is no
        // result to look at on this path, so code that must know whether the text was saved has to
        // call close itself.
        plat::line_writer w;
        ASSERT_TRUE(w.create(dir.file("a.txt")));
        w.write_line("kept");
    }
    EXPECT_EQ(read_file(dir.file("a.txt")), "kept\r\n");
}

TEST(LineWriter, AppendAddsToTheFileOrCreatesIt) {
    temp_dir dir;
    const std::string target = dir.file("done.txt");
    for (const char* line : {"first", "second"}) {
        plat::line_writer w;
        ASSERT_TRUE(w.append(target));
        w.write_line(line);
        EXPECT_TRUE(w.close());
    }
    EXPECT_EQ(read_file(target), "first\r\nsecond\r\n");
}

// The file is cut back to just after its last LF before anything is added: "one\r\ntw" shrinks
// from 7 bytes to 5, and "tw" to none. A trailing CR counts as an end and stays, so "one\r"
// becomes "one\rnew\r\n", which still reads as two lines.
TEST(LineWriter, AppendFirstRemovesALineThatACrashCutShort) {
    struct torn_case {
        const char* name;
        std::string before;
        std::string after;
    };
    // These are 10002 bytes that must survive. With 9000 unended bytes after them, the search for
    // the last line end has to go back a long way from the end of the file.
    const std::string long_whole = std::string(10000, 'a') + "\r\n";
    const std::vector<torn_case> cases = {
        {"torn line", "one\r\ntw", "one\r\nnew\r\n"},
        {"only a torn line", "tw", "new\r\n"},
        {"cut between cr and lf", "one\r", "one\rnew\r\n"},
        {"torn line longer than a block", long_whole + std::string(9000, 'b'), long_whole + "new\r\n"},
        {"whole lines", "one\r\n", "one\r\nnew\r\n"},
    };
    temp_dir dir;
    for (const torn_case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("done.txt", c.before);
        plat::line_writer w;
        ASSERT_TRUE(w.append(dir.file("done.txt")));
        w.write_line("new");
        EXPECT_TRUE(w.close());
        EXPECT_EQ(read_file(dir.file("done.txt")), c.after);
    }
}

TEST(LineWriter, FailsInAMissingFolder) {
    temp_dir dir;
    // One writer is used for both attempts, so a failed create must leave it closed and fit for
    // another call.
    plat::line_writer w;
    EXPECT_FALSE(w.create(dir.file("no/such/file.txt")));
    EXPECT_FALSE(w.is_open());
    EXPECT_FALSE(w.append(dir.file("no/such/file.txt")));
    EXPECT_TRUE(w.close());  // nothing open: nothing lost
}

TEST(LineReader, DropUnendedLastLineIgnoresATornAppend) {
    struct torn_case {
        const char* name;
        std::string content;
        std::vector<std::string> lines;
    };
    const std::vector<torn_case> cases = {
        {"whole lines", "a\r\nb\r\n", {"a", "b"}},
        {"torn last line", "a\r\nb\r\nhalf", {"a", "b"}},
        {"cut between cr and lf", "a\r\nb\r", {"a", "b"}},
        {"only a torn line", "half", {}},
        {"empty", "", {}},
    };
    temp_dir dir;
    for (const torn_case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("done.txt", c.content);
        plat::line_reader reader;
        ASSERT_TRUE(reader.open(dir.file("done.txt")));
        // Called after open and before the first read. It agrees with append on what a whole line
        // is: "b\r" is kept because the CR ends it, and "half" alone leaves the reader at eof at
        // once.
        reader.drop_unended_last_line();
        std::vector<std::string> lines;
        while (!reader.eof()) lines.push_back(reader.read_line());
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(LineWriter, AFailedReplacementKeepsTheOldFileAndLeavesNoTemporary) {
    temp_dir dir;
    const std::string target = dir.file("save.txt");
    dir.write("save.txt", "old\r\n");
    // A folder in the way of the rename makes the close fail after the whole text was written.
    std::filesystem::create_directory(dir.path() / "blocked");
    // A file cannot be renamed over a folder, and with something inside it the folder could not be
    // cleared away by a plain rmdir either.
    std::filesystem::create_directory(dir.path() / "blocked" / "inner");
    {
        plat::line_writer w;
        // This succeeds although the target is a folder, because only the temporary is opened
        // here. The obstacle shows at close, so a caller that checks create alone would take the
        // lost text for saved.
        ASSERT_TRUE(w.create(dir.file("blocked")));
        w.write_line("new");
        EXPECT_FALSE(w.close());
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "blocked"));
    EXPECT_TRUE(plat::list_directory(dir.dir(), "*.tmp-*").empty());
    EXPECT_EQ(read_file(target), "old\r\n");
}

TEST(PlatformDirectories, AbandonedTemporariesAreRemovedOnlyForWritersThatAreGone) {
    temp_dir dir;
    // A pid above the kernel's limit (2^22) belongs to no process.
    const std::string own = "world.worldmap.tmp-" + std::to_string(getpid());
    for (const std::string& name : {std::string("world.worldmap.tmp-9999999"), std::string("SAVE.tmp-9999998"), own,
                                    std::string("notes.tmp-abc"), std::string("world.worldmap")})
        dir.write(name, "x");
    // The two names with impossible pids are counted. The one with this process's own pid belongs
    // to a living writer, "abc" is no pid, and the plain name has no suffix, so those three stay.
    EXPECT_EQ(plat::remove_abandoned_temporaries(dir.dir()), 2);
    EXPECT_EQ(plat::list_directory(dir.dir(), "*"),
              (std::vector<std::string>{"notes.tmp-abc", "world.worldmap", own}));
    EXPECT_EQ(plat::remove_abandoned_temporaries(dir.file("missing")), 0);
}

TEST(PlatformDirectories, WritableOnlyForAnExistingFolder) {
    temp_dir dir;
    dir.write("file.txt", "x");
    EXPECT_TRUE(plat::directory_writable(dir.dir()));
    // The path exists but is a file, so existence or write permission alone is not enough.
    EXPECT_FALSE(plat::directory_writable(dir.file("file.txt")));
    EXPECT_FALSE(plat::directory_writable(dir.file("missing/")));
}

TEST(PlatformDirectories, ListMatchesPatternsOnRegularFilesSorted) {
    temp_dir dir;
    for (const char* name : {"b.txt", "a.txt", "B.TXT", "ab.dat", "save1.sav", "save12.sav", ".hidden"})
        dir.write(name, "x");
    // The name fits "*.txt", yet no expected list holds it, as only regular files are listed.
    std::filesystem::create_directory(dir.path() / "folder.txt");
    struct list_case {
        const char* pattern;
        std::vector<std::string> names;
    };
    // Matching heeds case, "*" stands for any run of characters, even an empty one, and "?" for
    // exactly one, so "save?.sav" leaves out save12.sav. "*a*a*" needs two: ab.dat has them at 0
    // and 4, while a.txt has only one. Names sort by byte value, which puts the dot before
    // capitals and capitals before small letters. An empty pattern matches nothing.
    const std::vector<list_case> cases = {
        {"*.txt", {"a.txt", "b.txt"}},
        {"*.TXT", {"B.TXT"}},
        {"?.txt", {"a.txt", "b.txt"}},
        {"save?.sav", {"save1.sav"}},
        {"save*.sav", {"save1.sav", "save12.sav"}},
        {"*", {".hidden", "B.TXT", "a.txt", "ab.dat", "b.txt", "save1.sav", "save12.sav"}},
        {"a*t", {"a.txt", "ab.dat"}},
        {"*a*a*", {"ab.dat", "save1.sav", "save12.sav"}},
        {"*b*t", {"ab.dat", "b.txt"}},
        {"s*1*", {"save1.sav", "save12.sav"}},
        {"ab.dat", {"ab.dat"}},
        {"nothing*", {}},
        {"", {}},
    };
    for (const list_case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(plat::list_directory(dir.dir(), c.pattern), c.names);
    }
    EXPECT_TRUE(plat::list_directory(dir.file("missing"), "*").empty());
}

// A true result from create_directory means the folder was made by this call, so a caller that
// only needs it to be there must ask directory_exists as well. The file and folder checks exclude
// each other: an existing folder is no file.
TEST(PlatformDirectories, CreateExistsAndDelete) {
    temp_dir dir;
    const std::string sub = dir.file("saves");
    EXPECT_FALSE(plat::directory_exists(sub));
    EXPECT_TRUE(plat::create_directory(sub));
    EXPECT_TRUE(plat::directory_exists(sub));
    EXPECT_FALSE(plat::file_exists(sub));
    EXPECT_FALSE(plat::create_directory(sub));                        // already there
    EXPECT_FALSE(plat::create_directory(dir.file("a/b")));            // one level only

    dir.write("saves/x.sav", "1");
    EXPECT_TRUE(plat::file_exists(dir.dir() + "saves\\x.sav"));
    EXPECT_TRUE(plat::delete_file(dir.dir() + "saves\\x.sav"));
    EXPECT_FALSE(plat::file_exists(dir.file("saves/x.sav")));
    EXPECT_FALSE(plat::delete_file(dir.file("saves/x.sav")));
}

TEST(PlatformPaths, NativePathAndDirectories) {
    EXPECT_EQ(plat::native_path("data\\ini\\ini.ini"), "data/ini/ini.ini");
    EXPECT_EQ(plat::native_path("a/b"), "a/b");
    const std::string cwd = plat::current_directory();
    ASSERT_FALSE(cwd.empty());
    // The closing slash lets callers append a file name directly.
    EXPECT_EQ(cwd.back(), '/');
    EXPECT_TRUE(plat::directory_exists(cwd));
}

// XDG_DATA_HOME counts only when it is an absolute path; unset, empty or relative, it gives way to
// .local/share under HOME. The result ends in exactly one slash whether or not the variable had
// one.
TEST(PlatformPaths, ProfileDirectoryFollowsXdg) {
    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    const char* old_home = std::getenv("HOME");
    // The values are copied because a later setenv or unsetenv may invalidate the pointers that
    // getenv returned.
    const std::string saved_xdg = old_xdg ? old_xdg : "", saved_home = old_home ? old_home : "";
    struct profile_case {
        const char* xdg;   // nullptr: unset
        const char* home;
        const char* expected;
    };
    const profile_case cases[] = {
        {"/xdg/data", "/home/u", "/xdg/data/"},
        {"/xdg/data/", "/home/u", "/xdg/data/"},
        {nullptr, "/home/u", "/home/u/.local/share/"},
        {"", "/home/u", "/home/u/.local/share/"},
        {"relative/path", "/home/u/", "/home/u/.local/share/"},
    };
    for (const profile_case& c : cases) {
        SCOPED_TRACE(c.expected);
        if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1);
        else unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(plat::profile_directory(), c.expected);
    }
    // The old pointer serves only to tell whether the variable was set, and the text comes from
    // the copy. One that was unset is removed again, not left empty, so later tests in this
    // process find it as it was.
    if (old_xdg) setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    if (old_home) setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace
