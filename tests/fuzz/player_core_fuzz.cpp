// Fuzz target: the player core file and the pictures it names.
#include <cstddef>
#include <cstdint>

#include "core/player_core_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::begin_input();
    const std::string path = fuzz_support::write_input("player.ini", data, size);
    velmoor::read_player_core_file(path);
    fuzz_support::end_input();
    return 0;
}
