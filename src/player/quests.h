// Quests: the marker on quest objects (counting and completion arrive with the quest rules).
#pragma once

#include <string>

#include "engine/engine_state.h"
#include "world/map_object.h"

namespace velmoor {

// Draws the quest marker slightly above and left of a quest object at screen position (sx, sy)
// while the world's quest is not done.
void draw_quest_marker(const map_object& o, double sx, double sy);

// Counts the current object (defeated or destroyed) towards the world's quest.
void count_quest_object();

// Whether the quest-done list names the world (a line equal to its name); false without a list.
// Stand-in reader until the quest rules bring theirs.
inline bool quest_done(const std::string& world) {
    plat::line_reader list;
    if (g.settings.questdonelist.empty() || !list.open(g.settings.engine_snap_shot + g.settings.questdonelist))
        return false;
    while (!list.eof())
        if (list.next_line() == world) return true;
    return false;
}
}  // namespace velmoor
