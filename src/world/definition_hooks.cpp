// Stand-ins for the inventory's side of dropping an item, until the inventory provides them.
#include "world/definition_reader.h"

namespace velmoor {

std::string inventory_current_definition_path() { return {}; }

void inventory_remove_current_entry() {}

}  // namespace velmoor
