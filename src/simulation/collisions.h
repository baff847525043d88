// Contacts between objects and what they do, chosen by the objects' internal names.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/platform.h"
#include "world/object_list.h"

namespace velmoor {

// What a contact does to the current object (normally the one hit).
enum class response_kind { pass, stop, bounce, remove };

// One step of a contact rule; a rule runs its steps in order.
enum class contact_step : uint8_t {
    none,                // ends a rule's steps
    pass,                // collision_response pass: the mover walks through
    stop,                // collision_response stop: the object hit stands still
    bounce,              // collision_response bounce: the mover turns back
    remove,              // collision_response remove: the object hit is destroyed
    buy,                 // a loot crate sells itself for its price
    rest,                // rest_at_save_point with the save point's collision sound flag
    strike,              // enemy_strikes_player with mode 1 (the enemy bites)
    strike_if_attacker,  // enemy_strikes_player with mode 0 (only objects that attack)
    flame_burns_player,  // the player's hp -= random(0..the flame's attack); the flame goes out
    collect_power_up,    // collect_power_up
    set_gate_key,        // set_gate_key
    bars_dirty,          // the HUD bars are resized
    add_gold,            // the player's gold += gold_value
    forgotten_message,   // "Did I forget something?"
    portal,              // the portal of the number that ends the hit object's name
    trigger,             // the trigger goes: inactive, no collision, not saved
    transport,           // transport_direction from the transporter's name
    end_transport,       // transport_direction = 0
    alternative_if_dead, // become_alternative_if_dead for the current object
    talk,                // talk_to_npc
    axe_away,            // the axe (weapon_entry) is put away
    axe_hit,             // the axe's blow on the enemy
    spare_harmless,      // an NPC that is no question: the harmless-people message, then pass
    hatch,               // become_alternative for the object hit (an egg opens)
    kill_player,         // the player's hp = 0
    fill_hole,           // the rock goes inactive and becomes its alternative
    burn_egg,            // the egg goes inactive and becomes its alternative
    burn_player,         // the player's hp -= random(0..attacker_attack)
    burn_enemy,          // the enemy's hp -= random(0..attacker_attack), its health bar follows
    go_out,              // the object hit goes inactive (a flame meeting a flame)
    stop_blocking,       // the object hit gets collision 0
};

// One row of the contact matrix: a mover of `movers` that runs into an object of `hits` runs
// `steps`. An empty `hits` is the row for any other name.
struct contact_rule {
    std::span<const std::string_view> movers;
    std::span<const std::string_view> hits;
    contact_step steps[5];
};

// Every row in the order they are tried; the first row naming both the mover and the hit object
// wins, else the mover's row for any other name, else stop.
std::span<const contact_rule> contact_rules();
// The row for a pair of names (nullptr: the default stop).
const contact_rule* find_contact_rule(std::string_view mover_name, std::string_view hit_name);

// How check_collision finds its candidates: the records the last world pass found in view,
// gathered once per pass, or the plain walk over the whole list. Both find the same object.
enum class candidate_walk { gathered, whole_list };

// Tests the step of the current object (the mover) in direction d with its sprite against every
// colliding, active object in view and hands the first one hit to dispatch_collision.
// collision_found says whether the step is blocked. Leaves current the last object examined, or
// after a hit whatever object the contact rule made current.
void check_collision(int32_t d, plat::sprite mover_sprite, candidate_walk walk = candidate_walk::gathered);
// Runs the contact rule of the two names on the current object (the one hit).
void dispatch_collision(std::string_view mover_name, std::string_view hit_name);
void collision_response(response_kind kind);
// Makes the object at mover_index current and turns it back (up and down, left and right swap).
void bounce_mover();
// gate_key = "NOGATE", or the current object's is_key_for_gate when it names a gate.
void set_gate_key();
// The player rests at the current object, a save point: heals and saves once per pause.
void rest_at_save_point(bool with_sound);
// The player takes the current object, a power-up coin: its values raise the player's.
void collect_power_up();
// The object-list position of a record, found through the gathered candidates when it is in view.
int64_t list_position_of(object_ref ref);
// Drops the gathered candidates, for code that changes what is in view outside a world pass.
void forget_collision_candidates();

}  // namespace velmoor
