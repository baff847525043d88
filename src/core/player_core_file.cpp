// The player core file (not read yet: the HUD keeps its start values).
#include "core/player_core_file.h"

namespace velmoor {

void read_player_core_file(const std::string&) {}

}  // namespace velmoor
