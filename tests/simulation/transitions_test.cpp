// The portal link table: which row a portal takes in which world.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "simulation/transitions.h"

using namespace velmoor;

TEST(Transitions, PortalRowsByWorldWithTheFallbackForAnyOther) {
    struct { int portal; const char* world; const char* destination; link_kind kind; bool redirect; } cases[] = {
        {0, "town.worldmap", "in_town_town.worldmap", link_kind::full, false},
        {0, "shield_up_house.worldmap", "in_town_town.worldmap", link_kind::full, false},
        {0, "0.worldmap", "swamptown.worldmap", link_kind::full, true},
        {1, "0.worldmap", "town.worldmap", link_kind::no_previous, false},
        {1, "def_house.worldmap", "", link_kind::plain, false},  // back to the previous world
        {4, "swamptown_win.worldmap", "0.worldmap", link_kind::full, false},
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
        if (link.worlds.empty()) EXPECT_TRUE(seen.insert({link.portal, "*"}).second) << link.portal;
        for (std::string_view world : link.worlds)
            EXPECT_TRUE(seen.insert({link.portal, std::string(world)}).second) << link.portal << " " << world;
    }
    EXPECT_EQ(redirects, 1);
}
