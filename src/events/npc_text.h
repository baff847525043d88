// NPC texts: villagers and hint signs speak through text files, read into the lines of a window
// across the bottom sixth of the screen.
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

// Marks the window open and loads the remembered NPC's text.
void open_npc_text();
// Picks a variant at random and fills the window's lines from the first of the variant file, the
// language file and the plain file that opens; with none of them the previous text stays.
void load_npc_text();
// Closes the window; in the text state this also goes back to playing with the pop-up sound.
void close_npc_text();
// Plays the pop-up sound once, when it was loaded.
void play_text_window_sound();

// One file line as the window shows it: at most npc_line_bytes bytes of valid UTF-8, cut only
// between characters; invalid sequences and control characters become U+FFFD, tabs spaces.
std::string displayable_npc_line(std::string_view raw);

}  // namespace velmoor
