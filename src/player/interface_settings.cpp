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
            pass.fight_element = static_cast<int32_t>(k);
            break;
        }
    if (pass.fight_element < 0 || pass.fight_element >= static_cast<int32_t>(elements.size())) return nullptr;
    return &elements[static_cast<size_t>(pass.fight_element)];
}

}  // namespace

void draw_fight_symbol(const map_object& o, double sx, double sy) {
    const interface_element* symbol = fight_symbol();
    if (!symbol) return;
    world_pass_t& pass = g.pass;
    if (pass.fight_symbol_tick) {
        plat::rotate_sprite_by(symbol->sprite, 6);
        pass.fight_symbol_tick = 0;
    }
    plat::draw_sprite(symbol->sprite, screen_px(sx - symbol->half_width + o.w / 2),
                      screen_px(sy - symbol->half_height + o.h / 2), draw_intensity(pass.interface_transparency));
}

void read_interface_settings() {
    plat::line_reader file;
    if (!file.open(g.settings.interface_sfx_ini)) return;
    world_pass_t& pass = g.pass;
    while (!file.eof()) {
        const std::string key = trim_spaces(file.read_line());
        const std::string value = trim_spaces(file.read_line());
        if (key == "INTERFACE_GFX_PATH") {
            pass.interface_gfx_path = value;
        } else if (key == "FIGHTING") {
            interface_element element;
            element.path = value;
            element.name = "#FIGHT";
            element.sprite = plat::load_sprite(pass.interface_gfx_path + value, true);
            if (element.sprite) {
                element.half_width = static_cast<float>(plat::sprite_width(element.sprite)) / 2;
                element.half_height = static_cast<float>(plat::sprite_height(element.sprite)) / 2;
            }
            pass.interface_elements.push_back(std::move(element));
            // A name lookup that finds nothing keeps the element added last.
            pass.fight_element = static_cast<int32_t>(pass.interface_elements.size()) - 1;
        } else if (key == "INTERFACE_TRANSPARENCY") {
            pass.interface_transparency = static_cast<int32_t>(parse_int(value));
        } else if (key == "QUEST_OBJECT") {
            plat::free_sprite(pass.quest_object);
            pass.quest_object = plat::load_sprite(pass.interface_gfx_path + value, true);
            pass.quest_object_loaded = pass.quest_object ? 1 : 0;
            pass.quest_object_w = static_cast<float>(plat::sprite_width(pass.quest_object));
            pass.quest_object_h = static_cast<float>(plat::sprite_height(pass.quest_object));
        } else if (key == "QUEST_OBJECT_TRANSPARENCY") {
            pass.quest_object_transparency = static_cast<int32_t>(parse_int(value));
        }
    }
}

}  // namespace velmoor
