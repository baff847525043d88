// The interface settings file and the fight symbol drawn on the player.
#include "player/interface_settings.h"

#include <string>
#include <utility>
#include <vector>

#include "core/numbers.h"
#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {
namespace {

// The interface element named by the player's fight symbol; an unknown name keeps the last one.
const interface_element* fight_symbol() {
    world_pass_t& pass = g.pass;
    const std::vector<interface_element>& elements = pass.interface_elements;
    for (size_t k = 0; k < elements.size(); ++k)
        if (elements[k].name == g.player.fight_symbol) {
            // An index is kept instead of a pointer because the vector may move its elements when
            // FIGHTING adds one. The first element with a matching name wins.
            pass.fight_element = static_cast<int32_t>(k);
            break;
        }
    // Covers an empty list and an index that was never set to a real element, so the caller draws
    // nothing.
    if (pass.fight_element < 0 || pass.fight_element >= static_cast<int32_t>(elements.size())) return nullptr;
    return &elements[static_cast<size_t>(pass.fight_element)];
}

world_pass_t& pass() { return g.pass; }

using k = value_kind;
using v_t = const key_value&;

// Each entry joins a key, the kind of its value and the code that stores it. FIGHTING and
// QUEST_OBJECT build their file names from the graphics path as it is at that moment, so
// INTERFACE_GFX_PATH has to be handled before them.
const key_entry<> interface_entries[] = {
    {"INTERFACE_GFX_PATH", k::trimmed, [](v_t v) { pass().interface_gfx_path = std::string(v.text); }},
    {"FIGHTING", k::trimmed, [](v_t v) {
         interface_element element;
         element.path = std::string(v.text);
         element.name = "#FIGHT";
         element.sprite = plat::load_sprite(pass().interface_gfx_path + element.path, true);
         // The halves serve to centre the symbol: a sprite 48 wide gives 24. An element whose
         // picture failed to load is still added, without these sizes.
         if (element.sprite) {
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
         // The previous picture is released first, since the next line overwrites its only handle
         // here.
         plat::free_sprite(p.quest_object);
         p.quest_object = plat::load_sprite(p.interface_gfx_path + std::string(v.text), true);
         p.quest_object_loaded = p.quest_object ? 1 : 0;
         p.quest_object_w = static_cast<float>(plat::sprite_width(p.quest_object));
         p.quest_object_h = static_cast<float>(plat::sprite_height(p.quest_object));
     }},
    {"QUEST_OBJECT_TRANSPARENCY", k::integer, [](v_t v) {
         pass().quest_object_transparency = static_cast<int32_t>(v.integer);
     }},
};

}  // namespace

void draw_fight_symbol(const map_object& o, double sx, double sy) {
    const interface_element* symbol = fight_symbol();
    if (!symbol) return;
    world_pass_t& pass = g.pass;
    // The tick is used up by the turn, so further frames drawn before it is set again show the
    // symbol at the same angle.
    if (pass.fight_symbol_tick) {
        plat::rotate_sprite_by(symbol->sprite, 6);
        pass.fight_symbol_tick = 0;
    }
    // Half the object's size leads to its centre and half the symbol's size back to the symbol's
    // corner: with sx 100, o.w 32 and half_width 24, x is 100 - 24 + 16 = 92.
    plat::draw_sprite(symbol->sprite, screen_px(sx - symbol->half_width + o.w / 2),
                      screen_px(sy - symbol->half_height + o.h / 2), draw_intensity(pass.interface_transparency));
}

const key_table<>& interface_keys() {
    // Built on the first call and shared by all later ones.
    static const key_table<> table("interface", interface_entries, {key_trimmed, parse_int, parse_float});
    return table;
}

void read_interface_settings() {
    plat::line_reader file;
    // Without the file the settings keep the values they had.
    if (!file.open(g.settings.interface_sfx_ini)) return;
    interface_keys().read_pairs(file);
}

}  // namespace velmoor
