// Quests: the marker on quest objects (counting and completion arrive with the quest rules).
#pragma once

#include "world/map_object.h"

namespace velmoor {

// Draws the quest marker slightly above and left of a quest object at screen position (sx, sy)
// while the world's quest is not done.
void draw_quest_marker(const map_object& o, double sx, double sy);

// Counts the current object (defeated or destroyed) towards the world's quest.
void count_quest_object();
}  // namespace velmoor
