// The map object record, everything that exists in a running world: a small placed part that every
// record has, and a definition part that only defined objects hold.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/platform.h"
#include "world/compact_text.h"
#include "world/shared_text.h"

namespace velmoor {

using flag = uint8_t;          // 0 or 1
using sprite = plat::sprite;   // 0 = none
using sound = plat::sound;     // 0 = none
constexpr int frame_slots = 24;

// Direction codes shared by movement and drawing.
enum direction_code : int32_t { dir_up = 1, dir_down = 2, dir_left = 3, dir_right = 4, dir_none = 19 };

// What a defined object adds to its placed record: pictures, frames, sounds, texts and the
// behaviour fields, in definition order. It exists while the object is defined (or once any code
// has written one of its fields) and goes when the object is unloaded. Every field starts at
// zero, an empty text or a null handle.
struct object_details {
    compact_text file;                    // graphic file of the main sprite
    plat::sprite frames_left[frame_slots] = {};     // animation frames from LEFT/
    plat::sprite frames_right[frame_slots] = {};    // from RIGHT/
    plat::sprite frames_up[frame_slots] = {};       // from UP/
    plat::sprite frames_down[frame_slots] = {};     // from DOWN/
    plat::sprite frames_default[frame_slots] = {};  // from DEFAULT/
    plat::sprite sprite = 0;                    // the main sprite (or the placeholder)
    flag sprite_loaded = 0;               // the main sprite came from `file`
    compact_text type;                    // graphic file extension, also for frames
    flag collision = 0;                   // takes part in collisions
    float intensity = 0;                  // current drawing intensity 0..255
    float base_intensity = 0;             // intensity as defined, for restoring
    flag is_anim = 0;                     // has animation frame sets
    flag has_frames_right = 0;            // at least one RIGHT/ frame loaded
    flag has_frames_left = 0;
    flag has_frames_down = 0;
    flag has_frames_up = 0;
    flag has_frames_default = 0;
    int8_t frame_left = 0;                // current frame index per set ...
    int8_t last_frame_left = 0;           // ... and index of its last loaded frame
    int8_t frame_right = 0;
    int8_t last_frame_right = 0;
    int8_t frame_up = 0;
    int8_t last_frame_up = 0;
    int8_t frame_down = 0;
    int8_t last_frame_down = 0;
    int8_t frame_default = 0;
    int8_t last_frame_default = 0;
    int32_t anim_direction = 0;           // direction code of the pictures shown
    int32_t next_frame_at = 0;            // clock (ms) of the next frame
    int32_t frame_interval = 0;           // ms per frame
    int8_t auto_layer = 0;                // layer given to spawned objects and alternatives
    flag use_shadow = 0;                  // draw a shadow
    int32_t shadow_intense = 0;           // shadow intensity 0..255
    flag do_not_show = 0;                 // not drawn
    flag is_player = 0;                   // this object is the player
    float auto_move_x = 0;                // constant movement per step
    float auto_move_y = 0;
    float move_x = 0;                     // speed per step
    float move_y = 0;
    int32_t direction = 0;                // direction code of the next step
    float random_rotate = 0;              // random rotation range
    flag is_enemy = 0;                    // enemy
    int8_t ai_kind = 0;                   // movement kind 0..6
    compact_text internal_name;           // kind name such as "#SPIDER"; drives interactions
    float use_random_angle = 0;           // random initial rotation range (degrees)
    compact_text create_new;              // stored only
    float auto_rotate = 0;                // rotation per step
    float manual_rotate = 0;              // fixed rotation
    int32_t random_transparency = 0;      // range of a random intensity set each pass
    float shadow_offset_x = 0;            // shadow offset
    float shadow_offset_y = 0;
    sound sound_path = 0;                 // the object's own sound
    flag sound_on_collision = 0;          // stored only
    int32_t sound_play_random = 0;        // range of the roll that plays sound_on_random_path
    sound sound_on_random_path = 0;       // randomly played sound
    int32_t sound_volume = 0;             // volume 0..100 of the object's sounds
    flag play_sound_on_rotate = 0;        // stored only
    flag play_sound_on_move = 0;          // stored only
    sound sound_on_remove_path = 0;       // played when removed
    sound sound_on_collision_path = 0;    // played on collision
    sound sound_on_rotate_path = 0;       // played while rotating
    sound sound_on_move_path = 0;         // played while moving
    sound sound_on_create_path = 0;       // played when the definition has been applied
    int32_t collision_transparency = 0;   // intensity while the player's sprite overlaps it
    flag touch_collision = 0;             // overlap with the player sets that intensity
    flag collision_tractor_object = 0;    // stored only
    float autotransport_x = 0;            // stored only
    float autotransport_y = 0;            // stored only
    float is_auto_scroll_x = 0;           // world auto-scroll speed copied when defined
    float is_auto_scroll_y = 0;
    compact_text alternative_gfx_ai;      // alternative object that replaces this one
    int8_t use_random_alternative_gfx = 0;  // index 0..3 of the random alternative
    compact_text alternative_random_gfx_ai0;
    compact_text alternative_random_gfx_ai1;
    compact_text alternative_random_gfx_ai2;
    compact_text alternative_random_gfx_ai3;
    flag change_on_collision = 0;         // replaced by the alternative on collision
    int32_t life_time = 0;                // lifetime in ms (0 = unlimited)
    int32_t life_end_at = 0;              // clock at which the lifetime ends
    int32_t change_on_random = 0;         // range of the roll that replaces it by its alternative
    flag has_alternative = 0;             // an alternative object is defined
    flag add_to_quest = 0;                // counts for the quest system
    flag do_not_save = 0;                 // left out when the world is written
    float fade_out_per_frame = 0;         // intensity lost per world pass
    flag fading = 0;                      // fade_out_per_frame is positive
    int32_t does_attack = 0;              // 1 if the object attacks
    int32_t random_flee = 0;              // roll range; 1 makes it take the player's direction
    int32_t random_anim_start = 0;        // roll range; a frame step advances only on 0
    float hp = 0;                         // hit points
    float hp_max = 0;                     // hit points as defined
    int32_t level = 0;                    // stored only
    int64_t attack = 0;                   // attack strength
    int64_t defence = 0;                  // defence strength
    int64_t flee = 0;                     // stored only
    compact_text ingame_name;             // name shown to the player
    compact_text ingame_name_de;          // the name shown with LANGUAGE DE ("" shows ingame_name)
    int32_t fight_timer = 0;              // stored only
    int8_t create_child = 0;              // number of child definitions to choose from
    compact_text child0_gfx_ai42;
    compact_text child1_gfx_ai42;
    compact_text child2_gfx_ai42;
    compact_text child3_gfx_ai42;
    compact_text child4_gfx_ai42;
    int32_t create_child_random = 0;      // range of the spawn roll
    sound create_child_sound = 0;         // played when a child is spawned
    int32_t create_child_sound_volume = 0;  // its volume; 0 means 50
    compact_text child_source;            // definition of the child being spawned
    float random_size_on_start = 0;       // random scale in percent applied once
    compact_text weapon_create_paths_ai42;  // definition of the weapon shot this object fires
    int32_t weapon_timeout = 0;           // ms between weapon uses
    float ontrigger_move_x = 0;           // stored only
    float ontrigger_move_y = 0;           // stored only
    flag ontrigger_activate = 0;          // stored only
    flag is_trigger = 0;                  // stored only
    compact_text use_default_direction;   // "#UP", "#DOWN", "#LEFT" or "#RIGHT"
    float fade_out = 0;                   // intensity lost per pass while remove_on_fade_out
    flag remove_on_fade_out = 0;          // removed when faded out
    compact_text npc_text_path;           // NPC text file
    flag npc_show_text_on_collision = 0;  // show the NPC text when the player touches it
    compact_text npc_internal_name;       // NPC name used in text file names
    compact_text npc_text_pic_path;       // stored only
    int32_t loot_chance = 0;              // non-zero enables the loot pick
    compact_text loot1_ai42;              // stored only
    compact_text loot2_ai42;
    compact_text loot3_ai42;
    compact_text loot4_ai42;
    int8_t loot_pick = 0;                 // number of the last loot key read, then a random pick
    float fade_out_per_tick = 0;          // intensity lost per step and per world pass
    flag use_indexer = 0;                 // entered into draw_list while in view
    int32_t use_random_shadow_color = 0;  // roll range; 1 gives the shadow a random colour
    int32_t shadow_color = 0;             // packed shadow colour
    int8_t procedural_pick = 0;           // index of the procedural object to create
    int32_t procedural_roll = 0;          // roll that decides procedural creation
    compact_text procedural_new_object[10];  // candidate definitions 0..9
    int32_t play_random_sound = 0;        // stored only
    int8_t force_own_layer = 0;           // overrides layer and auto_layer when not 0
    int8_t child_total = 0;               // maximum number of children
    int16_t children_created = 0;         // children spawned so far, from 1; wide enough to pass child_total 127
    int32_t random_xp = 0;                // upper bound of the random experience on defeat
    compact_text health_bar_path;         // health bar graphic name
    float health_bar_size_w = 0;          // full width of the health bar
    float health_bar_size_h = 0;          // its height
    flag health_bar_loaded = 0;           // health bar sprites are usable
    float health_bar_fill = 0;            // fill fraction
    float health_bar_hp = 0;              // hit points shown by the bar
    float health_bar_hp_max = 0;          // hit points of a full bar
    plat::sprite health_bar_sprite = 0;         // health bar
    flag health_bar_dirty = 0;            // bar must be resized
    plat::sprite health_bar_back_sprite = 0;    // health bar background
    compact_text health_bar_back_path;    // GRAPHIC_PATH + background graphic name
    flag has_collision_sound = 0;         // a collision sound was given
    flag set_child_direction = 0;         // stored only
    flag follow_player = 0;               // moves towards the player
    flag use_parent_direction = 0;        // a spawned child takes the parent's direction
    compact_text is_key_for_gate;         // name of the gate this object opens
    flag use_random_pause = 0;            // spawning waits PAUSE_ON_RANDOM_ACTION after each child
    int64_t need_gold = 0;                // price factor when bought
    int64_t gold_value = 0;               // gold amount
    plat::sprite price_tag_sprite = 0;          // price tag graphic
    float price_tag_h = 0;                // price tag size
    float price_tag_w = 0;
    compact_text use_price_tag;           // GRAPHIC_PATH + price tag graphic name
    flag price_tag_loaded = 0;            // price tag sprite is usable
    flag add_to_inventory = 0;            // picking it up puts it into the inventory
    compact_text inventory_object_path;   // inventory entry definition
    float spawn_offset_x = 0;             // offset added to a spawned child's position
    float spawn_offset_y = 0;
    flag apply_spawn_offset = 0;          // add the spawn offset once defined
    int32_t is_heal_potion = 0;           // healing amount when used from the inventory
    int32_t is_poison_potion = 0;         // poison amount
    int32_t is_power_up_potion = 0;       // power-up amount
    int32_t is_amor_up_potion = 0;        // armour-up amount
    compact_text danger_gfx_path;         // danger marker graphic name
    plat::sprite danger_sprite = 0;             // danger marker
    flag danger_loaded = 0;               // danger marker sprite is usable
    compact_text controls_rows;           // rows of controls and settings whose keys or values are written over it
    int32_t controls_keys_x = 0;          // x of the keyboard column, from the object's left edge
    int32_t controls_buttons_x = 0;       // x of the controller column, from the object's left edge
    int32_t controls_y = 0;               // top of the first row, from the object's top edge
    int32_t controls_row_h = 0;           // pixels from one row to the next
};

// The owner of a record's definition part, null while the object is undefined. Copying a record
// copies its part, as copying any other field does.
class details_owner {
public:
    details_owner() = default;
    details_owner(const details_owner& other) { *this = other; }
    details_owner(details_owner&&) noexcept = default;
    details_owner& operator=(const details_owner& other) {
        if (this != &other) part_ = other.part_ ? std::make_unique<object_details>(*other.part_) : nullptr;
        return *this;
    }
    details_owner& operator=(details_owner&&) noexcept = default;
    explicit operator bool() const { return part_ != nullptr; }
    object_details& operator*() const { return *part_; }
    object_details* operator->() const { return part_.get(); }
    // A new part with every field at its default.
    void make() { part_ = std::make_unique<object_details>(); }
    void reset() { part_.reset(); }

private:
    std::unique_ptr<object_details> part_;
};

// A placed object: what every world pass reads for every record, and what a world file places.
// Large worlds hold a million of these, so this part stays small (64 bytes) and the list's nodes
// lie next to each other; the rest lives in `details` while the object is defined.
struct map_object {
    int64_t x = 0;                        // map position of the top-left corner
    int64_t y = 0;
    shared_text source;                   // definition file path: GRAPHIC_PATH + OBJECTSOURCE:
    details_owner details;                // the definition part; null while undefined
    float w = 0;                          // width in pixels
    float h = 0;                          // height in pixels
    int32_t blink_timer = 0;              // blink period in ms (0 = none)
    int32_t next_blink_at = 0;            // clock of the next blink toggle
    int8_t layer = 0;                     // drawing layer; the list is sorted by it
    flag full_screen = 0;                 // drawn over the whole screen at (0, 0)
    flag is_active = 1;                   // takes part in the world
    flag shown = 1;                       // blink phase; only shown objects are tested for view
    flag in_view = 0;                     // in the visible area this pass (area_no_limit counts)
    flag in_view_strict = 0;              // in the visible area by position alone
    flag is_screen_text = 0;              // screen text object
    flag area_no_limit = 0;               // always counts as in view
    flag definition_loaded = 0;           // definition applied and main sprite loaded
    flag definition_missing = 0;          // its definition file did not open: not tried again in this world
    flag spawned = 0;                     // created at run time as a shot or dropped item
    flag remove = 0;                      // remove at the end of the world pass

    // The definition part for writing, made (all defaults) on first use.
    object_details& d();
    // The definition part for reading; an undefined record reads the defaults, and nothing is made.
    const object_details& cd() const;
};

// The defaults every undefined record reads.
inline const object_details& no_details() {
    static const object_details defaults;
    return defaults;
}

inline object_details& map_object::d() {
    if (!details) details.make();
    return *details;
}

inline const object_details& map_object::cd() const { return details ? *details : no_details(); }

// With the list's two links a node is 80 bytes; the world pass reads every byte of it.
static_assert(sizeof(map_object) <= 64, "the placed part of a record outgrew its 64 bytes");

// A record field given by a member pointer into either part: the definition part is made when
// written and read as defaults when absent.
template <class T>
T& field_of(map_object& o, T map_object::*field) { return o.*field; }
template <class T>
const T& field_of(const map_object& o, T map_object::*field) { return o.*field; }
template <class T>
T& field_of(map_object& o, T object_details::*field) { return o.d().*field; }
template <class T>
const T& field_of(const map_object& o, T object_details::*field) { return o.cd().*field; }

}  // namespace velmoor
