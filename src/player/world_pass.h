// The world pass: visibility, resources and drawing of every object, once per frame.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "world/map_object.h"

namespace velmoor {

// A picture of the interface settings file that is drawn on objects (the fight symbol).
struct interface_element {
    std::string path;       // file name as given, below the interface folder
    plat::sprite sprite = 0;
    float half_width = 0;   // half the picture's size, to centre it
    float half_height = 0;
    std::string name;       // "#FIGHT"
};

// State of the world pass and the interface pictures it draws.
struct world_pass_t {
    int32_t objects_drawn = 0;        // objects found in view by the last pass
    uint8_t fight_symbol_tick = 0;    // set by each simulation step; turns the fight symbol once
    uint8_t wall_mode = 0;            // "#WALL" objects: 1 shown opaque, 0 hidden (invisible walls)
    uint8_t frame_advance = 0;        // animation clock: the frame shown steps on (kept between objects)
    // Interface settings file.
    std::string interface_gfx_path;   // folder prefix of the interface pictures
    std::vector<interface_element> interface_elements;
    int32_t fight_element = -1;       // element the last lookup found (-1 none)
    int32_t interface_transparency = 0;  // intensity of the fight symbol
    plat::sprite quest_object = 0;    // the quest marker picture
    uint8_t quest_object_loaded = 0;
    float quest_object_w = 0;
    float quest_object_h = 0;
    int32_t quest_object_transparency = 0;  // intensity of the quest marker
    std::vector<uintptr_t> visit_order;       // record addresses of the last pass in its order: fetch hints
    std::vector<uintptr_t> next_visit_order;  // the same, being gathered by this pass
};

// Screen coordinate of a map coordinate plus the scroll offset, rounded as everything is drawn.
inline int screen_px(double position) { return static_cast<int>(std::nearbyint(position)); }

// Reads the interface settings file (INTERFACE_SFX_INI): the fight symbol and the quest marker.
void read_interface_settings();
// Moves the swaying shadow offset one world pass on.
void sway_shadow();
// Sorts when asked, clears the screen, decides visibility of every object, loads and frees their
// resources, applies the per-frame effects, draws them, rebuilds draw_list and removes the objects
// marked for removal.
void world_pass();
// Releases the current object: stops and frees its sounds and sprites and marks it undefined. A
// record that is not saved (do_not_save) or lives for a time (life_time) is deleted from the list
// instead, with its draw_list references; the cursor then stands on the element before it.
// Returns true when the record was deleted.
bool unload_object();
// Draws the current, animated object: the animation clock, the frame set for its direction and
// the frame with its shadow.
void draw_animated();
// What buying the object costs: need_gold times the player's axe, hp_max or shield_max for the
// loot crates that raise them, else need_gold. The price tag shows it and the purchase charges it.
int64_t price_of(const map_object& o);

}  // namespace velmoor
