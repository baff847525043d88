// The interface settings file: the fight symbol and the quest marker pictures.
#include "presentation/interface_settings.h"

#include <string>
#include <utility>
#include <vector>

#include "core/numbers.h"
#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {
namespace {

world_pass_t& pass() { return g.pass; }

using k = value_kind;
using v_t = const key_value&;

// Handlers write straight into g.pass and join interface_gfx_path as it stands when they run, so a
// path set later does not reach pictures already loaded.
const key_entry<> interface_entries[] = {
    {"INTERFACE_GFX_PATH", k::trimmed, [](v_t v) { pass().interface_gfx_path = std::string(v.text); }},
    {"FIGHTING", k::trimmed, [](v_t v) {
         interface_element element;
         element.path = std::string(v.text);
         // The fight symbol lookup compares this fixed name with the player's fight_symbol and
         // stops at the first match, so among repeated entries the earliest wins.
         element.name = "#FIGHT";
         element.sprite = plat::load_sprite(pass().interface_gfx_path + element.path, true);
         if (element.sprite) {
             // Casting before dividing keeps the half pixel: a width of 33 gives 16.5. Drawing
             // subtracts these halves to centre the symbol on its object.
             element.half_width = static_cast<float>(plat::sprite_width(element.sprite)) / 2;
             element.half_height = static_cast<float>(plat::sprite_height(element.sprite)) / 2;
         }
         pass().interface_elements.push_back(std::move(element));
         // A name lookup that finds nothing keeps the element added last.
         pass().fight_element = static_cast<int32_t>(pass().interface_elements.size()) - 1;
     }},
    {"INTERFACE_TRANSPARENCY", k::integer, [](v_t v) {
         pass().interface_transparency = static_cast<int32_t>(v.integer);
     }},
    {"QUEST_OBJECT", k::trimmed, [](v_t v) {
         world_pass_t& p = pass();
         // Released before the handle is overwritten, so a repeated key does not leak the earlier
         // picture.
         plat::free_sprite(p.quest_object);
         p.quest_object = plat::load_sprite(p.interface_gfx_path + std::string(v.text), true);
         // mark_quest_object draws only while this is 1, so a failed load shows no marker.
         p.quest_object_loaded = p.quest_object ? 1 : 0;
         p.quest_object_w = static_cast<float>(plat::sprite_width(p.quest_object));
         p.quest_object_h = static_cast<float>(plat::sprite_height(p.quest_object));
     }},
    {"QUEST_OBJECT_TRANSPARENCY", k::integer, [](v_t v) {
         pass().quest_object_transparency = static_cast<int32_t>(v.integer);
     }},
};

}  // namespace

const key_table<>& interface_keys() {
    // Built on the first call and shared by later ones.
    static const key_table<> table("interface", interface_entries, {key_trimmed, parse_int, parse_float});
    return table;
}

void read_interface_settings() {
    plat::line_reader file;
    // If the file does not open, g.pass keeps its values.
    if (!file.open(g.settings.interface_sfx_ini)) return;
    interface_keys().read_pairs(file);
}

}  // namespace velmoor
