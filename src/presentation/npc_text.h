// NPC texts: villagers and hint signs speak through text files shown in a window across the
// bottom sixth of the screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmoor {

// The closing hint stored after the last line of every text.
inline constexpr const char* npc_closing_line = "[B]";
// Bytes of a file line that are kept: the window is one screen wide, and a rendered line much
// wider than that could exceed what a graphics card takes as one texture.
inline constexpr size_t npc_line_bytes = 256;

// The current object touched the player: opens its text, or during a fight says why it cannot.
// Does nothing unless the object's npc_show_text_on_collision is set.
void talk_to_npc();
// Marks the window open and loads the remembered NPC's text.
void open_npc_text();
// Picks a variant at random and fills the window's lines from the first of the variant file, the
// language file and the plain file that opens; with none of them the previous text stays.
void load_npc_text();
// Draws the window while it is open (called every frame, in every state); the first frame of an
// opening plays the pop-up sound and puts the game into the text state. Long texts scroll here.
void draw_npc_text_window();
// Reads the direction and the close button for the open window: +1 up (towards the beginning),
// -1 down (towards the end), else 0. The close button closes the window.
int npc_text_input();
// Closes the window; in the text state this also goes back to playing with the pop-up sound.
void close_npc_text();
// Plays the pop-up sound once, when it was loaded.
void play_text_window_sound();

// One file line as the window shows it: at most npc_line_bytes bytes of valid UTF-8, cut only
// between characters; invalid sequences and control characters become U+FFFD, tabs spaces.
std::string displayable_npc_line(std::string_view raw);

}  // namespace velmoor
