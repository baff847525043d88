// Fuzz target: an object definition file applied to a placed record, in every creation mode.
#include <cstddef>
#include <cstdint>

#include "engine/engine_state.h"
#include "fuzz_support.h"
#include "world/definition_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::begin_input();
    const std::string path = fuzz_support::write_input("object.def", data, size);
    velmoor::map_object& o = velmoor::g.world.objects.add_after_current();
    o.source = path;
    velmoor::read_object_definition(velmoor::define_current);
    // The same file as an alternative and a child of the record it defined.
    velmoor::g.world.objects.select(velmoor::g.world.objects.items().begin());
    o.d().alternative_gfx_ai = "object.def";
    o.d().child_source = "object.def";
    velmoor::read_object_definition(velmoor::define_alternative);
    velmoor::g.world.objects.select(velmoor::g.world.objects.items().begin());
    velmoor::read_object_definition(velmoor::define_child);
    fuzz_support::end_input();
    return 0;
}
