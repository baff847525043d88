// A small world for the movement and collision suites: square objects in view, each with its own
// copy of one picture, placed at the end of the object list.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "simulation/collisions.h"
#include "simulation/movement.h"
#include "support/engine_fixture.h"

namespace test_support {

class movement_world : public engine_fixture {
protected:
    plat::sprite picture = 0;

    void SetUp() override {
        engine_fixture::SetUp();
        prepare();
    }
    // A fresh engine whose input script holds these lines.
    void restart_with_script(const std::string& script) {
        engine_options options = this->options();
        options.input_script = script;
        restart(options);
        prepare();
        // As the step's input reading does before anything moves.
        plat::keyboard_snapshot();
    }
    void prepare() {
        write_picture(dir / "tile.png", 8, 8, {40, 200, 40});
        picture = plat::load_sprite(dir / "tile.png", true);
        ASSERT_TRUE(plat::sprite_valid(picture));
        velmoor::random_seed(5);
        velmoor::g.run.engine_internal_screen_w = 640;
        velmoor::g.run.engine_internal_screen_h = 480;
    }

    // A colliding object of a size x size picture, in view and active, at map position (x, y).
    velmoor::object_ref thing(const std::string& name, int64_t x, int64_t y, int size = 8) {
        velmoor::map_object& o = place("", x, y, static_cast<float>(size), static_cast<float>(size));
        velmoor::object_details& d = o.d();
        d.sprite = plat::copy_sprite(picture);
        plat::zoom_sprite(d.sprite, static_cast<float>(size), static_cast<float>(size));
        d.internal_name = name;
        d.collision = 1;
        d.move_x = d.move_y = 4;
        d.direction = d.anim_direction = velmoor::dir_none;
        o.in_view = 1;
        o.definition_loaded = 1;
        velmoor::forget_collision_candidates();
        return velmoor::g.world.objects.current_ref();
    }
    velmoor::object_ref player(int64_t x, int64_t y, int size = 8) {
        velmoor::object_ref p = thing("#PLAYER", x, y, size);
        p->d().is_player = 1;
        return p;
    }
    // Moves an object once as the step moves it, and re-selects it as the step does.
    void move(velmoor::object_ref o) {
        velmoor::g.world.objects.select(o);
        velmoor::move_object(o->cd().is_player ? velmoor::mover_kind::player : velmoor::mover_kind::enemy);
        velmoor::g.world.objects.select(o);
    }
    // The player walks one step in a direction, as a transporter would carry it.
    void walk(velmoor::object_ref p, int32_t direction) {
        velmoor::g.frame.transport_direction = static_cast<uint8_t>(direction);
        move(p);
    }
};

}  // namespace test_support
