// The engine's account of each pass for the journal: a digest every pass, named values now and then.
#include "engine/replay_check.h"

#include <cstdio>
#include <cstring>

#include "engine/engine_state.h"
#include "platform/journal.h"

namespace velmoor {
namespace {

// FNV-1a over the bytes of each value, in a fixed order.
struct digest_t {
    uint32_t h = 2166136261u;
    // The xor comes before the multiplication, as FNV-1a requires, and the product wraps at 32
    // bits. Byte order and type widths therefore count towards the result.
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    }
    template <class T>
    void add(const T& value) { bytes(&value, sizeof value); }
    // Chosen over the template for strings, which would hash the string object itself, pointer
    // included. Adding the length keeps "ab" then "c" apart from "a" then "bc".
    void add(const std::string& text) { bytes(text.data(), text.size()); add(text.size()); }
};

uint32_t objects_digest() {
    digest_t d;
    for (const map_object& o : g.world.objects.items()) {
        d.add(o.x);
        d.add(o.y);
        d.add(o.layer);
        d.add(o.is_active);
    }
    d.add(g.world.objects.size());
    return d.h;
}

uint32_t random_digest() {
    digest_t d;
    d.add(g.random.i);
    d.add(g.random.j);
    d.bytes(g.random.a, sizeof g.random.a);
    d.bytes(g.random.b, sizeof g.random.b);
    return d.h;
}

std::string hex(uint32_t n) {
    char text[12];
    std::snprintf(text, sizeof text, "%08x", n);
    return text;
}

// Nine significant digits tell any two floats apart: 0.1f gives 0.100000001.
std::string number(float f) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
    return text;
}

}  // namespace

// Changing the order or choice of values changes the digest, so it no longer matches one recorded
// before.
uint32_t pass_digest() {
    digest_t d;
    d.add(g.run.current_world);
    d.add(g.run.game_state);
    d.add(g.world.offset_x);
    d.add(g.world.offset_y);
    d.add(g.player.hp);
    d.add(g.player.xp);
    d.add(g.player.gold);
    d.add(objects_digest());
    d.add(random_digest());
    return d.h;
}

// Spaces and "=" in the world name become "_", so "old town" stays one word, world=old_town.
std::string pass_account() {
    std::string world = g.run.current_world;
    for (char& c : world) if (c == ' ' || c == '=') c = '_';
    return "world=" + world + " game_state=" + std::to_string(g.run.game_state) +
           " offset_x=" + number(g.world.offset_x) + " offset_y=" + number(g.world.offset_y) +
           " hp=" + number(g.player.hp) + " xp=" + number(g.player.xp) + " gold=" + std::to_string(g.player.gold) +
           " objects=" + std::to_string(g.world.objects.size()) + " objects_digest=" + hex(objects_digest()) +
           " random=" + hex(random_digest());
}

// pass_account is handed over as a function, not called here, so this line does not pay for
// building the text.
void check_pass() {
    if (!plat::journal_recording() && !plat::journal_replaying()) return;
    plat::journal_check(pass_digest(), pass_account);
}

}  // namespace velmoor
