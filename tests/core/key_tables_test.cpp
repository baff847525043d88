// The key table shape: its index, the value kinds, and the two file layouts every reader walks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/key_table.h"
#include "core/numbers.h"
#include "platform/platform.h"
#include "support/test_support.h"

using namespace velmoor;

namespace {

// What a test table's keys saw, one "<key>=<value as its kind gives it>" per application.
using seen_t = std::vector<std::string>;

template <const char* name>
void record_text(seen_t& seen, const key_value& v) { seen.push_back(std::string(name) + "=[" + std::string(v.text) + "]"); }
template <const char* name>
void record_integer(seen_t& seen, const key_value& v) { seen.push_back(std::string(name) + "=" + std::to_string(v.integer)); }
template <const char* name>
void record_number(seen_t& seen, const key_value& v) { seen.push_back(std::string(name) + "=" + format_number(v.number)); }

constexpr char text_key[] = "TEXT", trimmed_key[] = "TRIMMED", integer_key[] = "INTEGER", flag_key[] = "FLAG",
               flag01_key[] = "FLAG01", number_key[] = "NUMBER", marker_key[] = "MARKER";

const key_entry<seen_t&> test_entries[] = {
    {text_key, value_kind::text, record_text<text_key>},
    {trimmed_key, value_kind::trimmed, record_text<trimmed_key>},
    {integer_key, value_kind::integer, record_integer<integer_key>},
    {flag_key, value_kind::flag, record_integer<flag_key>},
    {flag01_key, value_kind::flag01, record_integer<flag01_key>},
    {number_key, value_kind::number, record_number<number_key>},
    {marker_key, value_kind::none, record_text<marker_key>},
};

// Integers read as the definition files do (tabs skipped too), so the rule is seen to be the table's.
int64_t tab_skipping_integer(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t");
    return start == std::string_view::npos ? 0 : parse_int(text.substr(start));
}

const key_table<seen_t&>& trimmed_keys() {
    static const key_table<seen_t&> table("test", test_entries, {key_trimmed, tab_skipping_integer, parse_float});
    return table;
}
const key_table<seen_t&>& exact_keys() {
    static const key_table<seen_t&> table("exact", test_entries, {key_as_read, parse_int, parse_float});
    return table;
}

class KeyTableFile : public ::testing::Test {
protected:
    // Opens a file with exactly these bytes.
    plat::line_reader& open(const std::string& bytes) {
        dir.write("keys.ini", bytes);
        EXPECT_TRUE(file.open(dir / "keys.ini"));
        return file;
    }
    test_support::temp_dir dir;
    plat::line_reader file;
    seen_t seen;
};

}  // namespace

TEST(KeyTable, IndexFindsEachEntryExactlyAsWritten) {
    const key_table<seen_t&>& table = trimmed_keys();
    ASSERT_EQ(table.entries().size(), std::size(test_entries));
    for (const auto& entry : table.entries()) EXPECT_EQ(table.find(entry.key), &entry) << entry.key;
    for (const char* not_key : {"", "text", "TEXT ", " TEXT", "TEX", "TEXTS"})
        EXPECT_EQ(table.find(not_key), nullptr) << "[" << not_key << "]";
    // A line is reduced to its key by the table's own rule before the lookup.
    EXPECT_EQ(trimmed_keys().find_line("  TEXT  "), &test_entries[0]);
    EXPECT_EQ(trimmed_keys().find_line("\tTEXT"), nullptr);  // only spaces are trimmed
    EXPECT_EQ(exact_keys().find_line("TEXT "), nullptr);
    EXPECT_EQ(exact_keys().find_line("TEXT"), &test_entries[0]);
}

TEST(KeyTable, KindsConvertByTheTableRules) {
    struct { const char* key; const char* line; std::string expected; } cases[] = {
        {text_key, "  a b  ", "TEXT=[  a b  ]"},
        {trimmed_key, "  a b  ", "TRIMMED=[a b]"},
        {trimmed_key, "\ta\t", "TRIMMED=[\ta\t]"},
        {integer_key, "\t 42x", "INTEGER=42"},  // the test table skips tabs
        {integer_key, "$ff", "INTEGER=255"},
        {integer_key, "-300", "INTEGER=-300"},
        {flag_key, "-1", "FLAG=255"},
        {flag_key, "257", "FLAG=1"},
        {flag01_key, "256", "FLAG01=1"},  // non-zero, though its low byte is 0
        {flag01_key, "0", "FLAG01=0"},
        {number_key, " 2.5", "NUMBER=2.5"},
        {number_key, "abc", "NUMBER=0"},
    };
    for (const auto& c : cases) {
        seen_t seen;
        trimmed_keys().apply(*trimmed_keys().find(c.key), c.line, seen);
        EXPECT_EQ(seen, seen_t{c.expected}) << c.key << " [" << c.line << "]";
    }
}

TEST_F(KeyTableFile, PairsTakeEveryOtherLineAsAKeyAndBlankLinesShiftThem) {
    trimmed_keys().read_pairs(open("INTEGER\n7\n\nTEXT\n v \nUNKNOWN\nTRIMMED\n x \r\n TEXT\r\n"), seen);
    // The blank line is a key, so TEXT becomes its value and " v " the next key; " TEXT" comes
    // last and gets the empty value.
    EXPECT_EQ(seen, (seen_t{"INTEGER=7", "TRIMMED=[x]", "TEXT=[]"}));
}

TEST_F(KeyTableFile, KeyedLinesTestEveryLineAndReadAValueOnlyForAKey) {
    int lines = 0;
    trimmed_keys().read_keyed_lines(open("a note\nINTEGER\n5\n\nMARKER\nTEXT\n text \nTEXT"), seen,
                                    [&lines] { ++lines; });
    EXPECT_EQ(seen, (seen_t{"INTEGER=5", "MARKER=[]", "TEXT=[ text ]", "TEXT=[]"}));
    // The note, INTEGER, the blank line, MARKER (no value line), TEXT, the last TEXT.
    EXPECT_EQ(lines, 6);
}

TEST_F(KeyTableFile, ValueLinesAreNeverTestedAsKeys) {
    exact_keys().read_keyed_lines(open("TEXT\nINTEGER\nINTEGER\n3\n"), seen);
    EXPECT_EQ(seen, (seen_t{"TEXT=[INTEGER]", "INTEGER=3"}));
}
