// Fuzz target: the engine configuration file and the effects file it names.
#include <cstddef>
#include <cstdint>

#include "core/configuration.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::begin_input();
    const std::string path = fuzz_support::write_input("ini.ini", data, size);
    velmoor::read_engine_configuration(path);
    fuzz_support::end_input();
    return 0;
}
