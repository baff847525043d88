// The player's inventory: picking items up, using healing items, the banner on the HUD and the
// snapshot file that carries the items over to the next start.
#include "player/inventory.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/numbers.h"
#include "core/save_set.h"
#include "engine/engine_state.h"
#include "events/screen_message.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/respawn.h"
#include "world/definition_reader.h"

namespace velmoor {
namespace {

// Longer lines are no definition path: a snapshot edited by hand or overwritten with other data.
constexpr size_t longest_definition = 4096;
// The engine writes one line per place (at most 127); reading stops long after that, so that a
// huge damaged file does not hold up the start with a file test per line.
constexpr int most_snapshot_lines = 1024;

// Without a file name the game keeps no snapshot (and warns about no folder it cannot write); a
// name with a folder part would lead out of the data directory.
bool snapshot_configured() { return plain_file_name(g.settings.player_inventory_snapshot); }
std::string snapshot_path() { return g.settings.engine_snap_shot + g.settings.player_inventory_snapshot; }

// The places the player has; a negative setting counts as none.
size_t inventory_places() {
    const int max = g.player_core.player_inventory_max;
    return max > 0 ? static_cast<size_t>(max) : 0;
}

bool inventory_full() { return g.inventory.items.size() >= inventory_places(); }

// A snapshot line that names a definition file. Anything else (a blank line, a hand-made typo,
// the bytes of a binary file) would only leave an object without a definition under the player.
bool names_definition(std::string_view line) {
    if (line.empty() || line.size() > longest_definition) return false;
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return plat::file_exists(std::string(line));
}

// An empty inventory empties the file too: otherwise the last item used up would come back at the
// next start. Items put back and not yet picked up again are still the player's.
std::string snapshot_text() {
    std::string text;
    for (const inventory_item& item : g.inventory.items) text.append(item.definition).append("\r\n");
    for (const std::string& definition : g.inventory.dropped) text.append(definition).append("\r\n");
    return text;
}

// The snapshot on its own, as its own commit: after a world load or a healing item used up.
void write_snapshot_file() {
    if (!snapshot_configured() || !save_folder_writable(false)) return;
    begin_save();
    stage_inventory_snapshot();
    finish_save(false);
}

void free_picture(inventory_item& item) {
    if (item.picture != 0) plat::free_sprite(item.picture);
    item.picture = 0;
}

}  // namespace

void pick_up_item() {
    map_object* o = g.world.objects.current();
    if (!o) return;
    if (inventory_full()) {
        raise_screen_message("Kann nicht mehr Gegenstände tragen", "Can not carry more items. ", true);
        return;
    }
    // Gone from the world, and never written back into its saved state.
    o->is_active = 0;
    object_details& d = o->d();
    d.add_to_inventory = 0;
    d.do_not_save = 1;

    inventory_item item;
    item.name = ingame_name_in(d, g.settings.language);
    item.picture_path = g.player_core.player_core + std::string(d.inventory_object_path.view());
    item.picture = plat::load_sprite(item.picture_path, true);
    if (item.picture != 0)
        plat::zoom_sprite(item.picture, static_cast<float>(round_even(plat::sprite_width(item.picture) * 0.8)),
                          static_cast<float>(round_even(plat::sprite_height(item.picture) * 0.8)));
    item.heal = d.is_heal_potion;
    item.poison = d.is_poison_potion;
    item.power_up = d.is_power_up_potion;
    item.armor_up = d.is_amor_up_potion;
    item.definition = o->source.str();
    g.inventory.items.push_back(std::move(item));
    std::vector<std::string>& dropped = g.inventory.dropped;
    if (const auto it = std::find(dropped.begin(), dropped.end(), g.inventory.items.back().definition);
        it != dropped.end())
        dropped.erase(it);

    // Each text names the item in its own language.
    raise_screen_message(ingame_name_in(d, language_german) + " wurde im Inventar verstaut!",
                         ingame_name_in(d, language_english) + " placed in inventory!", true);
    play_player_event_sound(event_pick_up);
}

int take_heal_item() {
    std::vector<inventory_item>& items = g.inventory.items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].heal <= 0) continue;
        const int heal = items[i].heal;
        remove_item(i);
        write_snapshot_file();
        return heal;
    }
    return 0;
}

void remove_item(size_t index) {
    std::vector<inventory_item>& items = g.inventory.items;
    if (index >= items.size()) return;
    free_picture(items[index]);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
}

void clear_inventory() {
    while (!g.inventory.items.empty()) remove_item(g.inventory.items.size() - 1);
    g.inventory.dropped.clear();
    // Nothing read from the snapshot is left to put back.
    g.inventory.respawn_inventory_pending = 0;
}

void write_inventory_snapshot() {
    // A world load calls this after the old world was unloaded, and with it every item that was
    // put back under the player and not picked up again: those are put back once more in the
    // next world instead of being lost.
    inventory_t& inventory = g.inventory;
    for (std::string& definition : inventory.dropped) {
        inventory_item item;
        item.definition = std::move(definition);
        inventory.items.push_back(std::move(item));
        inventory.respawn_inventory_pending = 1;
    }
    inventory.dropped.clear();
    write_snapshot_file();
}

void load_inventory_snapshot() {
    clear_inventory();
    plat::line_reader file;
    if (!snapshot_configured() || !file.open(snapshot_path())) return;
    // Beyond the places the player has, an item could never be picked up again.
    for (int lines = 0; lines < most_snapshot_lines && !file.eof() && !inventory_full(); ++lines) {
        const std::string_view line = trimmed_spaces(file.next_line());
        if (!names_definition(line)) continue;
        inventory_item item;
        item.definition = std::string(line);
        g.inventory.items.push_back(std::move(item));
    }
    file.close();
    // Only what was read waits to be put back: items picked up before the first step with a
    // player must not be dropped and picked up a second time.
    g.inventory.respawn_inventory_pending = g.inventory.items.empty() ? 0 : 1;
}

void respawn_inventory_items(float, float) {
    inventory_t& inventory = g.inventory;
    if (inventory.items.empty() || inventory.respawn_inventory_pending == 0) return;
    // The drop mode places each new object at the player's map position from the step's snapshot
    // and makes it current, so the next one follows it and the list keeps the inventory's order.
    std::vector<inventory_item> items = std::move(inventory.items);
    inventory.items.clear();
    for (inventory_item& item : items) {
        read_object_definition(define_inventory_drop, item.definition);
        // Still the player's until picked up again: the inventory snapshot keeps it, so a world
        // snapshot must not (saved twice, it would come back twice).
        if (map_object* dropped = g.world.objects.current()) dropped->d().do_not_save = 1;
        free_picture(item);
        inventory.dropped.push_back(std::move(item.definition));
    }
    inventory.respawn_inventory_pending = 0;
}

void stage_inventory_snapshot() {
    if (!snapshot_configured()) return;
    put_saved_file(g.settings.player_inventory_snapshot, snapshot_text());
}

}  // namespace velmoor
