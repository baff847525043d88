// Font face name -> font file through fontconfig, so Windows face names find their metric
// equivalents (Arial -> Liberation Sans, Times New Roman -> Liberation Serif).
#include "platform/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <cctype>

namespace plat {

const char* const default_font_face = "DejaVu Sans";
const char* const fallback_font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

namespace {

// Lower case without spaces, dashes or underscores: "Times New Roman" == "TimesNewRoman".
std::string squeezed(const std::string& name) {
    std::string out;
    for (char c : name)
        if (c != ' ' && c != '-' && c != '_')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Face names that data files write without the spaces fontconfig's aliases need.
struct face_alias {
    const char* squeezed_name;
    const char* family;
};
constexpr face_alias face_aliases[] = {
    {"arial", "Arial"},
    {"arialnarrow", "Arial Narrow"},
    {"timesnewroman", "Times New Roman"},
    {"times", "Times"},
    {"couriernew", "Courier New"},
    {"courier", "Courier"},
    {"helvetica", "Helvetica"},
};

struct match_result {
    std::string file;
    std::string family;
};

match_result fontconfig_match(const std::string& family) {
    match_result result;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return result;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &status);
    if (match) {
        FcChar8* value = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch && value)
            result.file = reinterpret_cast<const char*>(value);
        if (FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch && value)
            result.family = reinterpret_cast<const char*>(value);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return result;
}

}  // namespace

std::string font_file_for_face(const std::string& face) {
    const std::string key = squeezed(face);
    if (key.empty()) return fallback_font_file;
    std::string family = face;
    bool known_face = false;
    for (const face_alias& alias : face_aliases)
        if (key == alias.squeezed_name) {
            family = alias.family;
            known_face = true;
        }
    const match_result match = fontconfig_match(family);
    if (match.file.empty()) return fallback_font_file;
    if (squeezed(match.family) == key) return match.file;
    // fontconfig always answers something; a face it does not know gets the same answer as a name
    // that cannot exist, and such faces get DejaVu Sans whatever the desktop's default is.
    static const std::string unknown_answer = fontconfig_match("velmoor-no-such-face").file;
    if (match.file == unknown_answer && !known_face) return fallback_font_file;
    return match.file;
}

void release_font_lookup() { FcFini(); }

}  // namespace plat
