// --list-keys and the other listings: each is the engine's own table, and the binary prints it
// without starting.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/configuration.h"
#include "core/player_core_file.h"
#include "engine/key_listing.h"
#include "simulation/transitions.h"
#include "world/ai_kinds.h"
#include "presentation/interface_settings.h"
#include "support/test_support.h"
#include "world/definition_reader.h"
#include "world/world_file.h"

using namespace velmoor;

namespace {

// Checks the tab-separated listings of the engine's tables against the tables themselves and
// against the lookups the readers use. Two small parsers turn listing text back into fields: one
// insists on three columns for the keys, the other takes any number for the AI kinds and the
// links. Further tests run the binary in an empty temporary directory, where its output must equal
// the text built in this process and the directory must stay empty.
struct listed_key {
    std::string table, key, kind;
};

// Cuts each line at its first two tabs, so "links", tab, "A", tab, "B" has tabs at 5 and 7 and a
// key of 7 - 5 - 1 = 1 character. Malformed lines are reported with EXPECT, since ASSERT cannot be
// used in a function that returns a value, and parsing goes on with the next line.
std::vector<listed_key> parse_listing(const std::string& text) {
    std::vector<listed_key> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // With no tab at all, first is npos and first + 1 wraps to 0, so the second search finds
        // nothing either and second is npos too.
        const size_t first = line.find('\t'), second = line.find('\t', first + 1);
        EXPECT_NE(second, std::string::npos) << line;
        EXPECT_EQ(line.find('\t', second + 1), std::string::npos) << line;
        // A line with fewer than two tabs is dropped after the report, because the substr
        // arithmetic below needs both positions.
        if (second == std::string::npos) continue;
        out.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1)});
    }
    return out;
}

// (key, kind name) of every entry of a table, in table order.
template <class Table>
std::vector<std::pair<std::string, std::string>> entries_of(const Table& table) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& entry : table.entries())
        out.emplace_back(std::string(entry.key), std::string(value_kind_name(entry.kind)));
    return out;
}

}  // namespace

TEST(KeyListing, ListsEveryTableOfTheReadersInOrder) {
    const std::vector<listed_key> listed = parse_listing(key_listing());
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> by_table;
    std::vector<std::string> table_order;
    for (const listed_key& k : listed) {
        // A name is added when it differs from the last one added, so a table whose lines were
        // split into two runs would show up twice and fail the comparison below.
        if (table_order.empty() || table_order.back() != k.table) table_order.push_back(k.table);
        by_table[k.table].emplace_back(k.key, k.kind);
    }
    // Grouped: each table appears as one run of lines.
    EXPECT_EQ(table_order, (std::vector<std::string>{"configuration", "effects", "player_core", "interface",
                                                      "definition", "world_head", "world_body", "links"}));
    // These compare vectors, so the order of the keys within a table counts as well as their names
    // and kinds. A table absent from the listing compares as an empty vector.
    EXPECT_EQ(by_table["configuration"], entries_of(configuration_keys()));
    EXPECT_EQ(by_table["effects"], entries_of(effects_keys()));
    EXPECT_EQ(by_table["player_core"], entries_of(player_core_keys()));
    EXPECT_EQ(by_table["interface"], entries_of(interface_keys()));
    EXPECT_EQ(by_table["definition"], entries_of(definition_table()));
    EXPECT_EQ(by_table["world_head"], entries_of(world_head_keys()));
    EXPECT_EQ(by_table["world_body"], entries_of(world_body_keys()));
    EXPECT_EQ(by_table["links"], entries_of(link_keys()));
    // The count is fixed here, so adding or removing a definition key means changing this number
    // too.
    EXPECT_EQ(by_table["definition"].size(), 145u);

    std::set<std::string> seen;
    // The same key may occur in two tables but not twice in one. The tab keeps the joined text
    // unambiguous, since the parser has already split at the tabs.
    for (const listed_key& k : listed) EXPECT_TRUE(seen.insert(k.table + "\t" + k.key).second) << k.key;
}

// Works in both directions: the first loop takes listed keys to the reader's lookup, and the last
// one takes the definition keys back to the listing.
TEST(KeyListing, TheReadersLookUpTheListedKeys) {
    const std::vector<listed_key> listed = parse_listing(key_listing());
    for (const listed_key& k : listed) {
        SCOPED_TRACE(k.table + " " + k.key);
        if (k.table == "configuration") {
            EXPECT_TRUE(is_engine_setting(k.key));
        } else if (k.table == "player_core") {
            EXPECT_TRUE(is_player_core_key(k.key));
        }
        if (k.table == "definition") {
            const definition_key* entry = find_definition_key(k.key);
            // Fatal, because the next line reads through the pointer.
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(value_kind_name(entry->kind), k.kind);
            // A definition key line is the key and a "." (or the key alone when it holds "#").
            const std::string line = k.key.find('#') != std::string::npos ? k.key : " " + k.key + ".note ";
            // For a key object_foo the line is " object_foo.note ", so the lookup has to drop the
            // leading space and everything from the dot on.
            EXPECT_EQ(definition_key_of(line), k.key);
        }
    }
    // Every definition key is listed, under its own kind.
    std::set<std::string> definition_lines;
    for (const listed_key& k : listed)
        if (k.table == "definition") definition_lines.insert(k.key + " " + k.kind);
    for (const definition_key& entry : definition_keys())
        EXPECT_EQ(definition_lines.count(std::string(entry.key) + " " + std::string(value_kind_name(entry.kind))), 1u)
            << entry.key;
}

TEST(KeyListing, TheBinaryPrintsTheListingAndEndsWithoutData) {
    const char* argv[] = {"velmoor", "--list-keys"};
    command_line options;
    std::string error;
    ASSERT_TRUE(parse_command_line(2, argv, options, error)) << error;
    EXPECT_EQ(options.listing, "keys");
    // A default command_line names no listing, which keeps a start without the option distinct
    // from a request for one.
    EXPECT_TRUE(command_line{}.listing.empty());

    // A started game would log and make its profile folder; the listing leaves the folder empty.
    test_support::temp_dir dir;
    const test_support::run_result run = test_support::run_velmoor("--list-keys", dir.dir(), dir.dir());
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output, key_listing());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

namespace {

// Keeps empty fields and whatever follows the last tab, so a line with n tabs gives n + 1 fields
// and an empty line gives one empty field. Callers check the number of columns themselves.
std::vector<std::vector<std::string>> fields_of(const std::string& text) {
    std::vector<std::vector<std::string>> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        size_t start = 0, tab;
        while ((tab = line.find('\t', start)) != std::string::npos) {
            fields.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        fields.push_back(line.substr(start));
        out.push_back(fields);
    }
    return out;
}

}  // namespace

TEST(KeyListing, AiKindsAreTheReadersNamesAndNumbers) {
    const auto lines = fields_of(ai_kind_listing());
    ASSERT_EQ(lines.size(), ai_kind_table().size());
    for (const auto& fields : lines) {
        ASSERT_EQ(fields.size(), 2u);
        EXPECT_EQ(std::to_string(ai_kind_from_name(fields[0])), fields[1]) << fields[0];
        // If the lookup and the listing both gave 0 for a name, the comparison above would still
        // pass; this one would not.
        EXPECT_NE(fields[1], "0") << fields[0];
    }
}

TEST(KeyListing, LinksAreWhatThePortalRuleLooksUp) {
    const auto lines = fields_of(link_listing());
    size_t expected = 0;
    // A link that names no worlds takes one line, otherwise it takes one line per world: two links
    // with 0 and 3 worlds make 1 + 3 = 4 lines.
    for (const portal_link& link : portal_links()) expected += link.worlds.empty() ? 1 : link.worlds.size();
    ASSERT_EQ(lines.size(), expected);
    int redirects = 0;
    for (const auto& fields : lines) {
        ASSERT_EQ(fields.size(), 5u);
        SCOPED_TRACE(fields[0] + " portal " + fields[1]);
        // A world no row names stands for the rows of any other world.
        const std::string world = fields[0] == "*" ? "no_row_names_this.worldmap" : fields[0];
        // The lookup takes the portal number from the second column and the world from the first,
        // so a row hidden behind an earlier match would show a wrong destination below.
        const portal_link* link = find_portal_link(std::stoi(fields[1]), world);
        ASSERT_NE(link, nullptr);
        // An empty destination is printed as the word "previous".
        EXPECT_EQ(fields[2], link->destination.empty() ? "previous" : std::string(link->destination));
        EXPECT_TRUE(fields[3] == "full" || fields[3] == "no_previous" || fields[3] == "plain") << fields[3];
        if (fields[4] != "-") {
            ++redirects;
            EXPECT_TRUE(link->redirect);
            EXPECT_EQ(fields[0], quest_done_redirect_rule().from);
            EXPECT_EQ(fields[4], quest_done_redirect_rule().to);
        }
    }
    // Exactly one line carries a redirect, so a second world or portal with one needs a new count
    // here.
    EXPECT_EQ(redirects, 1);
}

TEST(KeyListing, EveryListingIsNamedAndPrintedWithoutData) {
    struct listing_case {
        std::string args, name;
    } cases[] = {{"--list-keys", "keys"}, {"--list keys", "keys"}, {"--list ai-kinds", "ai-kinds"},
                 {"--list links", "links"}, {"--list-links", "links"},
                 {"--list world-changes", "world-changes"}};
    test_support::temp_dir dir;
    for (const listing_case& c : cases) {
        SCOPED_TRACE(c.args);
        const test_support::run_result run = test_support::run_velmoor(c.args, dir.dir(), dir.dir());
        EXPECT_EQ(run.exit_code, 0) << run.output;
        // The optional is opened with value(), which throws if the engine does not know the name,
        // so a mistyped case fails instead of comparing with nothing.
        EXPECT_EQ(run.output, engine_listing(c.name).value());
    }
    EXPECT_FALSE(engine_listing("nothing").has_value());
    const test_support::run_result unknown = test_support::run_velmoor("--list nothing", dir.dir(), dir.dir());
    // An unknown name ends with 2, not the 0 of a printed listing, and the folder check below
    // covers this run as well.
    EXPECT_EQ(unknown.exit_code, 2);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}
