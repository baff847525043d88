// The portal link table: which row a portal takes in which world.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "engine/engine_state.h"
#include "platform/platform.h"
#include "simulation/transitions.h"
#include "support/engine_fixture.h"

using namespace velmoor;

TEST(Transitions, PortalRowsByWorldWithTheFallbackForAnyOther) {
    struct { int portal; const char* world; const char* destination; link_kind kind; bool redirect; } cases[] = {
        {0, "town.worldmap", "in_town_town.worldmap", link_kind::full, false},
        {0, "shield_up_house.worldmap", "in_town_town.worldmap", link_kind::full, false},
        {0, "0.worldmap", "swamptown.worldmap", link_kind::full, true},
        {1, "0.worldmap", "town.worldmap", link_kind::no_previous, false},
        {1, "def_house.worldmap", "", link_kind::plain, false},  // back to the previous world
        {4, "swamptown_win.worldmap", "0.worldmap", link_kind::full, false},
        {1, "dark_temple.worldmap", "endofworld.worldmap", link_kind::full, false},
        {8, "0.worldmap", "1.worldmap", link_kind::no_previous, false},
        {8, "town.worldmap", "intro.worldmap", link_kind::plain, false},
        {9, "1.worldmap", "0.worldmap", link_kind::no_previous, false},
        {9, "swamp_house.worldmap", "intro.worldmap", link_kind::plain, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.portal) + " in " + c.world);
        const portal_link* link = find_portal_link(c.portal, c.world);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->destination, c.destination);
        EXPECT_EQ(link->kind, c.kind);
        EXPECT_EQ(link->redirect, c.redirect);
    }
    // No row: portals 6 and 7 anywhere, a portal the world has no door for, a name in another case.
    for (const auto& [portal, world] : {std::pair{6, "town.worldmap"}, std::pair{7, "0.worldmap"},
                                        std::pair{5, "town.worldmap"}, std::pair{0, "TOWN.worldmap"}})
        EXPECT_EQ(find_portal_link(portal, world), nullptr) << portal << " " << world;
}

// Two rows for one portal and world would make the table's order decide silently.
TEST(Transitions, EachWorldHasAtMostOneRowPerPortal) {
    std::set<std::pair<int, std::string>> seen;
    int redirects = 0;
    for (const portal_link& link : portal_links()) {
        redirects += link.redirect;
        EXPECT_GE(link.portal, 0);
        EXPECT_LE(link.portal, 9);
        if (link.worlds.empty()) {
            EXPECT_TRUE(seen.insert({link.portal, "*"}).second) << link.portal;
        }
        for (std::string_view world : link.worlds)
            EXPECT_TRUE(seen.insert({link.portal, std::string(world)}).second) << link.portal << " " << world;
    }
    EXPECT_EQ(redirects, 1);
}

namespace {

class Portals : public test_support::engine_fixture {
protected:
    Portals() : engine_fixture({.screen_w = 0, .screen_h = 0}) {}
    void SetUp() override {
        engine_fixture::SetUp();
        g.settings.engine_snap_shot = dir.dir();
        g.settings.questdonelist = "QUESTS_DONE";
    }
};

}  // namespace

TEST_F(Portals, ThePortalRequestsTheLinkedWorldAndRemembersWhereThePlayerCameFrom) {
    const std::string won = "swamptown_win.worldmap\r\n";
    struct {
        int portal;
        const char* world;
        const char* previous;
        const char* quests_done;  // the quest-done list; nullptr: none
        const char* next;         // next_world afterwards
        const char* previous_after;
    } cases[] = {
        {0, "town.worldmap", "", nullptr, "in_town_town.worldmap", "town.worldmap"},                   // full
        {1, "0.worldmap", "town.worldmap", nullptr, "town.worldmap", "town.worldmap"},                 // no previous
        {1, "def_house.worldmap", "in_town_town.worldmap", nullptr, "in_town_town.worldmap", "in_town_town.worldmap"},
        {1, "def_house.worldmap", "", nullptr, "def_house.worldmap", ""},  // no way back yet: stays
        {8, "town.worldmap", "0.worldmap", nullptr, "intro.worldmap", "0.worldmap"},                   // plain
        {9, "0.worldmap", "x.worldmap", nullptr, "town.worldmap", "x.worldmap"},
        {6, "town.worldmap", "", nullptr, "town.worldmap", ""},  // no row: nothing
        {5, "town.worldmap", "", nullptr, "town.worldmap", ""},
        // Once the swamp town is won, the hub's way there leads to the won town instead ...
        {0, "0.worldmap", "", "", "swamptown.worldmap", "0.worldmap"},
        {0, "0.worldmap", "", "dark_temple.worldmap\r\n", "swamptown.worldmap", "0.worldmap"},
        {0, "0.worldmap", "", won.c_str(), "swamptown_win.worldmap", "0.worldmap"},
        // ... but the hub's other doors keep their destinations, and no other world redirects.
        {2, "0.worldmap", "", won.c_str(), "dungeon_0_2.worldmap", "0.worldmap"},
        {0, "town.worldmap", "", won.c_str(), "in_town_town.worldmap", "town.worldmap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.portal) + " in " + c.world + (c.quests_done ? " with list" : ""));
        plat::delete_file(dir / "QUESTS_DONE");
        if (c.quests_done) dir.write("QUESTS_DONE", c.quests_done);
        g.run.current_world = g.run.next_world = c.world;
        g.transitions.previous_world = c.previous;
        portal(c.portal);
        EXPECT_EQ(g.run.next_world, c.next);
        EXPECT_EQ(g.transitions.previous_world, c.previous_after);
        EXPECT_EQ(g.screen_message.raised, 0);
    }
}

TEST_F(Portals, NoPortalIsTakenDuringAFight) {
    g.player.in_fight = 1;
    for (int n = 0; n <= 9; ++n) {
        g.run.current_world = g.run.next_world = "0.worldmap";
        g.screen_message = {};
        portal(n);
        EXPECT_EQ(g.run.next_world, "0.worldmap") << n;
        EXPECT_EQ(g.transitions.previous_world, "") << n;
        EXPECT_EQ(g.screen_message.raised, 1) << n;
        EXPECT_EQ(g.screen_message.text_en, "Cannot leave the area during a fight") << n;
        EXPECT_EQ(g.screen_message.text_de, "Kann während eines Kampfes das Gebiet nicht verlassen") << n;
    }
}

// An extended world is read again from its snapshot; without one it would be extended for ever.
// The reload looks for the snapshot of the world file that was read, which a requested name that
// is not listed does not name.
TEST_F(Portals, AnExtendedWorldIsReloadedOnlyWhenItsSnapshotExists) {
    struct {
        const char* snapshot;  // written beforehand, standing in for a save that worked; "": none
        const char* requested;
        bool reloaded;
    } cases[] = {
        {"forest.worldmap", "forest.worldmap", true},
        {"", "forest.worldmap", false},
        {"forest.worldmap", "unlisted.worldmap", true},
        {"unlisted.worldmap", "unlisted.worldmap", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.snapshot) + " for " + c.requested);
        for (const char* name : {"forest.worldmap", "unlisted.worldmap"}) plat::delete_file(dir / name);
        if (*c.snapshot) dir.write(c.snapshot, "WORLD_START:\r\n");
        g.run.current_world = g.run.next_world = c.requested;
        g.run.loaded_world_entry = "forest.worldmap";
        g.run.world_ready = 0;
        reload_extended_world();
        EXPECT_EQ(g.run.current_world, c.reloaded ? "reload_final_map" : c.requested);
        EXPECT_EQ(g.run.world_ready, c.reloaded ? 0 : 1);
    }
}
