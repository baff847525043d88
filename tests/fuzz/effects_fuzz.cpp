// Fuzz target: the effects file: every line tested as a key.
#include <cstddef>
#include <cstdint>

#include "core/configuration.h"
#include "engine/engine_state.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::begin_input();
    velmoor::g.settings.global_engine_effects = fuzz_support::write_input("effects.ini", data, size);
    velmoor::read_effects_file();
    fuzz_support::end_input();
    return 0;
}
