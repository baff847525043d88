// State of the presentation: the frame display, the HUD, the world pass and the interface pictures
// it draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace velmoor {

// State of the frame display and the HUD.
struct display_t {
    int32_t fps_window_start = 0;     // clock value the current counting second began (0 = none)
    int32_t fps_frames = 0;           // frames counted in it
    float text_window_x = 0;          // NPC text window: the full width of the bottom sixth
    float text_window_y = 0;
    float text_window_w = 0;
    float text_window_h = 0;
};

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
    uint8_t wall_mode = 0;            // "#WALL" objects: 1 shown opaque, 0 hidden (invisible walls)
    uint8_t frame_advance = 0;        // animation clock: the frame shown steps on (kept between objects)
    float sway = 0.1f;                // swaying shadow offset
    float sway_step = 0;              // its change per pass; turns at 0 and at SHADOW_SYSTEM_MAXIMUM
    int32_t faded_for_step = 0;       // step deadline of the step the screen texts last faded for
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
};

}  // namespace velmoor
