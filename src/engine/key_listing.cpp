// Collects the key tables of every layer into one listing.
#include "engine/key_listing.h"

#include "core/configuration.h"
#include "core/player_core_file.h"
#include "player/interface_settings.h"
#include "world/definition_reader.h"
#include "world/world_file.h"

namespace velmoor {

std::string key_listing() {
    std::string out;
    configuration_keys().list(out);
    effects_keys().list(out);
    player_core_keys().list(out);
    interface_keys().list(out);
    definition_table().list(out);
    world_head_keys().list(out);
    world_body_keys().list(out);
    return out;
}

}  // namespace velmoor
