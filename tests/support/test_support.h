// The one scratch folder, file reader, CR LF splitter and sound fixture of the test suites, and
// the runner of the velmoor binary for the end-to-end suites.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// A fresh temporary folder removed with everything in it when the object goes out of scope.
class temp_dir {
public:
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Path of a file inside, as text.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::string file(const std::string& name) const { return *this / name; }
    // The folder itself with a trailing separator, as the engine's folder settings expect it.
    std::string dir() const { return path_.string() + "/"; }
    // Writes a file (creating folders) with exactly these bytes.
    void write(const std::string& name, const std::string& bytes) const;
private:
    std::filesystem::path path_;
};

// The whole file as bytes; empty when it cannot be read.
std::string read_file(const std::string& path);

// The lines of a text whose every line ends with CR LF, as the engine writes its files. Bytes
// after the last CR LF are a test failure and not returned, so that a writer that drops the final
// line end is caught.
std::vector<std::string> split_crlf(const std::string& text);

// A mono 16-bit PCM WAV of a quiet tone lasting ms milliseconds.
std::string wav_bytes(int ms, uint32_t rate = 22050);

// Result of running the velmoor binary.
struct run_result {
    int exit_code = -1;
    std::string output;  // stdout and stderr together
};
// Runs the velmoor binary with arguments in the given working directory, with XDG_DATA_HOME
// pointing at profile_dir so that no test writes to the real profile.
run_result run_velmoor(const std::string& args, const std::string& work_dir, const std::string& profile_dir);

// Writes a minimal engine data tree (configuration, the required game-over picture, empty
// intro world) into dir; extra configuration lines are appended.
void write_minimal_tree(const temp_dir& dir, const std::string& extra_config = "");

// One object placed by a fixture world: its definition file below data/gfx/ and its position.
struct placed {
    const char* definition;
    int x, y;
};

// A colliding, opaque definition of the fixture picture "box" with an internal name and extra
// key/value lines.
std::string definition(const std::string& name, const std::string& extra = "");

// The peak resident memory of this process in bytes since the last reset_peak_memory() (0 when
// the kernel does not tell), for tests that a reader never holds a whole huge file.
void reset_peak_memory();
uint64_t peak_memory();

}  // namespace test_support
