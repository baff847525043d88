// Contacts between objects: the collision test over the objects in view, the contact matrix by
// internal names as data, the responses, and the see-through rules.
#include "simulation/collisions.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "core/numbers.h"
#include "core/random.h"
#include "engine/engine_state.h"
#include "events/screen_message.h"
#include "platform/platform.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/prices.h"
#include "player/quests.h"
#include "player/respawn.h"
#include "simulation/fights.h"
#include "simulation/movement.h"
#include "simulation/npc_talk.h"
#include "simulation/transitions.h"
#include "world/alternatives.h"
#include "world/object_sound.h"

namespace velmoor {
namespace {

using namespace std::string_view_literals;
using s = contact_step;

// Name groups of the contact matrix.
constexpr std::string_view player[] = {"#PLAYER"sv};
// The axe has its own group because it appears in the matrix as a mover, while the other lists
// name it as something hit.
constexpr std::string_view axe[] = {"#AXE"sv};
constexpr std::string_view spider[] = {"#SPIDER"sv};
constexpr std::string_view spider_evil[] = {"#SPIDER_EVIL"sv};
constexpr std::string_view mothers[] = {"#SPIDER_MOTHER"sv, "#SPIDER_MOTHER_RED"sv};
constexpr std::string_view cakerlak_big[] = {"#CAKERLAK_BIG"sv};
constexpr std::string_view green_slime[] = {"#GREEN_SLIME"sv};
constexpr std::string_view evil_crate[] = {"#EVIL_CRATE_MOVING"sv};
constexpr std::string_view moving_rock[] = {"#MOVING_ROCK"sv};
constexpr std::string_view attack_flame[] = {"#ATTACK_FLAME"sv};
constexpr std::string_view gem_all_color[] = {"#GEM_ALL_COLOR"sv};

constexpr std::string_view save_point[] = {"#SAVE_POINT"sv};
constexpr std::string_view wall[] = {"#WALL"sv};
constexpr std::string_view hebel[] = {"#HEBEL"sv};
constexpr std::string_view trigger[] = {"#TRIGGER"sv};
constexpr std::string_view coin[] = {"#COIN"sv};
constexpr std::string_view loot_switch[] = {"#LOOT_SWITCH"sv};
constexpr std::string_view stop_sign[] = {"#STOP"sv};
// The same name is walked through by the player and the axe; the rolling rock alone has a rule
// that reacts to it, fill_hole.
constexpr std::string_view hole[] = {"#REMOVE_OBJECT"sv};
constexpr std::string_view crates[] = {"#LOOT_CRATE_ATTACK_UP"sv, "#LOOT_CRATE_POWER_UP"sv,
                                       "#LOOT_CRATE_SHIELD_UP"sv};
constexpr std::string_view chests[] = {"#LOOT_CHEST_ATTACK_UP_OPEN"sv, "#LOOT_CHEST_POWER_UP_OPEN"sv,
                                       "#LOOT_CHEST_SHIELD_UP_OPEN"sv};
constexpr std::string_view power_coins[] = {"#COIN_SHIELD_UP"sv, "#COIN_LIVE_UP"sv, "#COIN_ATTACK_UP"sv};
// "#SPIDER" is left out: the player removes a plain spider by a rule of its own, while running
// into one of these leads to a strike.
constexpr std::string_view biters[] = {"#SPIDER_EVIL"sv, "#SPIDER_MOTHER"sv, "#GREEN_SLIME"sv,
                                       "#SPIDER_MOTHER_RED"sv, "#CAKERLAK_BIG"sv};
// The last character of each name is its number, which portal_number reads, so a name ending in
// two digits would lose the first one.
constexpr std::string_view portals[] = {"#DUNGEON_PORTAL0"sv, "#DUNGEON_PORTAL1"sv, "#DUNGEON_PORTAL2"sv,
                                        "#DUNGEON_PORTAL3"sv, "#DUNGEON_PORTAL4"sv, "#DUNGEON_PORTAL5"sv,
                                        "#DUNGEON_PORTAL6"sv, "#DUNGEON_PORTAL7"sv, "#DUNGEON_PORTAL8"sv,
                                        "#DUNGEON_PORTAL9"sv};
// In the order of transport_direction 1..4, so a transporter's position here is its direction.
constexpr std::string_view transporters[] = {"#TRANSPORTER_UP"sv, "#TRANSPORTER_DOWN"sv,
                                             "#TRANSPORTER_LEFT"sv, "#TRANSPORTER_RIGHT"sv};
constexpr std::string_view player_walks_through[] = {"#REMOVE_OBJECT"sv, "#AXE"sv};
// "#TRIGGER", "#WALL" and "#HEBEL" are absent because the axe has separate rules for them.
// "#GREEN_SLIME" is here and not in axe_hurts, so the axe flies through slime without a hit.
constexpr std::string_view axe_walks_through[] = {
    "#PLAYER"sv, "#RED_BUG"sv, "#REMOVE_OBJECT"sv, "#TRANSPORTER_RIGHT"sv, "#TRANSPORTER_LEFT"sv,
    "#TRANSPORTER_UP"sv, "#TRANSPORTER_DOWN"sv, "#STOP"sv, "#GREEN_SLIME"sv, "#SAVE_POINT"sv,
    "#ATTACK_FLAME"sv, "#AXE"sv, "#DUNGEON_PORTAL0"sv, "#DUNGEON_PORTAL1"sv, "#DUNGEON_PORTAL2"sv,
    "#DUNGEON_PORTAL3"sv, "#DUNGEON_PORTAL4"sv, "#DUNGEON_PORTAL5"sv, "#DUNGEON_PORTAL6"sv,
    "#DUNGEON_PORTAL7"sv, "#DUNGEON_PORTAL8"sv, "#DUNGEON_PORTAL9"sv, "#COIN"sv, "#NPC_QUESTION_0"sv,
    "#NPC_QUESTION_1"sv, "#NPC_QUESTION_2"sv, "#NPC_QUESTION_3"sv, "#NPC_QUESTION_4"sv, "#NPC_QUESTION_5"sv};
constexpr std::string_view axe_hurts[] = {"#SPIDER"sv, "#SPIDER_EVIL"sv, "#SPIDER_MOTHER"sv,
                                          "#SPIDER_MOTHER_RED"sv, "#CAKERLAK_BIG"sv};
constexpr std::string_view eggs[] = {"#SPIDER_EGG"sv, "#SPIDER_EGG_OPEN"sv, "#SPIDER_EGG_EVIL"sv,
                                     "#SPIDER_EGG_EVIL_OPEN"sv};
constexpr std::string_view eggs_and_axe[] = {"#SPIDER_EGG"sv, "#SPIDER_EGG_OPEN"sv, "#SPIDER_EGG_EVIL"sv,
                                             "#SPIDER_EGG_EVIL_OPEN"sv, "#AXE"sv};
// The eggs are missing on purpose of the matrix: spiders have a hatch rule for them, and passing
// would leave the eggs closed.
constexpr std::string_view spider_walks_through[] = {
    "#SPIDER"sv, "#SPIDER_EVIL"sv, "#EVIL_CRATE_MOVING"sv, "#STOP"sv, "#SAVE_POINT"sv, "#CAKERLAK_EGG"sv,
    "#NPC_QUESTION_0"sv, "#NPC_QUESTION_1"sv, "#NPC_QUESTION_2"sv, "#NPC_QUESTION_3"sv,
    "#NPC_QUESTION_4"sv, "#NPC_QUESTION_5"sv};
constexpr std::string_view evil_crate_walks_through[] = {
    "#SPIDER"sv, "#SPIDER_EVIL"sv, "#EVIL_CRATE_MOVING"sv, "#STOP"sv, "#SAVE_POINT"sv,
    "#NPC_QUESTION_0"sv, "#NPC_QUESTION_1"sv, "#NPC_QUESTION_2"sv, "#NPC_QUESTION_3"sv,
    "#NPC_QUESTION_4"sv, "#NPC_QUESTION_5"sv};
// A red mother is not in this list, so two red mothers bounce off each other.
constexpr std::string_view mothers_walk_through[] = {
    "#SPIDER_EGG"sv, "#SPIDER_EGG_OPEN"sv, "#SPIDER_EGG_EVIL"sv, "#SPIDER_EGG_EVIL_OPEN"sv, "#SPIDER"sv,
    "#SPIDER_EVIL"sv, "#STOP"sv, "#GREEN_SLIME"sv, "#SAVE_POINT"sv, "#SPIDER_MOTHER"sv, "#CAKERLAK_EGG"sv,
    "#DUNGEON_PORTAL0"sv, "#DUNGEON_PORTAL1"sv, "#DUNGEON_PORTAL2"sv, "#DUNGEON_PORTAL3"sv,
    "#DUNGEON_PORTAL4"sv, "#DUNGEON_PORTAL5"sv, "#DUNGEON_PORTAL6"sv, "#DUNGEON_PORTAL7"sv,
    "#DUNGEON_PORTAL8"sv, "#DUNGEON_PORTAL9"sv, "#NPC_QUESTION_0"sv, "#NPC_QUESTION_1"sv,
    "#NPC_QUESTION_2"sv, "#NPC_QUESTION_3"sv, "#NPC_QUESTION_4"sv, "#NPC_QUESTION_5"sv};
// Only the first two question names are listed, so slime meeting "#NPC_QUESTION_2" falls to its
// any_other rule and gets the stop response.
constexpr std::string_view slime_walks_through[] = {
    "#SPIDER_EGG"sv, "#SPIDER_EGG_OPEN"sv, "#SPIDER_EGG_EVIL"sv, "#SPIDER_EGG_EVIL_OPEN"sv, "#AXE"sv,
    "#SPIDER"sv, "#SPIDER_EVIL"sv, "#ATTACK_FLAME"sv, "#STOP"sv, "#SPIDER_MOTHER"sv, "#SPIDER_MOTHER_RED"sv,
    "#GREEN_SLIME"sv, "#SAVE_POINT"sv, "#NPC_QUESTION_0"sv, "#NPC_QUESTION_1"sv};
constexpr std::string_view rock_rolls_through[] = {
    "#MOVING_ROCK"sv, "#STOP"sv, "#SAVE_POINT"sv, "#NPC_QUESTION_0"sv, "#NPC_QUESTION_1"sv,
    "#NPC_QUESTION_2"sv, "#NPC_QUESTION_3"sv, "#NPC_QUESTION_4"sv, "#NPC_QUESTION_5"sv};
constexpr std::string_view flame_passes[] = {"#STOP"sv, "#SAVE_POINT"sv, "#AXE"sv};
constexpr std::string_view flame_burns[] = {"#CAKERLAK_BIG"sv, "#SPIDER_EVIL"sv, "#SPIDER_MOTHER"sv,
                                            "#SPIDER_MOTHER_RED"sv};
// An empty group marks the catch-all rule of a mover. find_contact_rule tests for emptiness
// itself, since names() finds nothing in an empty group.
constexpr std::span<const std::string_view> any_other{};

// The whole contact matrix: mover, object hit, what happens.
const contact_rule rules[] = {
    // The player runs into something (an object with add_to_inventory is picked up before these).
    {player, crates, {s::buy}},
    {player, save_point, {s::rest}},
    {player, spider, {s::remove}},
    {player, biters, {s::strike}},
    {player, attack_flame, {s::flame_burns_player}},
    {player, power_coins, {s::collect_power_up, s::set_gate_key, s::remove, s::bars_dirty}},
    {player, coin, {s::add_gold, s::remove}},
    {player, chests, {s::set_gate_key, s::alternative_if_dead}},
    {player, loot_switch, {s::forgotten_message}},
    {player, portals, {s::portal}},
    {player, trigger, {s::trigger}},
    {player, player_walks_through, {s::pass}},
    {player, transporters, {s::transport, s::pass}},
    {player, stop_sign, {s::end_transport, s::pass}},
    {player, any_other, {s::alternative_if_dead, s::strike_if_attacker, s::talk, s::stop, s::end_transport}},
    // The axe.
    {axe, wall, {s::axe_away}},
    {axe, hebel, {s::set_gate_key, s::alternative_if_dead, s::axe_away}},
    {axe, axe_walks_through, {s::pass}},
    {axe, trigger, {s::trigger}},
    {axe, axe_hurts, {s::axe_hit, s::axe_away}},
    {axe, any_other, {s::spare_harmless, s::alternative_if_dead}},
    // Enemies: hatch, walk through, the player, the rest.
    {spider, eggs, {s::hatch}},
    {spider, spider_walks_through, {s::pass}},
    {spider, player, {s::bounce}},
    {spider, any_other, {s::bounce}},
    {spider_evil, eggs, {s::hatch}},
    {spider_evil, spider_walks_through, {s::pass}},
    {spider_evil, player, {s::bounce, s::strike}},
    {spider_evil, any_other, {s::bounce}},
    {mothers, mothers_walk_through, {s::pass}},
    {mothers, player, {s::bounce, s::strike}},
    {mothers, any_other, {s::bounce}},
    {cakerlak_big, mothers_walk_through, {s::pass}},
    {cakerlak_big, cakerlak_big, {s::pass}},
    {cakerlak_big, player, {s::bounce, s::strike}},
    {cakerlak_big, any_other, {s::bounce}},
    {green_slime, slime_walks_through, {s::pass}},
    {green_slime, player, {s::bounce, s::strike}},
    {green_slime, any_other, {s::stop}},
    {evil_crate, eggs_and_axe, {s::hatch}},
    {evil_crate, evil_crate_walks_through, {s::pass}},
    {evil_crate, player, {s::bounce}},
    {evil_crate, any_other, {s::bounce}},
    // The rolling rock.
    {moving_rock, rock_rolls_through, {s::pass}},
    {moving_rock, player, {s::kill_player}},
    {moving_rock, hole, {s::fill_hole}},
    {moving_rock, wall, {s::remove}},
    {moving_rock, any_other, {s::stop}},
    // The flame.
    {attack_flame, eggs, {s::burn_egg}},
    {attack_flame, flame_passes, {s::pass}},
    {attack_flame, player, {s::burn_player}},
    {attack_flame, flame_burns, {s::burn_enemy}},
    {attack_flame, attack_flame, {s::go_out}},
    {attack_flame, any_other, {s::none}},
    // The gem that clears whatever it touches of its collision.
    {gem_all_color, any_other, {s::stop_blocking}},
};

// Compares whole names, case included, so "#SPIDER" does not match "#SPIDER_EVIL".
bool names(std::span<const std::string_view> group, std::string_view name) {
    return std::find(group.begin(), group.end(), name) != group.end();
}

// Null when the cursor stands on no record. Steps fetch it afresh, because an earlier step may
// have moved the cursor to another object.
map_object* current() { return g.world.objects.current(); }

// Amounts drawn by random(0..n) never come from a negative range.
uint64_t draw_upto(double n) { return n > 0 ? random(static_cast<uint64_t>(std::min(n, 9.0e18))) : random(0); }

// Narrows without wrapping: a price of 5000000000 becomes 2147483647 instead of a small or
// negative number that the purse could pay.
int32_t clamp_price(int64_t price) {
    return static_cast<int32_t>(std::clamp<int64_t>(price, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The price is left in the frame, and a crate whose need_gold is not positive gets price 0 and is
// not for sale. Gold equal to the price is enough: at price 50, a purse of 49 raises the message
// and a purse of 50 ends at 0. The crate pointer is not used after the alternative step, which can
// change the current object.
void buy_from_crate() {
    map_object* crate = current();
    if (!crate) return;
    frame_t& f = g.frame;
    f.price = crate->cd().need_gold > 0 ? clamp_price(price_of(*crate)) : 0;
    if (f.price < 1) return;
    if (f.price > g.player.gold) {
        const std::string amount = std::to_string(f.price);
        raise_screen_message("Ich habe nicht genug Goldmünzen....ich brauche: " + amount,
                             "I have not enough gold coins....need: " + amount, true);
        return;
    }
    become_alternative_if_dead();
    g.player.gold -= f.price;
}

// weapon_entry is an index into the draw list, not a list position; a negative or too large one
// means there is no axe to put away. The axe stays current afterwards, so this step stands last in
// the rules that use it, or the steps after it would work on the axe instead of the object hit.
void put_axe_away() {
    const int32_t entry = g.frame.weapon_entry;
    if (entry < 0 || static_cast<size_t>(entry) >= g.world.draw_list.size()) return;
    g.world.objects.select(g.world.draw_list[static_cast<size_t>(entry)]);
    g.world.objects.current()->is_active = 0;
}

// The digit that ends a portal's name.
int portal_number(std::string_view name) { return name.empty() ? 0 : name.back() - '0'; }

// Position in the table plus one: "#TRANSPORTER_LEFT" stands at index 2 and gives 3. An unknown
// name gives 0, the same value end_transport sets, so reordering the table would change the
// directions.
int transport_of(std::string_view name) {
    auto found = std::find(std::begin(transporters), std::end(transporters), name);
    return found == std::end(transporters) ? 0 : static_cast<int>(found - std::begin(transporters)) + 1;
}

// Carries out one step on the current object, which is the object hit until a step selects another
// one. What a step needs to know of the mover comes from the frame (mover_entry, attacker_attack),
// because the cursor has already left it.
void run_step(contact_step step) {
    map_object* o = current();
    if (!o) return;
    frame_t& f = g.frame;
    switch (step) {
    case s::none: break;
    case s::pass: collision_response(response_kind::pass); break;
    case s::stop: collision_response(response_kind::stop); break;
    case s::bounce: collision_response(response_kind::bounce); break;
    case s::remove: collision_response(response_kind::remove); break;
    case s::buy: buy_from_crate(); break;
    case s::rest: rest_at_save_point(o->cd().has_collision_sound != 0); break;
    case s::strike: enemy_strikes_player(1); break;
    case s::strike_if_attacker: enemy_strikes_player(0); break;
    // The player walked into the flame here, so the flame is the current object and its own attack
    // sets the damage: an attack of 10 takes 0 to 10 hp. Switching it off keeps the same flame
    // from burning again on the next step.
    case s::flame_burns_player:
        g.player.hp -= static_cast<float>(draw_upto(static_cast<double>(o->cd().attack)));
        o->is_active = 0;
        break;
    case s::collect_power_up: collect_power_up(); break;
    case s::set_gate_key: set_gate_key(); break;
    case s::bars_dirty: g.player.bars_dirty = 1; break;
    case s::add_gold: {
        // Held at the ends of the range: a coin of absurd worth must not wrap the purse around.
        int64_t gold = 0;
        // A sum can only overflow when both amounts have the same sign, so the sign of the coin's
        // worth tells which end was passed. A purse 5 below the maximum that gains 10 stays at the
        // maximum.
        if (__builtin_add_overflow(g.player.gold, o->cd().gold_value, &gold))
            gold = o->cd().gold_value > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
        g.player.gold = gold;
        break;
    }
    case s::forgotten_message:
        raise_screen_message("Habe ich etwas vergessen?", "Did I forget something?", true);
        break;
    case s::portal: portal(portal_number(f.hit_name)); break;
    // A trigger works once: it goes inactive and stops blocking, and do_not_save makes
    // unload_object delete the record instead of keeping it. collision_found is left set, so this
    // contact still counts as a hit.
    case s::trigger:
        o->is_active = 0;
        o->d().collision = 0;
        o->d().do_not_save = 1;
        break;
    case s::transport: f.transport_direction = static_cast<uint8_t>(transport_of(f.hit_name)); break;
    case s::end_transport: f.transport_direction = 0; break;
    case s::alternative_if_dead: become_alternative_if_dead(); break;
    case s::talk: talk_to_npc(); break;
    case s::axe_away: put_axe_away(); break;
    case s::axe_hit: axe_hit(); break;
    // An object with an NPC name that lacks "QUESTION" lets the axe through with a message; one
    // without an NPC name is left to the rule's next step. That step runs in both cases, as
    // passing does not end the rule.
    case s::spare_harmless: {
        const std::string_view npc = o->cd().npc_internal_name.view();
        if (!npc.empty() && npc.find("QUESTION") == std::string_view::npos) {
            raise_screen_message("Ich möchte harmlose Bewohner nicht verletzen...",
                                 "I do not want to hit harmless people...", false);
            collision_response(response_kind::pass);
        }
        break;
    }
    case s::hatch: become_alternative(); break;
    case s::kill_player: g.player.hp = 0; break;
    // On entry the hole is current. The rock is found again through its draw-list entry, switched
    // off, and is the current object when become_alternative runs. An entry outside the draw list
    // leaves both as they are.
    case s::fill_hole: {
        const int32_t entry = f.mover_entry;
        if (entry < 0 || static_cast<size_t>(entry) >= g.world.draw_list.size()) break;
        g.world.objects.select(g.world.draw_list[static_cast<size_t>(entry)]);
        current()->is_active = 0;
        become_alternative();
        break;
    }
    case s::burn_egg:
        o->is_active = 0;
        become_alternative();
        break;
    // The flame is the mover here and the player is the current object, so the damage comes from
    // attacker_attack in the frame and not from o. bars_dirty makes the next world pass update the
    // bars.
    case s::burn_player:
        g.player.hp -= static_cast<float>(draw_upto(static_cast<double>(f.attacker_attack)));
        g.player.bars_dirty = 1;
        break;
    // The health bar keeps its own copy of the hp, so it is set and marked dirty together with the
    // loss; otherwise it would go on showing the old value.
    case s::burn_enemy: {
        object_details& d = o->d();
        d.hp -= static_cast<float>(draw_upto(static_cast<double>(f.attacker_attack)));
        d.health_bar_hp = d.hp;
        d.health_bar_dirty = 1;
        break;
    }
    // When two flames meet, the one hit goes out; the moving one is not touched by this step.
    case s::go_out: o->is_active = 0; break;
    // blocks() reads this flag at each test, so the object stops being hit at once, even though it
    // stays among the gathered candidates.
    case s::stop_blocking: o->d().collision = 0; break;
    }
}

// The candidates of the collision test are the records the last world pass found in view. They
// are gathered once for each pass and shape of the list; their flags are read at each test, as
// the contact rules change them during the step.
// The key is state and is dumped, so it holds nothing that differs from run to run; the address of
// the list's first record, which tells a list built anew in the same pass, is checked beside it.
uint64_t candidates_key_now() {
    const object_list_t& list = g.world.objects;
    uint64_t key = 1469598103934665603ull;
    // Multiplying after each xor makes the place of a part count: with xor alone, a pass number of
    // 3 and a list size of 3 would cancel out. The clock goes through 32 unsigned bits so that a
    // negative value is not spread over the upper half.
    for (uint64_t part : {plat::pass_number(), static_cast<uint64_t>(static_cast<uint32_t>(plat::clock_ms())),
                          static_cast<uint64_t>(list.size())}) {
        key ^= part;
        key *= 1099511628211ull;
    }
    return key | 1;  // never 0, which stands for "nothing gathered"
}

// Not game state: only whether the gathering was made for the list that is there now.
const map_object* candidates_first = nullptr;

// Fills two arrays that run in parallel: entry k of one is the record, entry k of the other its
// position in the whole list. Records out of view are counted but not stored, so with the records
// 0, 3 and 4 in view the positions are 0, 3, 4. They must be filled and cleared together.
void gather_candidates() {
    frame_t& f = g.frame;
    const uint64_t key = candidates_key_now();
    const map_object* first = g.world.objects.empty() ? nullptr : &g.world.objects.items().front();
    // Both the key and the first record must match. An empty list has a null first record, which
    // keeps it from being taken for a filled one.
    if (f.candidates_key == key && candidates_first == first) return;
    f.candidates_key = key;
    candidates_first = first;
    f.collision_candidates.clear();
    f.candidate_positions.clear();
    auto& items = g.world.objects.items();
    int64_t position = 0;
    for (auto it = items.begin(); it != items.end(); ++it, ++position) {
        // Being active and having collision are left out here, since contact rules change them
        // between two gatherings; blocks() reads them at each test.
        if (it->in_view != 1) continue;
        f.collision_candidates.push_back(it);
        f.candidate_positions.push_back(position);
    }
}

// Tested before the sprite overlap. in_view is read again although gathered records had it set,
// because the other walk comes through the whole list.
bool blocks(const map_object& o) { return o.cd().collision != 0 && o.in_view == 1 && o.is_active == 1; }

// Positions beyond the 32 bits a position may hold are held at its ends.
int clamp_position(int64_t v) {
    // Held at the ends and not wrapped: a wrapped coordinate would put an object from one edge of
    // the map at the opposite one.
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// A view of the static table, so it stays valid for as long as the program runs.
std::span<const contact_rule> contact_rules() { return rules; }

// The first rule naming both sides wins, and a catch-all is kept aside until the whole table has
// been searched, so it cannot hide a named rule further down. "#AXE" on "#WALL" gives axe_away;
// "#AXE" on an unlisted name gives the axe's any_other rule; a mover in no group, such as
// "#RED_BUG", gives null.
const contact_rule* find_contact_rule(std::string_view mover_name, std::string_view hit_name) {
    const contact_rule* fallback = nullptr;
    for (const contact_rule& rule : rules) {
        if (!names(rule.movers, mover_name)) continue;
        if (rule.hits.empty()) {
            if (!fallback) fallback = &rule;
        } else if (names(rule.hits, hit_name)) {
            return &rule;
        }
    }
    return fallback;
}

// Computed keys are odd, so 0 matches none of them and the next gathering starts anew. The key
// knows only the size of the list: one record removed and another added within the same pass and
// clock value can leave it unchanged, and the stored references would then be out of date.
void forget_collision_candidates() {
    frame_t& f = g.frame;
    f.candidates_key = 0;
    f.collision_candidates.clear();
    f.candidate_positions.clear();
}

// Looks among the gathered candidates first. A record that is not there is selected to ask the
// list for its index, and the cursor is then put back, so callers keep their current object in
// both cases.
int64_t list_position_of(object_ref ref) {
    gather_candidates();
    const frame_t& f = g.frame;
    for (size_t k = 0; k < f.collision_candidates.size(); ++k)
        if (f.collision_candidates[k] == ref) return f.candidate_positions[k];
    const object_ref before = g.world.objects.current_ref();
    g.world.objects.select(ref);
    const int64_t position = g.world.objects.current_index();
    g.world.objects.select(before);
    return position;
}

// Tries the current object one step ahead in direction d without moving it. The frame's
// mover_index must already hold its list position. The outcome is left in the frame:
// collision_found, hit_name and hit_index. The cursor does not return to the mover, so a caller
// that still needs it must select it again. A hit whose rule passes ends with collision_found back
// at 0.
void check_collision(int32_t d, plat::sprite mover_sprite, candidate_walk walk) {
    frame_t& f = g.frame;
    object_list_t& list = g.world.objects;
    // Cleared before the first exit, so a call without a mover does not report the hit of an
    // earlier one.
    f.collision_found = 0;
    map_object* mover = list.current();
    if (!mover) return;
    const object_details& m = mover->cd();
    // The automatic speed replaces the normal one for each axis separately: with auto_move_x 0,
    // move_x 4 and auto_move_y 2, the steps are 4 across and 2 down.
    const double mx = m.auto_move_x != 0 ? m.auto_move_x : m.move_x;
    const double my = m.auto_move_y != 0 ? m.auto_move_y : m.move_y;
    f.mover_name = m.internal_name.view();
    int64_t x = mover->x, y = mover->y;
    // y grows downwards, so up takes a negative step. Any other value of d leaves x and y alone
    // and tests the place where the mover stands.
    switch (d) {
    case dir_up: y = step_position(y, -my); break;
    case dir_down: y = step_position(y, my); break;
    case dir_left: x = step_position(x, -mx); break;
    case dir_right: x = step_position(x, mx); break;
    default: break;
    }
    const int ax = clamp_position(x), ay = clamp_position(y);

    // Tests one candidate at its list position; true when it blocks.
    auto hits = [&](object_ref ref, int64_t position) {
        // Written before the mover is ruled out, so after a hit it holds the position of the
        // object hit, but after a miss merely that of the last candidate tested.
        f.hit_index = position;
        if (position == f.mover_index) return false;
        const map_object& o = *ref;
        return plat::sprites_overlap(mover_sprite, ax, ay, o.cd().sprite, clamp_position(o.x), clamp_position(o.y));
    };
    // The end of the list stands for "nothing hit" in both walks below.
    object_ref hit = list.items().end();
    if (walk == candidate_walk::gathered) {
        gather_candidates();
        for (size_t k = 0; k < f.collision_candidates.size(); ++k) {
            const object_ref ref = f.collision_candidates[k];
            // The flags come first, so the sprite comparison is made for blocking objects alone.
            // The first hit in list order ends the walk, and one call therefore handles one
            // contact.
            if (blocks(*ref) && hits(ref, f.candidate_positions[k])) {
                hit = ref;
                break;
            }
        }
    } else {
        // Counts skipped records too, so the numbers mean the same as the gathered positions and
        // can be compared with mover_index.
        int64_t position = 0;
        for (auto it = list.items().begin(); it != list.items().end(); ++it, ++position) {
            if (blocks(*it) && hits(it, position)) {
                hit = it;
                break;
            }
        }
    }
    if (hit == list.items().end()) {
        // The walk ends on the last record.
        if (!list.empty()) list.select(std::prev(list.items().end()));
        return;
    }
    f.collision_found = 1;
    f.hit_name = hit->cd().internal_name.view();
    // The object hit must be current before the dispatch, because the contact steps read and
    // change the current object.
    list.select(hit);
    dispatch_collision(f.mover_name, f.hit_name);
}

void dispatch_collision(std::string_view mover_name, std::string_view hit_name) {
    // The names may be views of the frame's own texts, which the steps below may overwrite.
    const std::string mover(mover_name), hit(hit_name);
    // player_collided is set before a rule is chosen, so it also marks contacts that the rules
    // then let pass. An item for the inventory is picked up and skips the matrix altogether.
    if (mover == "#PLAYER") {
        g.frame.player_collided = 1;
        map_object* o = current();
        if (o && o->cd().add_to_inventory == 1) {
            pick_up_item();
            return;
        }
    }
    const contact_rule* rule = find_contact_rule(mover, hit);
    // A mover that no rule names gets the stop response, so collision_found stays 1.
    if (!rule) {
        collision_response(response_kind::stop);
        return;
    }
    // A none ends the row, which lets rules be shorter than the longest one. A row of none alone
    // does nothing and leaves collision_found at 1, as for a flame meeting an unlisted object.
    for (contact_step step : rule->steps) {
        if (step == s::none) break;
        run_step(step);
    }
}

// Works on the current object, normally the one hit; whether the mover may go on is told by
// collision_found, which pass alone clears. For each kind, a collision_transparency other than 0
// first becomes the object's intensity. For objects with touch_collision the world pass sets the
// base intensity again when it shows them.
void collision_response(response_kind kind) {
    map_object* o = current();
    if (!o) return;
    if (o->cd().collision_transparency != 0) o->d().intensity = static_cast<float>(o->cd().collision_transparency);
    frame_t& f = g.frame;
    switch (kind) {
    case response_kind::pass: f.collision_found = 0; break;
    case response_kind::stop:
        o->d().direction = dir_none;
        o->d().anim_direction = dir_none;
        break;
    case response_kind::bounce:
        if (o->cd().follow_player == 0) bounce_mover();
        break;
    case response_kind::remove:
        // Objects of the same name do not remove each other.
        if (f.mover_name == f.hit_name) break;
        // The sound and the quest count need the object while it is still current and active.
        // become_alternative comes last, because it can leave another object current.
        play_object_sound(sound_event_remove);
        count_quest_object();
        deactivate_object();
        become_alternative();
        break;
    }
}

// Finds the mover by its list position, since the cursor is on the object hit. The mover stays
// current afterwards, so a later step of the same rule, such as strike, runs with it selected. A
// position the list does not have leaves everything unchanged.
void bounce_mover() {
    if (!g.world.objects.select_position(static_cast<long>(g.frame.mover_index))) return;
    object_details& d = g.world.objects.current()->d();
    d.direction = opposite_direction(d.direction);
    d.anim_direction = opposite_direction(d.anim_direction);
}

// Reset first, so touching an object without a key also drops the key set before. The rules run
// this ahead of removing or replacing the object, whose key could not be read afterwards. The
// world pass compares the result with the names of objects in view and switches the gate that
// matches.
void set_gate_key() {
    std::string& key = g.world.switches.gate_key;
    key = no_gate;
    const map_object* o = current();
    if (o && !o->cd().is_key_for_gate.empty()) key = o->cd().is_key_for_gate.view();
}

// A fight refuses the rest with a message, a rest too soon is ignored silently, and neither
// changes the deadline. With a pause of 60000, a rest at clock 100000 sets the deadline to 160000;
// the next one works from 160001.
void rest_at_save_point(bool with_sound) {
    player_t& p = g.player;
    if (p.in_fight == 1) {
        raise_screen_message("Kann während des Kampfes nicht rasten.", "Can not rest and recover , while in fight.",
                             false);
        return;
    }
    const int32_t now = plat::clock_ms();
    if (!(now > g.run.next_rest_time)) return;
    // Added as unsigned numbers, because signed overflow near the end of the clock's range would
    // be undefined.
    g.run.next_rest_time = static_cast<int32_t>(static_cast<uint32_t>(now) +
                                                static_cast<uint32_t>(g.settings.player_save_pause));
    const map_object* point = current();
    if (with_sound && point) {
        // A sound that is still playing is left to finish instead of being started over.
        const plat::sound sound = point->cd().sound_on_collision_path;
        if (plat::sound_valid(sound) && plat::sound_state(sound) != plat::sound_status::playing)
            plat::play_sound(sound, point->cd().sound_volume);
    }
    p.hp = p.hp_max;
    raise_screen_message("Ich fühle mich ausgeruht und erholt.", "I feel fresh and recovered.", false);
    save_world_state(g.run.current_world);
    p.bars_dirty = 1;
}

// Raises the maxima and the axe, not the current hp. A new message replaces the one on screen, so
// an object with defence 2 and attack 1 raises both values but leaves only the axe message to be
// seen.
void collect_power_up() {
    map_object* o = current();
    if (!o) return;
    const object_details& c = o->cd();
    player_t& p = g.player;
    p.shield_max += static_cast<float>(c.defence);
    p.hp_max += c.hp;
    p.axe += static_cast<float>(c.attack);
    if (c.defence > 0) raise_screen_message("Schild Power UP!", "Shield Power UP!", false);
    if (c.hp > 0) raise_screen_message("HP Power UP!", "HP Power UP!", false);
    if (c.attack > 0) raise_screen_message("Axt Power UP!", "Axe Power UP!", false);
    o->is_active = 0;
    o->d().collision = 0;
}

}  // namespace velmoor
