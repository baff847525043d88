// Collisions: which object blocks a step, the gathered candidates against the plain walk, the
// contact matrix by internal names, and the responses, save points and power-ups.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "simulation/movement_world.h"
#include "simulation/see_through.h"

using namespace velmoor;

namespace {

// Small layer over the shared movement fixture, which supplies the world, the object helpers and
// the step helpers. The tests place things, run one step and compare what it left in g, so
// message() reads the text a contact has put on screen.
class Collisions : public test_support::movement_world {
protected:
    std::string message() const { return g.screen_message.text_en; }
};

// The three flags default to set, so a case switches one off by position: {"#COIN", 108, 100, 1,
// 0} is in view but inactive, and a further 1, 0 at the end would leave it active without
// collision.
struct obstacle {
    const char* name;
    int64_t x, y;
    flag in_view = 1, is_active = 1, collision = 1;
};

// The obstacles are added to the world in the order written here, which makes that order part of
// the case. hit matters only where blocked is true.
struct blocking_case {
    const char* what;
    std::vector<obstacle> obstacles;
    bool blocked;
    const char* hit;
};

// The step would cover x 104 to 111 and y 100 to 107. An object at x = 112 or y = 108 therefore
// merely touches and leaves the way free, while one at (111, 107) shares a single pixel and
// blocks.
TEST_F(Collisions, TheFirstCollidingActiveObjectInViewInListOrderBlocks) {
    // The mover at (100, 100), 8 x 8, tries to step right by 4: to (104, 100).
    const blocking_case cases[] = {
        {"two overlap: the first in the list", {{"#FIRST", 110, 100}, {"#SECOND", 108, 100}}, true, "#FIRST"},
        {"only touching", {{"#EDGE", 112, 100}}, false, ""},
        {"one pixel in", {{"#EDGE", 111, 107}}, true, "#EDGE"},
        {"below, touching", {{"#EDGE", 104, 108}}, false, ""},
        {"out of view", {{"#COIN", 108, 100, 0}}, false, ""},
        {"inactive", {{"#COIN", 108, 100, 1, 0}}, false, ""},
        {"no collision", {{"#COIN", 108, 100, 1, 1, 0}}, false, ""},
        {"skips the others", {{"#COIN", 108, 100, 0}, {"#GATE", 109, 99}}, true, "#GATE"},
    };
    for (const blocking_case& c : cases) {
        SCOPED_TRACE(c.what);
        g.world.objects.clear();
        // Frame state outlives the object list, so a name left by the case before could satisfy
        // the check on hit_name further down.
        g.frame.hit_name.clear();
        object_ref mover = thing("#BALL", 100, 100);
        for (const obstacle& o : c.obstacles) {
            object_ref r = thing(o.name, o.x, o.y);
            r->in_view = o.in_view;
            r->is_active = o.is_active;
            r->d().collision = o.collision;
        }
        mover->d().direction = dir_right;
        mover->d().ai_kind = 6;
        move(mover);
        EXPECT_EQ(g.frame.collision_found, c.blocked ? 1 : 0);
        EXPECT_EQ(mover->x, c.blocked ? 100 : 104);
        EXPECT_EQ(g.frame.mover_name, "#BALL");
        // For a free step the test makes no demand on hit_name, so the name is compared for
        // blocked steps alone.
        if (c.blocked) {
            EXPECT_EQ(g.frame.hit_name, c.hit);
        }
    }
}

// Random worlds: the candidates gathered once per pass find exactly what the walk over the whole
// list finds, also after records are added and flags change during the step.
TEST_F(Collisions, GatheredCandidatesFindWhatThePlainWalkFinds) {
    const char* const names[] = {"#WALL", "#STONE", "#SPIDER", "#TREE"};
    for (int world = 0; world < 20; ++world) {
        SCOPED_TRACE("world " + std::to_string(world));
        // A fixed seed for each world makes a failure repeatable: the traced world number and the
        // probe number lead back to the same objects and the same step.
        random_seed(100 + static_cast<uint64_t>(world));
        g.world.objects.clear();
        // The pass begins once per world and not once per probe. All 200 probes so fall into one
        // pass, and the candidates have to stay right while records are added and flags flip under
        // them.
        plat::begin_pass();
        std::vector<object_ref> refs;
        for (int k = 0; k < 300; ++k) {
            object_ref r = thing(names[random(3)], static_cast<int64_t>(random(200)), static_cast<int64_t>(random(200)),
                                 static_cast<int>(random(12) + 2));
            // Each flag is cleared for some of the objects, so that the two walks must also agree
            // on what they leave out.
            r->in_view = random(4) != 0;
            r->is_active = random(5) != 0;
            r->d().collision = random(3) != 0;
            r->d().move_x = static_cast<float>(random(8));
            r->d().move_y = static_cast<float>(random(8));
            refs.push_back(r);
        }
        for (int probe = 0; probe < 200; ++probe) {
            // True for probes 49, 99, 149 and 199, so a world grows by four records while it is
            // being probed. The new ones are not put into refs, which keeps the movers among the
            // first 300.
            if (probe % 50 == 49) {
                // A record added mid-list moves every later position on.
                g.world.objects.select(refs[random(refs.size() - 1)]);
                g.world.objects.add_after_current();
            }
            // Probes 29, 59, 89 and so on flip one object between active and inactive, so a
            // candidate may drop out or come back after the gathering.
            if (probe % 30 == 29) refs[random(refs.size() - 1)]->is_active ^= 1;
            object_ref mover = refs[random(refs.size() - 1)];
            const int32_t d = static_cast<int32_t>(random(3) + 1);
            // The position has to be looked up after the insertion above, because a record added
            // before the mover moves it one place on.
            g.frame.mover_index = list_position_of(mover);
            // What one walk leaves behind. The name is copied into a string of its own, since the
            // second walk writes to the same frame fields.
            struct outcome {
                uint8_t found;
                int64_t hit_index;
                std::string hit_name;
                map_object* left_current;
            } seen[2];
            for (int walk = 0; walk < 2; ++walk) {
                // check_collision can leave another record current, so the mover is selected again
                // before each walk; otherwise the second would start from where the first ended.
                g.world.objects.select(mover);
                check_collision(d, mover->cd().sprite, walk == 0 ? candidate_walk::gathered : candidate_walk::whole_list);
                seen[walk] = {g.frame.collision_found, g.frame.hit_index, g.frame.hit_name, g.world.objects.current()};
            }
            // A disagreement on whether anything was hit ends the test at once, as index and name
            // would then have nothing to compare. The other differences are reported and the
            // probing goes on.
            ASSERT_EQ(seen[0].found, seen[1].found) << "probe " << probe;
            EXPECT_EQ(seen[0].hit_index, seen[1].hit_index) << "probe " << probe;
            EXPECT_EQ(seen[0].hit_name, seen[1].hit_name) << "probe " << probe;
            // The record left current counts as part of the result, so both walks must leave the
            // same one selected.
            EXPECT_EQ(seen[0].left_current, seen[1].left_current) << "probe " << probe;
        }
    }
}

// One contact of the player: setup adjusts the object hit before the step, gold and transport are
// the state before it, and the want fields the state after it. moves says that the contact leaves
// the way free.
struct player_contact_case {
    const char* hit;
    std::function<void(object_details&)> setup;
    int64_t gold;
    uint8_t transport;
    bool moves;
    int64_t want_gold;
    uint8_t want_transport;
    const char* want_message;
};

TEST_F(Collisions, ThePlayerRunningIntoAnObjectDoesWhatItsNameSays) {
    auto none = [](object_details&) {};
    // In these rows a need_gold of 3 comes to a price of 30. With 29 gold the crate refuses and
    // names the price, with 30 the player is left with 0, and with 100 he is left with 70.
    auto crate = [](object_details& d) { d.need_gold = 3; };
    const player_contact_case cases[] = {
        {"#COIN", [](object_details& d) { d.gold_value = 7; }, 5, 0, false, 12, 0, ""},
        {"#LOOT_CRATE_ATTACK_UP", crate, 29, 0, false, 29, 0, "I have not enough gold coins....need: 30"},
        {"#LOOT_CRATE_ATTACK_UP", crate, 30, 0, false, 0, 0, ""},
        {"#LOOT_CRATE_POWER_UP", crate, 100, 0, false, 70, 0, ""},  // hp_max 10
        {"#LOOT_CRATE_SHIELD_UP", [](object_details& d) { d.need_gold = 0; }, 5, 0, false, 5, 0, ""},
        {"#TRANSPORTER_UP", none, 0, 0, true, 0, 1, ""},
        {"#TRANSPORTER_LEFT", none, 0, 0, true, 0, 3, ""},
        {"#STOP", none, 0, 4, true, 0, 0, ""},
        {"#WALL", none, 0, 4, false, 0, 0, ""},
        {"#REMOVE_OBJECT", none, 0, 0, true, 0, 0, ""},
        {"#AXE", none, 0, 0, true, 0, 0, ""},
        {"#LOOT_SWITCH", none, 0, 0, false, 0, 0, "Did I forget something?"},
        {"#SPIDER", none, 0, 0, false, 0, 0, ""},
    };
    for (const player_contact_case& c : cases) {
        SCOPED_TRACE(std::string(c.hit) + " with " + std::to_string(c.gold) + " gold");
        g.world.objects.clear();
        g.screen_message = {};
        g.player.gold = c.gold;
        object_ref p = player(100, 100);
        object_ref hit = thing(c.hit, 110, 100);
        c.setup(hit->d());
        // Rows that start with 4 show a ride under way: both #STOP and #WALL bring it to 0, but
        // the stop leaves the way free and the wall does not.
        g.frame.transport_direction = c.transport;
        g.world.objects.select(p);
        g.frame.mover_index = list_position_of(p);
        // The check is called directly and not through move(), so the row judges the response to
        // the contact by itself; the player's position plays no part here.
        check_collision(dir_right, p->cd().sprite);
        // Set in every row, also where the way stays free: it tells that the player met something,
        // while collision_found tells whether that blocks.
        EXPECT_EQ(g.frame.player_collided, 1);
        EXPECT_EQ(g.frame.collision_found, c.moves ? 0 : 1);
        EXPECT_EQ(g.player.gold, c.want_gold);
        EXPECT_EQ(g.frame.transport_direction, c.want_transport);
        EXPECT_EQ(message(), c.want_message);
    }
    // Looked at once after the loop: the price worked out for a crate must not be left standing
    // for later contacts.
    EXPECT_EQ(g.frame.price, 0);
}

// The first step needs input, the rest of the ride comes from transport_direction. From 104 the
// player advances by 4 a time; at 132 he ends just at the stop's edge, x = 140, and the step to
// 136 is the first to overlap it, so the ride ends there.
TEST_F(Collisions, ATransporterCarriesThePlayerUntilAStopAndAWallEndsTheRide) {
    object_ref p = player(100, 100);
    thing("#TRANSPORTER_RIGHT", 104, 100);
    thing("#STOP", 140, 100);
    walk(p, dir_right);  // the step onto the transporter
    EXPECT_EQ(p->x, 104);
    EXPECT_EQ(g.frame.transport_direction, dir_right);
    // The limit of 20 steps keeps a ride that fails to end from hanging the test; the distance of
    // 32 pixels takes 8.
    for (int k = 0; k < 20 && g.frame.transport_direction != 0; ++k) move(p);
    EXPECT_EQ(g.frame.transport_direction, 0);
    EXPECT_EQ(p->x, 136);  // the step that touched the stop was made
    move(p);
    EXPECT_EQ(p->x, 136);  // no input: it stands
}

// moves tells whether the mover makes its step of 4, and want_direction where it faces afterwards:
// dir_left stands for a mover that turned round.
struct mover_contact_case {
    const char* mover;
    const char* hit;
    int32_t direction;
    bool moves;
    int32_t want_direction;
};

TEST_F(Collisions, EnemiesRocksFlamesAndGemsMeetOthersByTheirTables) {
    const mover_contact_case cases[] = {
        {"#SPIDER", "#SPIDER", dir_right, true, dir_right},
        {"#SPIDER", "#PLAYER", dir_right, false, dir_left},
        {"#SPIDER", "#SPIDER_EGG", dir_right, false, dir_right},
        {"#SPIDER_MOTHER", "#DUNGEON_PORTAL3", dir_right, true, dir_right},
        {"#SPIDER_MOTHER_RED", "#SPIDER_MOTHER_RED", dir_right, false, dir_left},
        {"#SPIDER_MOTHER_RED", "#SPIDER_MOTHER", dir_right, true, dir_right},
        {"#CAKERLAK_BIG", "#CAKERLAK_BIG", dir_right, true, dir_right},
        {"#GREEN_SLIME", "#WALL", dir_right, false, dir_right},  // stop: the wall stands, the slime waits
        {"#GREEN_SLIME", "#AXE", dir_right, true, dir_right},
        {"#EVIL_CRATE_MOVING", "#TREE", dir_right, false, dir_left},
        {"#MOVING_ROCK", "#STOP", dir_right, true, dir_right},
        {"#MOVING_ROCK", "#TREE", dir_right, false, dir_right},
        {"#ATTACK_FLAME", "#SAVE_POINT", dir_right, true, dir_right},
        {"#ATTACK_FLAME", "#TREE", dir_right, false, dir_right},
        {"#BALL", "#SPIDER", dir_right, false, dir_right},
    };
    for (const mover_contact_case& c : cases) {
        SCOPED_TRACE(std::string(c.mover) + " into " + c.hit);
        g.world.objects.clear();
        object_ref mover = thing(c.mover, 100, 100);
        mover->d().ai_kind = 6;
        // Both directions start out equal, so the mover's walking and its picture agree before the
        // contact.
        mover->d().direction = mover->d().anim_direction = c.direction;
        object_ref hit = thing(c.hit, 110, 100);
        // The object hit gets a direction of its own, so that a contact which stops it can be told
        // from one that leaves it alone.
        hit->d().direction = dir_up;
        move(mover);
        EXPECT_EQ(mover->x, c.moves ? 104 : 100);
        EXPECT_EQ(mover->cd().direction, c.want_direction);
        // The expectation comes from the rule table itself: the object hit is stopped when the
        // pair has no rule or when its rule begins with the stop step. In other pairs it must keep
        // dir_up.
        const bool stops = find_contact_rule(c.mover, c.hit) == nullptr ||
                           find_contact_rule(c.mover, c.hit)->steps[0] == contact_step::stop;
        EXPECT_EQ(hit->cd().direction, stops ? dir_none : dir_up);
    }
}

// A series of separate scenes, each starting from an emptied object list. They share the player
// and the frame, so a scene sets the hit points or attack it depends on.
TEST_F(Collisions, ContactsThatHurtKillOrClearTheObjectHit) {
    g.player.hp = 10;
    object_ref rock = thing("#MOVING_ROCK", 100, 100);
    rock->d().direction = dir_right;
    rock->d().ai_kind = 6;
    player(110, 100);
    move(rock);
    EXPECT_EQ(g.player.hp, 0);  // whatever the shield

    g.world.objects.clear();
    object_ref gem = thing("#GEM_ALL_COLOR", 100, 100);
    gem->d().direction = dir_right;
    gem->d().ai_kind = 6;
    object_ref wall = thing("#WALL", 110, 100);
    // The first step is still blocked, though it takes the wall's collision away. The gem can
    // therefore enter with the second step and not before.
    move(gem);
    EXPECT_EQ(gem->x, 100);
    EXPECT_EQ(wall->cd().collision, 0);
    move(gem);
    EXPECT_EQ(gem->x, 104);  // nothing blocks any more

    g.world.objects.clear();
    object_ref flame = thing("#ATTACK_FLAME", 100, 100);
    flame->d().direction = dir_right;
    flame->d().ai_kind = 6;
    object_ref other = thing("#ATTACK_FLAME", 110, 100);
    move(flame);
    EXPECT_EQ(other->is_active, 0);

    g.world.objects.clear();
    g.player.hp = 10;
    object_ref p = player(100, 100);
    object_ref burning = thing("#ATTACK_FLAME", 110, 100);
    // With an attack of 4 the player may drop from 10 to 6 at the lowest. The test checks this
    // range and not one value, and the flame goes out in either case.
    burning->d().attack = 4;
    walk(p, dir_right);
    EXPECT_GE(g.player.hp, 6);
    EXPECT_LE(g.player.hp, 10);
    EXPECT_EQ(burning->is_active, 0);

    // A flame burns a big enemy by up to its own attack, and the enemy's bar follows.
    g.world.objects.clear();
    // This bounds the damage in the scene: of its 20 hit points the beast may lose at most 3,
    // hence the limit of 17 below.
    g.frame.attacker_attack = 3;
    object_ref flame_2 = thing("#ATTACK_FLAME", 100, 100);
    flame_2->d().direction = dir_right;
    flame_2->d().ai_kind = 6;
    object_ref beast = thing("#CAKERLAK_BIG", 110, 100);
    beast->d().hp = 20;
    move(flame_2);
    EXPECT_GE(beast->cd().hp, 17);
    EXPECT_LE(beast->cd().hp, 20);
    EXPECT_EQ(beast->cd().health_bar_hp, beast->cd().hp);
    EXPECT_EQ(beast->cd().health_bar_dirty, 1);

    // A rock rolling into a hole goes out with it.
    g.world.objects.clear();
    g.world.draw_list.clear();
    object_ref rolling = thing("#MOVING_ROCK", 100, 100);
    rolling->d().direction = dir_right;
    rolling->d().ai_kind = 6;
    // The rock has to stand in the draw list, with mover_entry giving its index there, before the
    // step that takes it out of the world.
    g.world.draw_list.push_back(rolling);
    g.frame.mover_entry = 0;
    thing("#REMOVE_OBJECT", 110, 100);
    move(rolling);
    EXPECT_EQ(rolling->is_active, 0);
    EXPECT_EQ(rolling->x, 100);

    g.world.objects.clear();
    g.world.draw_list.clear();
    p = player(100, 100);
    object_ref trigger = thing("#TRIGGER", 110, 100);
    walk(p, dir_right);
    // The trigger blocks the very step that sets it off. Afterwards it is inactive, has no
    // collision and is marked to be left out of a save.
    EXPECT_EQ(p->x, 100);
    EXPECT_EQ(trigger->is_active, 0);
    EXPECT_EQ(trigger->cd().collision, 0);
    EXPECT_EQ(trigger->cd().do_not_save, 1);
}

// Each row gives what the axe meets and what becomes of the step, the message, the axe and the
// gate key. The two villagers differ by npc name alone: the baker is passed with a remark, the
// other one blocks without a word.
TEST_F(Collisions, TheAxeSparesVillagersAndGoesAwayAtWalls) {
    struct axe_case {
        const char* hit;
        const char* npc;
        bool moves;
        const char* want_message;
        flag axe_active;
        const char* want_gate_key;
    } cases[] = {
        {"#VILLAGER", "BAKER", true, "I do not want to hit harmless people...", 1, "NOGATE"},
        {"#VILLAGER", "NPC_QUESTION_2", false, "", 1, "NOGATE"},
        {"#BUSH", "", false, "", 1, "NOGATE"},
        {"#COIN", "", true, "", 1, "NOGATE"},
        {"#WALL", "", false, "", 0, "NOGATE"},
        {"#HEBEL", "", false, "", 0, "#GATE_1"},  // the lever names its gate, the axe goes away
    };
    for (const axe_case& c : cases) {
        SCOPED_TRACE(c.hit + std::string(" ") + c.npc);
        g.world.objects.clear();
        g.world.draw_list.clear();
        g.screen_message = {};
        object_ref axe = thing("#AXE", 100, 100);
        axe->d().direction = dir_right;
        axe->d().ai_kind = 6;
        g.world.draw_list.push_back(axe);
        // weapon_entry is the axe's index in the draw list, which was emptied just before, so the
        // axe is entry 0.
        g.frame.weapon_entry = 0;
        object_ref hit = thing(c.hit, 110, 100);
        hit->d().npc_internal_name = c.npc;
        // Every object carries the gate's name, yet just the lever's row expects to find it in
        // gate_key. The other rows show that a contact does not pass the name on by itself.
        hit->d().is_key_for_gate = "#GATE_1";
        // Reset for each row, or the key named by one contact would still be there for the next.
        g.world.switches.gate_key = no_gate;
        move(axe);
        EXPECT_EQ(axe->x, c.moves ? 104 : 100);
        EXPECT_EQ(message(), c.want_message);
        EXPECT_EQ(axe->is_active, c.axe_active);
        EXPECT_EQ(g.world.switches.gate_key, c.want_gate_key);
    }
}

TEST_F(Collisions, SeeThroughObjectsShowTheirContactForOneStep) {
    object_ref p = player(100, 100);
    object_ref roof = thing("#HOUSE", 110, 100);
    roof->d().collision_transparency = 120;
    // The base value is what restore_intensity returns to, so it is set together with the current
    // one: 255 falls to 120 on contact and comes back to 255.
    roof->d().base_intensity = roof->d().intensity = 255;
    walk(p, dir_right);
    EXPECT_FLOAT_EQ(roof->cd().intensity, 120);
    // restore_intensity takes no argument and works on the current record, so the roof has to be
    // selected first.
    g.world.objects.select(roof);
    restore_intensity();
    EXPECT_FLOAT_EQ(roof->cd().intensity, 255);
}

TEST_F(Collisions, ASavePointHealsAndSavesOncePerPauseButNotInAFight) {
    g.settings.player_save_pause = 10000;
    // Puts the next permitted rest before the start of the clock, so the first try is not held
    // back by the pause.
    g.run.next_rest_time = -1;
    g.player.hp_max = 10;
    object_ref p = player(100, 100);
    thing("#SAVE_POINT", 110, 100);
    g.player.hp = 3;
    g.player.in_fight = 1;
    walk(p, dir_right);
    EXPECT_EQ(g.player.hp, 3);
    EXPECT_EQ(message(), "Can not rest and recover , while in fight.");

    g.player.in_fight = 0;
    // The same step works as soon as the fight is over, which shows that the refused try did not
    // start the pause.
    walk(p, dir_right);
    EXPECT_EQ(g.player.hp, 10);
    EXPECT_EQ(message(), "I feel fresh and recovered.");
    EXPECT_EQ(g.player.bars_dirty, 1);
    EXPECT_EQ(p->x, 100);  // the save point blocks

    // Lowered again so that a second healing would be seen: the value has to stay at 3.
    g.player.hp = 3;
    begin_passes(100);  // 1.7 s later: still within the pause
    walk(p, dir_right);
    EXPECT_EQ(g.player.hp, 3);
}

// One coin raises three values at once, each from 10: 10 + 5, 10 + 2 and 10 - 1. There is room for
// one message, and the axe's is the one that stays. The coin is then used up and hands over its
// gate key.
TEST_F(Collisions, PowerUpCoinsRaiseThePlayerAndTheLastMessageWins) {
    object_ref p = player(100, 100);
    object_ref coin = thing("#COIN_LIVE_UP", 110, 100);
    coin->d().hp = 5;
    coin->d().attack = 2;
    coin->d().defence = -1;
    coin->d().is_key_for_gate = "#GATE_3";
    walk(p, dir_right);
    EXPECT_FLOAT_EQ(g.player.hp_max, 15);
    EXPECT_FLOAT_EQ(g.player.axe, 12);
    EXPECT_FLOAT_EQ(g.player.shield_max, 9);  // added also when negative
    EXPECT_EQ(message(), "Axe Power UP!");
    EXPECT_EQ(coin->is_active, 0);
    EXPECT_EQ(coin->cd().collision, 0);
    EXPECT_EQ(g.world.switches.gate_key, "#GATE_3");
    EXPECT_EQ(g.player.bars_dirty, 1);
}

// Checks the rule table as data, without a world. If a mover met the same name in two rows, their
// order in the table would decide the contact, so each pair may occur once.
TEST_F(Collisions, EveryNameMeetsAtMostOneRowOfEachMover) {
    std::map<std::string, std::set<std::string>> seen;
    std::map<std::string, int> fallbacks;
    for (const contact_rule& rule : contact_rules()) {
        EXPECT_FALSE(rule.movers.empty());
        for (std::string_view mover : rule.movers) {
            // A row without hits is the mover's answer to any name that its other rows do not
            // list. These rows are counted apart, and each mover that has one must have exactly
            // one.
            if (rule.hits.empty()) ++fallbacks[std::string(mover)];
            for (std::string_view hit : rule.hits)
                EXPECT_TRUE(seen[std::string(mover)].insert(std::string(hit)).second)
                    << mover << " meets " << hit << " in two rows";
        }
    }
    for (const auto& [mover, count] : fallbacks) EXPECT_EQ(count, 1) << mover;
    // seen gains a mover through rows that list names, fallbacks through rows that list none. The
    // sizes may therefore differ by the one mover that has no listed names.
    EXPECT_EQ(fallbacks.size(), seen.size() + 1);  // the gem has only its row for any name
}

}  // namespace
