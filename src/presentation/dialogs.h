// The modal screens that interrupt play: pause question, game over, controller lost, end screen.
#pragma once

namespace velmoor {

// Each runs after finish_frame has flipped its picture onto the screen and returns once its
// state has been left.
void pause_dialog();
void game_over_dialog();
void controller_lost_dialog();
// One step of the end screen, run by display_frame once per frame in state 16.
void end_screen_step();

}  // namespace velmoor
