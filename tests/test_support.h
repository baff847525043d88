// Shared helpers of the test suites: temporary folders, fixture files, running the binary.
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

// A fresh temporary folder removed when the object goes out of scope.
class temp_dir {
public:
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Path of a file inside, as text with a trailing separator for folders when asked.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::string dir() const { return path_.string() + "/"; }
    // Writes a file (creating folders) with exactly these bytes.
    void write(const std::string& name, const std::string& bytes) const;
private:
    std::filesystem::path path_;
};

std::string read_file(const std::string& path);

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

}  // namespace test_support
