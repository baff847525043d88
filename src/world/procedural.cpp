// Procedural extension of a world after it was read: rolls per record, generated objects after
// their sources.
#include "world/procedural.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string_view>

#include "core/numbers.h"
#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "world/definition_reader.h"

namespace velmoor {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view slot_prefix = "object_procedural_new_object_"sv;

// The kind of a key line's key, or false for a key this step does not read.
bool procedural_kind(std::string_view key, procedural_key& out) {
    if (key == "object_procedural_new_object_random_seed"sv) out.kind = procedural_key::roll;
    else if (key == "object_procedural_new_random_object_max"sv) out.kind = procedural_key::pick;
    else if (key == "object_auto_layer"sv) out.kind = procedural_key::auto_layer;
    else if (key == "object_force_own_layer"sv) out.kind = procedural_key::force_own_layer;
    else if (key.size() == slot_prefix.size() + 1 && key.starts_with(slot_prefix) && key.back() >= '0' &&
             key.back() <= '9') {
        out.kind = procedural_key::slot;
        out.number = key.back() - '0';
    } else {
        return false;
    }
    return true;
}

// Saturating, so that a huge draw never wraps into a roll of 1 or a pick of a filled slot.
template <class T>
T saturated(uint64_t value) {
    return static_cast<T>(std::min<uint64_t>(value, static_cast<uint64_t>(std::numeric_limits<T>::max())));
}

}  // namespace

procedural_file read_procedural_file(const std::string& path) {
    procedural_file result;
    plat::line_reader file;
    if (!file.open(path)) return result;
    result.opened = true;
    while (!file.eof()) {
        procedural_key key{};
        if (!procedural_kind(definition_key_of(file.next_line()), key)) continue;
        const std::string_view value = file.next_line();
        if (key.kind == procedural_key::slot) key.text = trim_spaces(value);
        else key.number = definition_integer(value);
        result.keys.push_back(std::move(key));
    }
    return result;
}

void read_procedural_keys(procedural_files* known) {
    map_object* source = g.world.objects.current();
    if (!source) return;
    procedural_file read_now;
    const procedural_file* file = nullptr;
    if (known) {
        const std::string_view path = source->source.view();
        const procedural_file*& shared = known->by_source[path.data()];
        if (!shared) {
            const std::string key(path);
            auto found = known->by_path.find(key);
            if (found == known->by_path.end()) found = known->by_path.emplace(key, read_procedural_file(key)).first;
            shared = &found->second;
        }
        file = shared;
    } else {
        read_now = read_procedural_file(source->source.str());
        file = &read_now;
    }
    if (!file->opened) return;

    for (const procedural_key& key : file->keys) {
        switch (key.kind) {
        case procedural_key::roll:
            source->d().procedural_roll = saturated<int32_t>(random_roll(key.number));
            if (source->d().procedural_roll < 1) return;
            break;
        case procedural_key::pick: source->d().procedural_pick = saturated<int8_t>(random_roll(key.number)); break;
        case procedural_key::slot: source->d().procedural_new_object[key.number] = key.text; break;
        case procedural_key::auto_layer: source->d().auto_layer = static_cast<int8_t>(key.number); break;
        case procedural_key::force_own_layer: source->d().force_own_layer = static_cast<int8_t>(key.number); break;
        }
    }
    generate_object();
}

void generate_object() {
    object_list_t& list = g.world.objects;
    const map_object* source = list.current();
    if (!source) return;
    const object_details& defined = source->cd();
    int8_t layer = source->layer;
    int8_t base = defined.auto_layer;
    if (defined.force_own_layer > 0) layer = base = defined.force_own_layer;
    // N gives a chance of one in N + 1; N = 0 never generates.
    if (defined.procedural_roll != 1) return;
    const int8_t pick = defined.procedural_pick;
    // A pick past the ten slots still generates, with no definition: it is never drawn.
    const std::string name = pick >= 0 && pick <= 9 ? defined.procedural_new_object[pick].str() : std::string();
    const int64_t x = source->x;
    const int64_t y = source->y;

    map_object& o = list.add_after_current();
    o.source = name;  // as written: the snapshot puts it below GRAPHIC_PATH
    o.x = x;
    o.y = y;
    o.definition_loaded = 0;
    o.is_active = 1;
    o.layer = layer;
    o.d().auto_layer = base;
    o.w = 64;
    o.h = 64;
    g.world.resort_objects = true;
}

bool extend_world() {
    g.run.world_ready = 0;
    object_list_t& list = g.world.objects;
    if (list.empty() || g.settings.use_map_extender != 1 || g.world.switches.loaded_from_snapshot == 1) {
        g.run.world_ready = 1;
        return false;
    }
    procedural_files known;
    auto& records = list.items();
    // Generated records go straight after their sources and are not examined themselves.
    for (object_ref record = records.begin(); record != records.end();) {
        const object_ref follower = std::next(record);
        list.select(record);
        read_procedural_keys(&known);
        record = follower;
    }
    return true;
}

}  // namespace velmoor
