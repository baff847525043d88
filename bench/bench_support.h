// Shared pieces of the benchmark programs: a scratch folder for generated files.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bench_support {

// A fresh folder under the system temp directory, removed at exit with everything in it.
struct scratch {
    std::filesystem::path path;
    scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmoor-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string dir() const { return path.string() + "/"; }
};

// The one scratch folder of a benchmark program.
inline scratch& folder() {
    static scratch s;
    return s;
}

}  // namespace bench_support
