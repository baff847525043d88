// The inventory: picking up and the full-inventory refusal, healing items in pick-up order, the
// snapshot file (including damaged ones), putting snapshot items back under the player, and the
// banner's picture grid, names, gold and topper.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "platform/platform.h"
#include "player/inventory.h"
#include "presentation/hud_fixture.h"
#include "presentation/inventory_strip.h"
#include "support/engine_fixture.h"
#include "support/pictures.h"
#include "world/definition_reader.h"

using namespace velmoor;
using test_support::colour;
using test_support::read_file;

namespace {

// Fixture with room for three items. The tests share one engine state, g, and one directory, dir:
// definition files, pictures and the snapshot lie below dir, and what the inventory code does is
// read back from g.inventory, g.world.objects and g.screen_message. Tests that need more places
// raise player_inventory_max themselves.
class Inventory : public test_support::engine_fixture {
protected:
    void SetUp() override {
        engine_fixture::SetUp();
        // The snapshot's path is this prefix joined directly to the file name below, so the slash
        // at the end is needed.
        g.settings.engine_snap_shot = dir / "snap/";
        g.settings.player_inventory_snapshot = "inventory.txt";
        dir.write("snap/.keep", "");
        g.player_core.player_core = dir / "core/";
        g.player_core.player_inventory_max = 3;
        // At 10 by 5 the 80 % scaling done on pick-up comes out in whole pixels, 8 by 4, so the
        // size checks do not depend on rounding.
        test_support::write_picture(dir / "core/potion.png", 10, 5, colour{255, 0, 0});
    }

    // An item lying in the world, defined as its definition file would.
    map_object& item(const std::string& source, const std::string& name, int heal = 0) {
        // The definition source is only a label here; the fields are set by hand below and no
        // definition file has to exist. Tests that go through a snapshot need real files instead.
        map_object& o = place(source);
        object_details& d = o.d();
        d.add_to_inventory = 1;
        d.ingame_name = name;
        d.inventory_object_path = "potion.png";
        d.is_heal_potion = heal;
        // Three different values, so that two potion fields swapped on the way into the inventory
        // item would show.
        d.is_poison_potion = 2;
        d.is_power_up_potion = 3;
        d.is_amor_up_potion = 4;
        return o;
    }

    // pick_up_item() takes no argument and works on the world's current object, so the object is
    // first made current. It is found by its address, because several objects may share one
    // source. The object must already be in the world list; otherwise the selection stays as it
    // was and something else would be picked up.
    void pick_up(map_object& o) {
        for (auto it = g.world.objects.items().begin(); it != g.world.objects.items().end(); ++it)
            if (&*it == &o) g.world.objects.select(it);
        pick_up_item();
    }

    // The raw bytes are compared, so the tests also pin the \r\n that ends a written line.
    std::string snapshot() const { return read_file(dir / "snap/inventory.txt"); }
    // Lists the definitions in inventory order, which is the order of picking up and also the
    // order of lines in the snapshot.
    std::vector<std::string> definitions() const {
        std::vector<std::string> out;
        for (const inventory_item& i : g.inventory.items) out.push_back(i.definition);
        return out;
    }
};

}  // namespace

TEST_F(Inventory, PickingUpTakesTheObjectOutOfTheWorldUntilTheInventoryIsFull) {
    // Pointers to all four objects are kept while more are placed and picked up, so the world list
    // must not move its objects in memory.
    std::vector<map_object*> objects;
    for (int i = 0; i < 4; ++i) objects.push_back(&item("potion" + std::to_string(i) + ".def", "Potion", 5));
    for (int i = 0; i < 3; ++i) pick_up(*objects[i]);

    // An assertion that stops the test, since items[0] is read next.
    ASSERT_EQ(g.inventory.items.size(), 3u);
    const inventory_item& first = g.inventory.items[0];
    EXPECT_EQ(first.name, "Potion");
    EXPECT_EQ(first.definition, "potion0.def");
    EXPECT_EQ(first.picture_path, dir / "core/potion.png");
    ASSERT_NE(first.picture, 0);
    // 80 % of 10 is 8 and 80 % of 5 is 4: the item carries a scaled picture, not the size of the
    // file.
    EXPECT_EQ(plat::sprite_width(first.picture), 8);  // 80 %
    EXPECT_EQ(plat::sprite_height(first.picture), 4);
    EXPECT_EQ(first.heal, 5);
    EXPECT_EQ(first.poison, 2);
    EXPECT_EQ(first.power_up, 3);
    EXPECT_EQ(first.armor_up, 4);
    // A picked-up object is not erased from the world list. It is switched off, can no longer be
    // picked up and is marked as not to be saved; without these marks the same item could exist
    // both in the world and in the inventory.
    EXPECT_EQ(objects[0]->is_active, 0);
    EXPECT_EQ(objects[0]->cd().add_to_inventory, 0);
    EXPECT_EQ(objects[0]->cd().do_not_save, 1);
    EXPECT_EQ(g.screen_message.text_en, "Potion placed in inventory!");
    // item() gives no German name, so the German text falls back to the English one.
    EXPECT_EQ(g.screen_message.text_de, "Potion wurde im Inventar verstaut!");

    // The fourth stays where it is, with a short message.
    pick_up(*objects[3]);
    // A refused pick-up must change nothing but the message: if the object were switched off here,
    // the player would lose an item that never reached the inventory.
    EXPECT_EQ(g.inventory.items.size(), 3u);
    EXPECT_EQ(objects[3]->is_active, 1);
    EXPECT_EQ(objects[3]->cd().add_to_inventory, 1);
    EXPECT_EQ(objects[3]->cd().do_not_save, 0);
    EXPECT_EQ(g.screen_message.text_en, "Can not carry more items. ");
    EXPECT_EQ(g.screen_message.text_de, "Kann nicht mehr Gegenstände tragen");
    // Measured against the clock, because hide_at is a point in time and not a duration.
    EXPECT_EQ(g.screen_message.hide_at - plat::clock_ms(), 1500);
}

TEST_F(Inventory, AnItemIsNamedInTheGamesLanguageWithTheEnglishNameWhereNoGermanOneIsGiven) {
    struct name_case {
        int language;
        const char* german;    // object_ingame_name_de
        const char* carried;   // the item's name on the banner
        const char* message_de;
    };
    // Two rules are crossed here. The carried name follows the language setting, while the message
    // fills both texts whatever the setting: under English, the second row carries "Healing
    // potion" but its German text still says "Heiltrank". A German name made only of spaces counts
    // as none, and umlauts must pass through unchanged.
    const name_case cases[] = {
        {language_german, "Heiltrank", "Heiltrank", "Heiltrank wurde im Inventar verstaut!"},
        {language_english, "Heiltrank", "Healing potion", "Heiltrank wurde im Inventar verstaut!"},
        {language_german, "", "Healing potion", "Healing potion wurde im Inventar verstaut!"},
        {language_german, "  ", "Healing potion", "Healing potion wurde im Inventar verstaut!"},
        {language_german, "Große Heilkräuter", "Große Heilkräuter", "Große Heilkräuter wurde im Inventar verstaut!"},
    };
    for (const name_case& c : cases) {
        SCOPED_TRACE(std::string(c.german) + " in " + std::to_string(c.language));
        // Five rows meet three places, so without emptying the inventory the fourth pick-up would
        // be refused; items[0] would also still be the item of the first row.
        clear_inventory();
        g.settings.language = c.language;
        map_object& o = item("potion.def", "Healing potion");
        o.d().ingame_name_de = c.german;
        pick_up(o);
        ASSERT_EQ(g.inventory.items.size(), 1u);
        EXPECT_EQ(g.inventory.items[0].name, c.carried);
        // Each text of the message names the item in its own language.
        EXPECT_EQ(g.screen_message.text_de, c.message_de);
        EXPECT_EQ(g.screen_message.text_en, "Healing potion placed in inventory!");
    }
}

// A picture that cannot be loaded does not stop the pick-up. The item is carried with picture 0,
// the value that the banner treats as no picture.
TEST_F(Inventory, AMissingItemPictureLeavesTheItemWithoutOne) {
    map_object& o = item("ring.def", "Ring");
    o.d().inventory_object_path = "missing.png";
    pick_up(o);
    ASSERT_EQ(g.inventory.items.size(), 1u);
    EXPECT_EQ(g.inventory.items[0].picture, 0);
    EXPECT_EQ(g.inventory.items[0].name, "Ring");
}

TEST_F(Inventory, HealingUsesTheEarliestHealingItemAndRewritesTheSnapshot) {
    // Heal values 0 and -3 stand before the first real healing item, so the search has to test for
    // more than zero and not just for a value other than zero.
    for (const auto& [source, heal] : std::vector<std::pair<std::string, int>>{
             {"stone.def", 0}, {"poison.def", -3}, {"small.def", 5}})
        pick_up(item(source, source, heal));
    // The three items above fill the inventory; a fourth place is opened for a second, stronger
    // healing item.
    g.player_core.player_inventory_max = 4;
    pick_up(item("big.def", "big", 7));

    // The search goes by position and not by strength: 0 and -3 are passed over and 5 is taken
    // although 7 would heal more. The remaining items keep their order.
    EXPECT_EQ(take_heal_item(), 5);
    EXPECT_EQ(definitions(), (std::vector<std::string>{"stone.def", "poison.def", "big.def"}));
    // No test line writes the snapshot before this: taking the item did it, so a used potion does
    // not return with the next load.
    EXPECT_EQ(snapshot(), "stone.def\r\npoison.def\r\nbig.def\r\n");
    EXPECT_EQ(take_heal_item(), 7);
    // Items that do not heal are never used up.
    EXPECT_EQ(take_heal_item(), 0);
    // With only 0 and -3 left, the call returned 0 and left both the list and the file as they
    // were.
    EXPECT_EQ(definitions(), (std::vector<std::string>{"stone.def", "poison.def"}));
    EXPECT_EQ(snapshot(), "stone.def\r\npoison.def\r\n");
}

TEST_F(Inventory, AUsedUpLastItemEmptiesTheSnapshot) {
    const std::string potion = dir / "potion.def";
    // The definition exists on disk on purpose. Loading drops lines whose file is missing, so only
    // with a real file does the empty inventory at the end prove that the line itself is gone.
    dir.write("potion.def", "");
    pick_up(item(potion, "Potion", 5));
    // Gives the file a line to lose; picking up is not relied on to write it.
    write_inventory_snapshot();
    EXPECT_EQ(snapshot(), potion + "\r\n");
    EXPECT_EQ(take_heal_item(), 5);
    // Using the last item must truncate the file rather than skip the write, or the old potion
    // line would survive.
    EXPECT_EQ(snapshot(), "");
    load_inventory_snapshot();
    EXPECT_TRUE(g.inventory.items.empty());
}

TEST_F(Inventory, DamagedSnapshotsLoadOnlyExistingDefinitionsAndNeverMoreThanThePlaces) {
    // The file named IHDR exists so that the binary case has a trap: its line holds that path
    // followed by a control byte. Trimming the byte as if it were a space would load a fourth,
    // unwanted file.
    for (const char* name : {"a.def", "b.def", "c.def", "IHDR"}) dir.write(name, "");
    const std::string a = dir / "a.def", b = dir / "b.def", c = dir / "c.def";
    std::string huge, huge_damage;
    // 100000 valid lines against three places, and 100000 dead lines with a valid one at the very
    // end. The first must stop at the limit, giving a three times; the second must give up before
    // it reaches a.
    for (int i = 0; i < 100000; ++i) huge += a + "\r\n";
    for (int i = 0; i < 100000; ++i) huge_damage += dir / "gone.def" + "\r\n";
    // Each row pairs a file's bytes with the definitions expected from it. The torn line ends in
    // "b.d", which names no file and is dropped. The binary text is built with its length, 12,
    // because it contains zero bytes at which a plain string would end. An overlong line costs
    // only itself: b after it still loads.
    struct case_t {
        const char* name;
        std::string text;
        std::vector<std::string> items;
    } cases[] = {
        {"trimmed lines, any line ends", "  " + a + " \r\n" + b + "\n" + c + "\r", {a, b, c}},
        {"torn last line", a + "\r\n" + b.substr(0, b.size() - 2), {a}},
        {"a file that is not there", dir / "gone.def" + "\r\n" + b, {b}},
        {"empty", "", {}},
        {"blank lines", "\r\n   \r\n\r\n" + a + "\r\n", {a}},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\r", 12) + dir / "IHDR" + "\x01\r\n" + b, {b}},
        {"huge", huge, {a, a, a}},
        {"huge and damaged", huge_damage + a, {}},  // read no further than a snapshot can be long
        {"one endless line", std::string(100000, 'x') + "\r\n" + b + "\r\n", {b}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("snap/inventory.txt", c.text);
        // The inventory still holds the items of the row before, so a match also shows that
        // loading replaces the list and does not append to it.
        load_inventory_snapshot();
        EXPECT_EQ(definitions(), c.items);
        // The pending flag is raised only when something was loaded; it is what makes the next
        // respawn_inventory_items() put items into the world.
        EXPECT_EQ(g.inventory.respawn_inventory_pending, c.items.empty() ? 0 : 1);
        // A loaded item is only a definition path. Its name, picture and heal value come when the
        // object has been put into the world and picked up again.
        for (const inventory_item& i : g.inventory.items) {
            EXPECT_EQ(i.picture, 0);
            EXPECT_EQ(i.heal, 0);
            EXPECT_EQ(i.name, "");
        }
    }
}

TEST_F(Inventory, AMissingSnapshotIsAnEmptyInventoryWithNothingToPutBack) {
    pick_up(item("potion.def", "Potion", 5));
    // No snapshot was written, so the file is missing. The potion carried until now must go, and
    // no put-back may be left pending.
    load_inventory_snapshot();
    EXPECT_TRUE(g.inventory.items.empty());
    // The first item picked up stays in the inventory at the next step.
    pick_up(item("ring.def", "Ring"));
    // Were the pending flag set, this call would move the ring out of the inventory and into the
    // world.
    respawn_inventory_items(0, 0);
    EXPECT_EQ(definitions(), (std::vector<std::string>{"ring.def"}));
}

TEST_F(Inventory, SnapshotItemsComeBackUnderThePlayerOnce) {
    const std::string potion = dir / "potion.def", ring = dir / "ring.def";
    // A definition is pairs of lines, a key ending in a dot and then its value. The potion's file
    // below stays empty: an object without settings is put back too, but nothing marks it for
    // picking up.
    dir.write("ring.def", "object_add_to_inventory.\r\n1\r\nobject_ingame_name.\r\nRing\r\n"
                          "object_is_heal_potion.\r\n9\r\n");
    dir.write("potion.def", "");
    dir.write("snap/inventory.txt", potion + "\r\n" + ring + "\r\n");
    load_inventory_snapshot();
    place("player.def", 100, 200);
    // The put-back objects are added behind the current one, so the player has to be current. That
    // gives the order player, potion, ring checked below.
    g.world.objects.select(g.world.objects.items().begin());
    g.snapshot.player_screen_x = 130;  // the player at map (100, 200) under an offset of (30, -20)
    g.snapshot.player_screen_y = 180;
    g.world.offset_x = 30;
    g.world.offset_y = -20;

    respawn_inventory_items(100, 200);
    // Putting back empties the inventory and takes the flag down, which makes a second call
    // harmless.
    EXPECT_TRUE(g.inventory.items.empty());
    EXPECT_EQ(g.inventory.respawn_inventory_pending, 0);
    std::vector<std::string> sources;
    for (const map_object& o : g.world.objects.items()) {
        sources.push_back(o.source.str());
        EXPECT_EQ(o.x, 100);
        EXPECT_EQ(o.y, 200);
    }
    EXPECT_EQ(sources, (std::vector<std::string>{"player.def", potion, ring}));

    // Picked up again, an item comes back whole; nothing is put back a second time.
    map_object& dropped_ring = *std::next(g.world.objects.items().begin(), 2);
    // The flag is 1 because the object was built anew from its definition file, not from the one
    // switched off when it was first picked up.
    EXPECT_EQ(dropped_ring.cd().add_to_inventory, 1);
    pick_up(dropped_ring);
    respawn_inventory_items(100, 200);
    // Still player, potion and ring: the ring is switched off but stays in the list. A second
    // put-back would have made a fourth object and emptied the inventory.
    EXPECT_EQ(g.world.objects.size(), 3u);
    ASSERT_EQ(definitions(), (std::vector<std::string>{ring}));
    EXPECT_EQ(g.inventory.items[0].name, "Ring");
    EXPECT_EQ(g.inventory.items[0].heal, 9);
}

TEST_F(Inventory, ItemsPutBackAndNotPickedUpSurviveAWorldChange) {
    const std::string potion = dir / "potion.def", ring = dir / "ring.def";
    dir.write("potion.def", "object_add_to_inventory.\r\n1\r\nobject_ingame_name.\r\nPotion\r\n");
    dir.write("ring.def", "object_add_to_inventory.\r\n1\r\n");
    dir.write("snap/inventory.txt", potion + "\r\n" + ring + "\r\n");
    load_inventory_snapshot();
    place("player.def");
    g.world.objects.select(g.world.objects.items().begin());
    respawn_inventory_items(0, 0);
    // The object after the player is the potion. Picking it up strikes it off the dropped list, so
    // only the ring is left there.
    pick_up(*std::next(g.world.objects.items().begin()));
    EXPECT_EQ(g.inventory.dropped, std::vector<std::string>{ring});

    // The world is left before the ring is picked up again: it is still the player's.
    g.world.objects.clear();
    // Writing first takes the dropped items back behind the carried ones: potion from the
    // inventory, then ring from the dropped list. Both are then in the file and in the inventory,
    // and the put-back is pending again for the next world.
    write_inventory_snapshot();
    EXPECT_EQ(snapshot(), potion + "\r\n" + ring + "\r\n");
    EXPECT_EQ(definitions(), (std::vector<std::string>{potion, ring}));
    EXPECT_TRUE(g.inventory.dropped.empty());
    EXPECT_EQ(g.inventory.respawn_inventory_pending, 1);
    place("player.def");
    g.world.objects.select(g.world.objects.items().begin());
    respawn_inventory_items(0, 0);
    EXPECT_TRUE(g.inventory.items.empty());
    EXPECT_EQ(g.inventory.dropped, (std::vector<std::string>{potion, ring}));
    // The player and the two items; the world was emptied, so nothing of the first put-back is
    // counted.
    EXPECT_EQ(g.world.objects.size(), 3u);
}

TEST_F(Inventory, ANewGameLeavesNothingToPutBack) {
    dir.write("potion.def", "");
    dir.write("snap/inventory.txt", dir / "potion.def" + "\r\n");
    load_inventory_snapshot();
    ASSERT_EQ(g.inventory.items.size(), 1u);
    // Clearing has to drop the pending flag along with the items. Otherwise the ring picked up
    // next would be thrown into the world by the call after it.
    clear_inventory();
    pick_up(item("ring.def", "Ring"));
    respawn_inventory_items(0, 0);
    EXPECT_EQ(definitions(), (std::vector<std::string>{"ring.def"}));
    // The one object is the ring itself, switched off; the potion from the snapshot never
    // appeared.
    EXPECT_EQ(g.world.objects.size(), 1u);
}

TEST_F(Inventory, TheBannerHoldsOnePictureMoreThanTheLineSetting) {
    player_core_t& c = g.player_core;
    // One black pixel, so the banner can never be mistaken for a red item picture.
    test_support::write_picture(dir / "banner.png", 1, 1, colour{0, 0, 0});
    c.inventory_banner_sprite = plat::load_sprite(dir / "banner.png", true);
    c.inventory_banner_loaded = 1;
    c.player_inventory_show = 1;
    c.player_inventory_banner_transparency = 255;
    c.player_inventory_banner_x = 1;
    c.player_inventory_banner_y = 2;
    c.player_inventory_item_x_offset = 1;
    c.player_inventory_item_y_offset = 1;
    c.player_inventory_raster_x = 10;
    c.player_inventory_raster_y = 12;
    // A setting of 3 gives four columns. The first picture lies at banner plus item offset, (1 +
    // 1, 2 + 1) = (2, 3); the raster of 10 leads to x = 12, 22 and 32, and the next row starts at
    // y = 3 + 12 = 15.
    c.player_inventory_max_objects_per_line = 3;
    c.player_inventory_max = 6;
    for (int i = 0; i < 6; ++i) pick_up(item("potion.def", ""));
    // An item without a picture takes no place in the grid.
    plat::free_sprite(g.inventory.items[2].picture);
    // The handle is set to 0 after the sprite is freed, so that the banner sees an item without a
    // picture and no freed sprite is drawn. Five pictures remain: four in the first row and one at
    // (2, 15).
    g.inventory.items[2].picture = 0;

    draw_inventory();
    const test_support::rgba_picture frame = drawn_frame();
    const colour red{255, 0, 0}, black{0, 0, 0};
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{2, 3}, {12, 3}, {22, 3}, {32, 3}, {2, 15}})
        EXPECT_TRUE(test_support::pixel_is(frame, x, y, red)) << x << "," << y;
    EXPECT_TRUE(test_support::pixel_is(frame, 42, 3, black));
    EXPECT_TRUE(test_support::pixel_is(frame, 12, 15, black));

    // Hidden by the setting, or without its banner, nothing is drawn.
    for (int hidden = 0; hidden < 2; ++hidden) {
        // The first round hides the strip with its banner loaded; the second shows it but has no
        // banner. Each condition is thus tested alone.
        c.player_inventory_show = hidden == 0 ? 0 : 1;
        c.inventory_banner_loaded = hidden == 0 ? 1 : 0;
        // Without this the red pictures of the earlier drawing would still be on the screen.
        plat::clear(0);
        draw_inventory();
        EXPECT_TRUE(test_support::pixel_is(drawn_frame(), 2, 3, black));
    }
}

namespace {

// The banner's texts on the HUD's larger screen, with its fonts.
class InventoryBanner : public hud_test::Hud {
protected:
    void SetUp() override {
        Hud::SetUp();
        load_fonts();
        ASSERT_TRUE(plat::load_font(7, "DejaVu Sans", 10));
        test_support::write_picture(dir / "banner.png", 1, 1, colour{0, 0, 0});
        test_support::write_picture(dir / "topper.png", 4, 4, colour{0, 0, 255});
        player_core_t& c = g.player_core;
        c.inventory_banner_sprite = plat::load_sprite(dir / "banner.png", true);
        c.inventory_banner_loaded = 1;
        c.inventory_banner_topper_sprite = plat::load_sprite(dir / "topper.png", true);
        c.inventory_banner_topper_loaded = 1;
        c.player_inventory_banner_topper_transparency = 255;
        c.player_inventory_show = 1;
        c.player_inventory_banner_x = 10;
        c.player_inventory_banner_y = 10;
        c.player_inventory_item_x_offset = 5;
        // The first name starts at x = 10 + 5 = 15 and y = 10 + 10 = 20. A step of 30 puts the
        // second at x = 45, and the raster of 25 puts the next line at y = 45.
        c.player_inventory_text_offset_x = 30.4f;  // steps of 30 after rounding
        c.player_inventory_text_offset_y = 10;
        c.player_inventory_raster_y = 25;
        c.player_inventory_max_objects_per_line = 1;
        c.player_gold_text_offset_x = 100;
        c.player_gold_text_offset_y = 80;
    }
};

}  // namespace

TEST_F(InventoryBanner, NamesStepByTheTextOffsetAndTheTopperCoversTheBanner) {
    // Items without pictures still show their names; a line holds one name more than the setting.
    for (int i = 0; i < 3; ++i) g.inventory.items.emplace_back().name = "HH";
    g.player.gold = 7;
    draw_inventory();
    const test_support::rgba_picture frame = drawn_frame();
    // Counts text pixels in a box of 25 by 20, smaller than the step of 30 by 25, so a name in a
    // neighbouring place does not count for this one.
    auto text_at = [&](int x, int y) { return hud_test::count(frame, x, y, x + 25, y + 20, hud_test::whitish); };
    EXPECT_GT(text_at(15, 20), 0);
    EXPECT_GT(text_at(45, 20), 0);
    EXPECT_GT(text_at(15, 45), 0);
    // With a setting of 1 a line holds two names: the third goes to the second line, not to x =
    // 75, and no fourth follows it at (45, 45).
    EXPECT_EQ(text_at(75, 20), 0);
    EXPECT_EQ(text_at(45, 45), 0);
    EXPECT_GT(text_at(110, 90), 0) << "the gold amount";
    // The topper is 4 by 4 and lies at the banner's own corner (10, 10), so it covers 10 to 13 in
    // both directions.
    EXPECT_TRUE(test_support::pixel_is(frame, 12, 12, colour{0, 0, 255}));
}
