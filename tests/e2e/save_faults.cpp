// Builds the crash tests' fault library and puts it into the environment of the games they start.
#include "e2e/save_faults.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "support/test_support.h"

namespace save_faults {

const std::string& library() {
    static test_support::temp_dir folder;
    static const std::string built = [] {
        const std::string source = std::string(VELMOOR_SOURCE_DIR) + "/tests/e2e/preload/save_faults.c";
        const std::string out = folder / "save_faults.so";
        for (const char* compiler : {"cc", "gcc", "clang"}) {
            const std::string command = std::string(compiler) + " -shared -fPIC -O1 -o '" + out + "' '" + source +
                                        "' -ldl 2>&1";
            if (std::system(command.c_str()) == 0 && std::filesystem::exists(out)) return out;
        }
        ADD_FAILURE() << "no C compiler could build " << source;
        return std::string();
    }();
    return built;
}

preloaded::preloaded(const std::vector<std::pair<std::string, std::string>>& variables) {
    auto set = [this](const std::string& name, const std::string& value) {
        if (const char* old = std::getenv(name.c_str())) saved_.emplace_back(name, old);
        else unset_.push_back(name);
        setenv(name.c_str(), value.c_str(), 1);
    };
    set("LD_PRELOAD", library());
    // A sanitized game wants its runtime first (the library only wraps a few calls), and leaves
    // the fault the library raises to the game's own handler.
    const char* asan = std::getenv("ASAN_OPTIONS");
    set("ASAN_OPTIONS",
        std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0:handle_segv=0");
    for (const auto& [name, value] : variables) set(name, value);
}

preloaded::~preloaded() {
    for (const std::string& name : unset_) unsetenv(name.c_str());
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace save_faults
