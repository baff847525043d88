// Shared helpers of the test suites.
#include "test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "platform/platform.h"

namespace test_support {

// Gives tests a scratch folder, whole-file reading and writing, a minimal data tree and a way to
// run the binary on it. A test makes the folder, fills it, then passes its path to the runner,
// which waits until the process ends. Folder names join the process id with a number from a
// generator seeded once per process, to keep parallel processes and successive folders apart.
temp_dir::temp_dir() {
    static std::mt19937_64 rng{std::random_device{}()};
    path_ = std::filesystem::temp_directory_path() /
            ("velmoor-test-" + std::to_string(getpid()) + "-" + std::to_string(rng()));
    std::filesystem::create_directories(path_);
}

temp_dir::~temp_dir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void temp_dir::write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path p = path_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // A file that did not open adds nothing here, so the result is an empty string.
    s << in.rdbuf();
    return s.str();
}

run_result run_velmoor(const std::string& args, const std::string& work_dir, const std::string& profile_dir) {
    std::string command = "cd '" + work_dir + "' && XDG_DATA_HOME='" + profile_dir +
                          "' SDL_AUDIODRIVER=dummy '" VELMOOR_BINARY "' " + args + " 2>&1";
    run_result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    // Comes after the read loop has met end of file, so the process is not left blocked on a full
    // pipe.
    int status = pclose(pipe);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

void write_minimal_tree(const temp_dir& dir, const std::string& extra_config) {
    std::string config =
        "ENGINE_INTERNAL_SCREEN_W\n64\nENGINE_INTERNAL_SCREEN_H\n48\n"
        "WORLD_SOURCE\ndata/worlds/\nWORLD_MAP\n*.worldmap\n"
        "GFXGAMEOVER\ndata/gfx/gameover.png\nENGINE_SNAP_SHOT\nvelmoor/\n" + extra_config;
    dir.write("data/ini/ini.ini", config);
    dir.write("data/worlds/intro.worldmap", "");
    std::filesystem::create_directories(dir.path() / "data/LOG");
    std::filesystem::create_directories(dir.path() / "profile");
    // The picture goes straight to the platform writer, and the writes above make only data/ini
    // and data/worlds.
    std::filesystem::create_directories(dir.path() / "data/gfx");
    // 4 x 4 pixels of 4 bytes, all 255: opaque white.
    std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    plat::write_png_rgba(dir / "data/gfx/gameover.png", 4, 4, pixels);
}

}  // namespace test_support
