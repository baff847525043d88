// One rule for every picture with words, as NPC texts take ".de": the German twin where there is one.
#include "core/localized_picture.h"

#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {

std::string localized_picture(const std::string& path) {
    if (g.settings.language != language_german || path.empty()) return path;
    // The extension is the last dot of the file name, not of a folder ("data/v1.2/pause").
    const std::size_t name_at = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    const bool has_extension = dot != std::string::npos && (name_at == std::string::npos || dot > name_at) &&
                               dot != (name_at == std::string::npos ? 0 : name_at + 1);
    const std::string twin = has_extension ? path.substr(0, dot) + ".de" + path.substr(dot) : path + ".de";
    return plat::file_exists(twin) ? twin : path;
}

}  // namespace velmoor
