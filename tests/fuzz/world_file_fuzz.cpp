// Fuzz target: a world map file: head, body and the records it places.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "world/world_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::begin_input();
    fuzz_support::write_input("fuzz.worldmap", data, size);
    velmoor::read_world_file("fuzz.worldmap");
    fuzz_support::end_input();
    return 0;
}
