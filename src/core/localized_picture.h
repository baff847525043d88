// The language twin of a picture: "pause.de.png" beside "pause.png" is shown when LANGUAGE is DE.
#pragma once

#include <string>

namespace velmoor {

// The file to load for the picture at path in the chosen language: with LANGUAGE DE, the twin whose
// name has ".de" before the extension ("screens/pause.de.png" for "screens/pause.png") when that file
// exists; otherwise, and in English, path itself. A name without an extension takes ".de" at its end.
std::string localized_picture(const std::string& path);

}  // namespace velmoor
