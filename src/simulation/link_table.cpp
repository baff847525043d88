// The portal link table: where each door of each world leads. Read from the link file that the
// configuration names (LINK_TABLE); without one, the built-in table of the demo's worlds.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/diagnostics.h"
#include "core/numbers.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "simulation/transitions.h"

namespace velmoor {
namespace {

using k = link_kind;

// The built-in table, kept for data written before links were data.
const std::vector<portal_link>& built_in_links() {
    // The lambda runs once, on the first call, and the vector lives until the program ends, so
    // references and pointers to its rows stay good between calls.
    static const std::vector<portal_link> rows = [] {
        struct row {
            int32_t portal;
            std::vector<std::string> worlds;
            const char* destination;
            link_kind kind;
            // Set in one row only, portal 0 of 0.worldmap: there the quest-done redirect may take
            // the place of swamptown.worldmap.
            uint8_t redirect;
        };
        // A row without worlds is what a portal falls back to when no other row names the current
        // world: portal 8 leads from 0.worldmap to 1.worldmap, but from town.worldmap to
        // intro.worldmap. An empty destination, as for portal 1 of def_house.worldmap, means the
        // way back to the previous world.
        const row table[] = {
        {0, {"in_town_town.worldmap"}, "town.worldmap", k::full, 0},
        {0, {"attack_up_house.worldmap", "shield_up_house.worldmap", "power_up_house.worldmap"}, "in_town_town.worldmap", k::full, 0},
        {0, {"swamp_power_up_house.worldmap", "swamp_shield_up_house.worldmap", "swamp_attack_up_house.worldmap"}, "swamptown_attack.worldmap", k::full, 0},
        {0, {"swamp_power_up_house_win.worldmap", "swamp_shield_up_house_win.worldmap", "swamp_attack_up_house_win.worldmap"}, "swamptown_win.worldmap", k::full, 0},
        {0, {"def_house.worldmap"}, "in_town_town.worldmap", k::full, 0},
        {0, {"dark_temple.worldmap"}, "swamptown_win.worldmap", k::full, 0},
        {0, {"town.worldmap"}, "in_town_town.worldmap", k::full, 0},
        {0, {"0.worldmap"}, "swamptown.worldmap", k::full, 1},
        {0, {"dungeon_0_2.worldmap"}, "0.worldmap", k::full, 0},
        {0, {"dungeon_0_2_01.worldmap"}, "dungeon_0_2.worldmap", k::full, 0},
        {0, {"swamptown.worldmap"}, "swamp_house.worldmap", k::full, 0},
        {0, {"swamp_house.worldmap"}, "swamptown_attack.worldmap", k::full, 0},
        {0, {"swamp_house_fight_win.worldmap"}, "swamptown_win.worldmap", k::full, 0},
        {0, {"swamptown_win.worldmap"}, "swamp_house_fight_win.worldmap", k::full, 0},
        {1, {"0.worldmap"}, "town.worldmap", k::no_previous, 0},
        {1, {"in_town_town.worldmap"}, "attack_up_house.worldmap", k::full, 0},
        {1, {"town.worldmap"}, "in_town_town.worldmap", k::full, 0},
        {1, {"dungeon_0_2.worldmap"}, "dungeon_0_2_01.worldmap", k::full, 0},
        {1, {"def_house.worldmap"}, "", k::plain, 0},
        {1, {"swamptown.worldmap"}, "swamp_attack_up_house.worldmap", k::full, 0},
        {1, {"swamptown_win.worldmap"}, "swamp_attack_up_house_win.worldmap", k::full, 0},
        {2, {"in_town_town.worldmap"}, "shield_up_house.worldmap", k::full, 0},
        {2, {"0.worldmap"}, "dungeon_0_2.worldmap", k::full, 0},
        {2, {"swamptown.worldmap"}, "swamp_shield_up_house.worldmap", k::full, 0},
        {2, {"swamptown_win.worldmap"}, "swamp_shield_up_house_win.worldmap", k::full, 0},
        {3, {"in_town_town.worldmap"}, "def_house.worldmap", k::full, 0},
        {3, {"swamptown.worldmap"}, "swamp_power_up_house.worldmap", k::full, 0},
        {3, {"swamptown_win.worldmap"}, "swamp_power_up_house_win.worldmap", k::full, 0},
        {4, {"in_town_town.worldmap"}, "power_up_house.worldmap", k::full, 0},
        {4, {"swamptown.worldmap", "swamptown_win.worldmap"}, "0.worldmap", k::full, 0},
        {5, {"swamptown_win.worldmap"}, "dark_temple.worldmap", k::full, 0},
        // The end of the game: without this row no door leads to the end world and its end screen.
        {1, {"dark_temple.worldmap"}, "endofworld.worldmap", k::full, 0},
        {8, {"0.worldmap"}, "1.worldmap", k::no_previous, 0},
        {8, {}, "intro.worldmap", k::plain, 0},
        {9, {"town.worldmap"}, "0.worldmap", k::no_previous, 0},
        {9, {"0.worldmap"}, "town.worldmap", k::no_previous, 0},
        {9, {"1.worldmap"}, "0.worldmap", k::no_previous, 0},
        {9, {}, "intro.worldmap", k::plain, 0},
        };
        std::vector<portal_link> out;
        for (const row& r : table) out.push_back({r.portal, r.worlds, r.destination, r.kind, r.redirect, {}, 0});
        return out;
    }();
    return rows;
}

// This pair counts only while no link file is loaded; see quest_done_redirect_rule().
constexpr std::string_view built_in_redirect_from = "0.worldmap";
constexpr std::string_view built_in_redirect_to = "swamptown_win.worldmap";
// The destination that stands for the way back to the world left.
constexpr std::string_view previous_world_word = "#PREVIOUS";

// One table or the other, never a mix: a loaded link file without a usable row leaves every portal
// without a link.
const std::vector<portal_link>& in_effect() {
    // Tests and tools that read no configuration see the built-in table.
    return g.transitions.links_loaded ? g.transitions.links : built_in_links();
}

void warn(const plat::line_reader& file, const std::string& text) {
    report_problem(file.path(), file.line_number(), plat::log_level::warning, text);
}

// A world name of a link row: a plain file name, or the row could lead out of the world folder.
bool plain_name(const link_reading& r, std::string_view name) {
    // Both kinds of slash are refused, whatever the platform. An empty name is refused too,
    // because an empty destination already stands for the way back.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos) {
        warn(r.file, "\"" + std::string(name) + "\" is no plain world file name; the row is left out");
        return false;
    }
    return true;
}

// The row opened by the latest NEXTLINK:, or null with a warning when there is none yet. The
// pointer holds only until the next row is added, as the vector may then move its rows, so each
// handler asks for it anew.
portal_link* row_of(link_reading& r) {
    if (r.rows.empty()) {
        warn(r.file, "a link key before the first NEXTLINK:; it is skipped");
        return nullptr;
    }
    return &r.rows.back();
}

using v_t = const key_value&;

// The LINK_ keys change the row opened last, so NEXTLINK: has to come before them. The two
// QUEST_REDIRECT_ keys belong to the whole file and need no row.
const key_entry<link_reading&> link_entries[] = {
    {"NEXTLINK:", value_kind::none, [](link_reading& r, v_t) {
         // The new row starts with the defaults of portal_link: portal 0, no worlds, kind full and
         // an empty destination. Keys that the file leaves out keep these values.
         r.rows.push_back({});
         r.rows.back().file = r.file.path();
         r.rows.back().line = static_cast<int64_t>(r.file.line_number());
     }},
    {"LINK_PORTAL:", value_kind::integer, [](link_reading& r, v_t v) {
         portal_link* row = row_of(r);
         if (!row) return;
         if (v.integer < 0 || v.integer > 9) warn(r.file, "a portal number is 0 to 9; the row is left out");
         // -1 marks a row that read_link_table() drops: 9 is stored as 9, 10 becomes -1. The range
         // is tested on the wide value, before the cast could cut it.
         row->portal = v.integer < 0 || v.integer > 9 ? -1 : static_cast<int32_t>(v.integer);
     }},
    {"LINK_WORLD:", value_kind::trimmed, [](link_reading& r, v_t v) {
         portal_link* row = row_of(r);
         if (!row) return;
         // Each further LINK_WORLD: adds a world to the row. A bad name marks the row instead of
         // just being skipped, since a row left with an empty list would apply in any other world.
         if (plain_name(r, v.text)) row->worlds.emplace_back(v.text);
         else row->portal = -1;
     }},
    {"LINK_TO:", value_kind::trimmed, [](link_reading& r, v_t v) {
         portal_link* row = row_of(r);
         if (!row) return;
         // The way back is stored as an empty destination, which portal() replaces with the
         // previous world.
         if (v.text == previous_world_word) row->destination.clear();
         else if (plain_name(r, v.text)) row->destination = std::string(v.text);
         else row->portal = -1;
     }},
    {"LINK_KIND:", value_kind::trimmed, [](link_reading& r, v_t v) {
         portal_link* row = row_of(r);
         if (!row) return;
         // The words are compared exactly, capitals included.
         if (v.text == "FULL") row->kind = k::full;
         else if (v.text == "NO_PREVIOUS") row->kind = k::no_previous;
         else if (v.text == "PLAIN") row->kind = k::plain;
         else warn(r.file, "the link kind \"" + std::string(v.text) + "\" is none of FULL, NO_PREVIOUS, PLAIN; FULL is taken");
     }},
    {"LINK_REDIRECT:", value_kind::trimmed, [](link_reading& r, v_t v) {
         // Anything other than YES switches the redirect off.
         if (portal_link* row = row_of(r)) row->redirect = v.text == "YES" ? 1 : 0;
     }},
    {"QUEST_REDIRECT_FROM:", value_kind::trimmed, [](link_reading& r, v_t v) {
         // Goes straight into the global state, not into the row list, but takes effect only once
         // links_loaded is set.
         if (plain_name(r, v.text)) g.transitions.redirect_from = std::string(v.text);
     }},
    {"QUEST_REDIRECT_TO:", value_kind::trimmed, [](link_reading& r, v_t v) {
         if (plain_name(r, v.text)) g.transitions.redirect_to = std::string(v.text);
     }},
};

}  // namespace

const key_table<link_reading&>& link_keys() {
    static const key_table<link_reading&> table("links", link_entries, {key_trimmed, parse_int, parse_float});
    return table;
}

// Rows are gathered in a local list first, so the links in effect change only after the whole file
// has been read. With no setting, or a file that does not open, the table stays as it was.
void read_link_table() {
    const std::string& setting = g.settings.link_table;
    if (setting.empty()) return;
    // The two parts are joined as they stand, with no separator added between them.
    const std::string path = g.run.base_dir + setting;
    plat::line_reader file;
    if (!file.open(path)) {
        report_problem(path, 0, plat::log_level::error, "the link file named by LINK_TABLE does not open; the built-in links stay");
        return;
    }
    std::vector<portal_link> rows;
    link_reading reading{rows, file};
    link_keys().read_keyed_lines(file, reading);
    transitions_t& t = g.transitions;
    // Replaces earlier rows, so pointers and spans taken from a loaded table before this do not
    // outlive it.
    t.links.clear();
    for (portal_link& row : rows) {
        if (row.portal < 0) continue;
        t.links.push_back(std::move(row));
    }
    // Set even when no row was kept; from here on the built-in table is out of use.
    t.links_loaded = 1;
}

std::span<const portal_link> portal_links() { return in_effect(); }

quest_redirect quest_done_redirect_rule() {
    if (!g.transitions.links_loaded) return {built_in_redirect_from, built_in_redirect_to};
    // A link file without the QUEST_REDIRECT_ keys does not bring the built-in pair back.
    return {g.transitions.redirect_from, g.transitions.redirect_to};
}

// Null when no row fits, as for portal 5 in town.worldmap. The pointer leads into the table in
// effect and is not the caller's to free.
const portal_link* find_portal_link(int portal, std::string_view current_world) {
    const portal_link* fallback = nullptr;
    for (const portal_link& link : in_effect()) {
        if (link.portal != portal) continue;
        if (link.worlds.empty()) {
            // The search goes on after a fallback is found, because a later row that names the
            // world comes before it. Of several fallbacks the first counts.
            if (!fallback) fallback = &link;
        } else if (std::find(link.worlds.begin(), link.worlds.end(), current_world) != link.worlds.end()) {
            // With duplicate rows for one portal and world, the first in table order wins.
            return &link;
        }
    }
    return fallback;
}

}  // namespace velmoor
