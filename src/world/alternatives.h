// Alternative objects that replace an object, and the children objects spawn.
#pragma once

namespace velmoor {

// Chooses the current object's alternative from its alternative names.
void choose_alternative();

}  // namespace velmoor
