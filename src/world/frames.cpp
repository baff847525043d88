// Frame set loading with per-folder rotation and timing, and the shared sprite cache.
#include "world/frames.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/localized_picture.h"
#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "world/definition_reader.h"

namespace velmoor {

namespace {

const frame_folder folders[] = {
    {"LEFT/", dir_left, &object_details::frames_left, &object_details::has_frames_left, &object_details::frame_left,
     &object_details::last_frame_left, 270},
    {"RIGHT/", dir_right, &object_details::frames_right, &object_details::has_frames_right, &object_details::frame_right,
     &object_details::last_frame_right, 90},
    {"UP/", dir_up, &object_details::frames_up, &object_details::has_frames_up, &object_details::frame_up,
     &object_details::last_frame_up, 0},
    {"DOWN/", dir_down, &object_details::frames_down, &object_details::has_frames_down, &object_details::frame_down,
     &object_details::last_frame_down, 180},
    {"DEFAULT/", dir_none, &object_details::frames_default, &object_details::has_frames_default,
     &object_details::frame_default, &object_details::last_frame_default, 0},
};

// Loads frames 0, 1, ... of one folder until one is missing; returns how many loaded.
int load_frame_set(object_details& o, const frame_folder& folder, const std::string& base, float base_angle) {
    plat::sprite(&set)[frame_slots] = o.*folder.frames;
    const std::string prefix = base + folder.name;
    std::string suffix = ".";
    suffix += o.type.view();
    // A set has 24 slots: a 25th file is simply not loaded, and the set still counts as present.
    int n = 0;
    for (; n < frame_slots; ++n) {
        const std::string path = prefix + std::to_string(n) + suffix;
        // Every set ends at a missing file; testing first keeps that expected miss out of the log.
        if (!plat::file_exists(path)) break;
        const plat::sprite frame = plat::load_sprite(path, true);
        if (!frame) break;
        plat::rotate_sprite(frame, base_angle + folder.angle);
        set[n] = frame;
        o.*folder.last = static_cast<int8_t>(n);
    }
    if (n > 0) o.*folder.present = 1;
    return n;
}

}  // namespace

std::span<const frame_folder> frame_folders() { return folders; }

const frame_folder* frame_folder_of(int32_t direction) {
    for (const frame_folder& folder : folders)
        if (folder.direction == direction) return &folder;
    return nullptr;
}

void load_frame_sets() {
    map_object* object = g.world.objects.current();
    if (!object) return;
    object_details& o = object->d();
    const std::string base = g.run.base_dir + g.settings.anim_path + o.internal_name.str() + "/";
    // Frames of an earlier load would otherwise be lost with their handles.
    for (const frame_folder& folder : folders) {
        for (plat::sprite& frame : o.*folder.frames) {
            plat::free_sprite(frame);
            frame = 0;
        }
        o.*folder.present = 0;
        o.*folder.current = 0;
    }
    o.anim_direction = dir_none;
    o.direction = dir_none;
    const float base_angle = static_cast<float>(random_upto_rounded(o.use_random_angle));
    if (object->full_screen == 1) return;

    int longest = 0;
    for (const frame_folder& folder : folders)
        longest = std::max(longest, load_frame_set(o, folder, base, base_angle));
    if (longest > 0) {
        o.frame_interval = 1000 / longest;
        o.next_frame_at = static_cast<int32_t>(static_cast<uint32_t>(plat::clock_ms()) +
                                               static_cast<uint32_t>(o.frame_interval));
    }
}

void cached_sprite() {
    map_object* object = g.world.objects.current();
    if (!object) return;
    map_object& o = *object;
    std::vector<sprite_cache_entry>& cache = g.world.sprite_cache;
    if (static_cast<int64_t>(cache.size()) > g.settings.virtual_buffer_max_objects) flush_sprite_cache();
    plat::free_sprite(o.d().sprite);
    o.d().sprite = 0;

    // Cached under the file it was read from, the language twin where there is one.
    const std::string file = localized_picture(o.d().file.str());
    if (!file.empty()) {
        auto found = std::find_if(cache.begin(), cache.end(),
                                  [&](const sprite_cache_entry& entry) { return entry.name == file; });
        if (found != cache.end()) {
            o.d().sprite = plat::copy_sprite(found->master);
            if (o.d().sprite) return;
        }
    }
    sprite_cache_entry entry;
    o.d().sprite = plat::load_sprite(file, true);
    if (!o.d().sprite) {
        // Entered under the placeholder's name, so the missing picture is tried again next time.
        o.d().sprite = plat::load_sprite(g.settings.gfx_place_holder, true);
        plat::zoom_sprite(o.d().sprite, static_cast<float>(round_even(o.w)), static_cast<float>(round_even(o.h)));
        entry.name = g.settings.gfx_place_holder;
    } else {
        entry.name = file;
    }
    entry.master = plat::copy_sprite(o.d().sprite);
    cache.push_back(std::move(entry));
}

void flush_sprite_cache() {
    for (const sprite_cache_entry& entry : g.world.sprite_cache) plat::free_sprite(entry.master);
    g.world.sprite_cache.clear();
}

}  // namespace velmoor
