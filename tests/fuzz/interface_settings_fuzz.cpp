// Fuzz target: the interface settings file: the fight symbol and the quest marker.
#include <cstddef>
#include <cstdint>

#include "engine/engine_state.h"
#include "fuzz_support.h"
#include "presentation/interface_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::begin_input();
    velmoor::g.settings.interface_sfx_ini = fuzz_support::write_input("interface.ini", data, size);
    velmoor::read_interface_settings();
    fuzz_support::end_input();
    return 0;
}
