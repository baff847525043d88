// Font face name -> font file, through fontconfig with a fallback to DejaVu Sans.
#pragma once

#include <string>

namespace plat {

// The face of load_default_font, and the file of that face used for empty and unknown names.
extern const char* const default_font_face;
extern const char* const fallback_font_file;

// File of the installed font that answers this face name ("ARIAL", "TimesNewRoman", ...). Names
// are matched without regard to case and spaces; unknown names give the fallback file.
std::string font_file_for_face(const std::string& face);
// Frees fontconfig's configuration and caches; the next lookup loads them again. Called when the
// platform shuts down, so that no memory checker reports them as lost.
void release_font_lookup();

}  // namespace plat
