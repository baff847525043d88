// The scratch folder, file reader, CR LF splitter, sound fixture and binary runner of the tests.
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "support/pictures.h"

namespace test_support {

// Gives tests a scratch folder, fixture files to fill it and a way to run the velmoor binary on
// them. A temp_dir must outlive the runs that use it, since its destructor deletes the tree;
// write_minimal_tree fills it through temp_dir::write and write_picture, and run_velmoor starts
// the binary through a shell and collects its output and exit code. The two memory functions work
// on the test process itself, through Linux's /proc.
temp_dir::temp_dir() {
    // mkdtemp picks a name no other test process holds, even when suites run in parallel.
    std::string pattern = (std::filesystem::temp_directory_path() / "velmoor-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a scratch folder from " << pattern;
    path_ = pattern;
}

temp_dir::~temp_dir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void temp_dir::write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path p = path_ / name;
    // An ofstream does not create missing folders, so the parents have to exist before it opens
    // the file.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> split_crlf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0, end;
    // For "a\r\nb\r\n" start moves 0, 3, 6 and ends at the size, 6; for "a\r\nb" it stops at 3 of
    // 4, which the check below reports.
    while ((end = text.find("\r\n", start)) != std::string::npos) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF; left over: "
                                  << testing::PrintToString(text.substr(start));
    return lines;
}

std::string wav_bytes(int ms, uint32_t rate) {
    auto put = [](std::string& out, uint32_t v, int bytes) {
        // Lowest byte first, the order WAV uses on every host: 16 in 4 bytes becomes 10 00 00 00
        // in hex.
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // Whole samples only: 100 ms at 22050 gives 2205 samples, so 4410 bytes of data.
    const uint32_t samples = rate * static_cast<uint32_t>(ms) / 1000;
    std::string data;
    for (uint32_t i = 0; i < samples; ++i)
        put(data, static_cast<uint16_t>(static_cast<int16_t>(1000 * std::sin(i * 0.05))), 2);
    std::string wav = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format block and 8
    // for the data header make 36, plus the samples.
    put(wav, 36 + static_cast<uint32_t>(data.size()), 4);
    wav += "WAVEfmt ";
    put(wav, 16, 4);        // format block size
    put(wav, 1, 2);         // PCM
    put(wav, 1, 2);         // mono
    put(wav, rate, 4);
    put(wav, rate * 2, 4);  // bytes per second
    put(wav, 2, 2);         // bytes per frame
    put(wav, 16, 2);        // bits per sample
    wav += "data";
    put(wav, static_cast<uint32_t>(data.size()), 4);
    return wav + data;
}

run_result run_velmoor(const std::string& args, const std::string& work_dir, const std::string& profile_dir) {
    // The user's other folders go below the profile too, unless the test has set them: no run
    // reads or writes the real ones (controls, the engine log and journals, screenshots).
    std::string folders;
    for (const auto& [name, sub] : {std::pair{"XDG_STATE_HOME", "/state"}, std::pair{"XDG_CONFIG_HOME", "/config"},
                                    std::pair{"XDG_PICTURES_DIR", "/pictures"}})
        if (!std::getenv(name)) folders += std::string(name) + "='" + profile_dir + sub + "' ";
    // The && keeps the binary from starting in the wrong folder when cd fails; the assignments
    // before it apply to that one command.
    std::string command = "cd '" + work_dir + "' && " + folders + "XDG_DATA_HOME='" + profile_dir +
                          "' SDL_AUDIODRIVER=dummy '" VELMOOR_BINARY "' " + args + " 2>&1";
    run_result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    // The pipe has been read to its end by now, so the child cannot be stuck on a full pipe while
    // pclose waits for it.
    int status = pclose(pipe);
    // This is the shell's status, so a failed cd also shows as a nonzero code; -1 means that the
    // shell itself did not exit normally.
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
    // These folders start empty, so no write call would create them.
    std::filesystem::create_directories(dir.path() / "data/LOG");
    std::filesystem::create_directories(dir.path() / "profile");
    write_picture(dir / "data/gfx/gameover.png", 4, 4, colour{255, 255, 255});
}

std::string definition(const std::string& name, const std::string& extra) {
    // The extra lines follow directly, so each key and value in them needs its own CR LF.
    return "object_file#\r\nbox\r\nobject_type#\r\npng\r\nobject_internal_name.\r\n" + name +
           "\r\nobject_collision.\r\n1\r\nobject_transparency.\r\n255\r\n" + extra;
}

void reset_peak_memory() {
    // Writing 5 sets the peak (VmHWM) back to what the process holds now.
    std::ofstream("/proc/self/clear_refs") << "5";
}

uint64_t peak_memory() {
    // The kernel gives the peak in kB after the 6 characters of "VmHWM:", so a value of 2048
    // returns 2097152 bytes.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
    return 0;
}

}  // namespace test_support
