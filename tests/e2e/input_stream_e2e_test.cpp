// Input scripts read as the run goes (--input-stream): the same run as the whole file, dumps that a
// driver waiting for them gets whole before it sends more, and bad or early-ending streams.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "support/test_support.h"

using json = nlohmann::json;
using test_support::read_file;
using test_support::run_result;
using test_support::run_velmoor;

namespace {

// The binary with its standard input on a pipe that the test writes as it likes; stdout and
// stderr go to a file of the tree.
class streamed_run {
public:
    streamed_run(const test_support::temp_dir& tree, const std::string& args)
        : output_(tree / "stream-output.txt"), pid_file_(tree / "stream.pid") {
        signal(SIGPIPE, SIG_IGN);  // a run that ended early must not end the test with it
        const std::string profile = tree / "profile";
        const std::string command = "cd '" + tree.dir() + "' && echo $$ > stream.pid && XDG_STATE_HOME='" + profile +
                                    "/state' XDG_CONFIG_HOME='" + profile + "/config' XDG_PICTURES_DIR='" + profile +
                                    "/pictures' XDG_DATA_HOME='" + profile + "' SDL_AUDIODRIVER=dummy exec '" +
                                    VELMOOR_BINARY "' " + args + " > '" + output_ + "' 2>&1";
        pipe_ = popen(command.c_str(), "w");
    }
    // A test that stopped half-way ends the run too, which would otherwise go on after its stream.
    ~streamed_run() {
        if (!pipe_) return;
        const std::string pid = read_file(pid_file_);
        if (!pid.empty() && !reaped_) kill(std::stoi(pid), SIGKILL);
        pclose(pipe_);
    }
    void send(const std::string& lines) {
        ASSERT_NE(pipe_, nullptr);
        std::fwrite(lines.data(), 1, lines.size(), pipe_);
        std::fflush(pipe_);
    }
    // Waits for the run's end with the pipe still open, so that it cannot end for want of lines.
    int wait_open() {
        const pid_t pid = std::stoi(read_file(pid_file_));
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& pid_file() const { return pid_file_; }
    // Closes the pipe and waits for the run's end.
    run_result finish() {
        run_result result;
        if (!pipe_) return result;
        const int status = pclose(pipe_);
        pipe_ = nullptr;
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.output = read_file(output_);
        return result;
    }
private:
    std::string output_;
    std::string pid_file_;  // the run's process (the shell that popen starts execs it)
    FILE* pipe_ = nullptr;
    bool reaped_ = false;   // wait_open has seen the process end
};

// Tells when a file of a folder is there whole: renamed into place. A file created under its own
// name instead could be read half-written, which wait_for reports.
class folder_watch {
public:
    explicit folder_watch(const std::string& dir) : fd_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        if (fd_ >= 0) inotify_add_watch(fd_, dir.c_str(), IN_CREATE | IN_MOVED_TO);
    }
    ~folder_watch() {
        if (fd_ >= 0) close(fd_);
    }
    // "whole", "created in place", or "missing" when a minute passed without it.
    std::string wait_for(const std::string& name) {
        for (;;) {
            pollfd ready{fd_, POLLIN, 0};
            if (poll(&ready, 1, 60000) <= 0) return "missing";
            alignas(inotify_event) char buffer[4096];
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0 && name == e->name) return e->mask & IN_MOVED_TO ? "whole" : "created in place";
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }
private:
    int fd_;
};

class InputStreamE2e : public test_support::game_fixture {
protected:
    void SetUp() override {
        game_fixture::SetUp();
        write_world("town.worldmap", {{"player.def", 40, 40}});
    }

    static std::string args(const std::string& input, const std::string& dump = "end.json") {
        return "--headless --world town.worldmap --frames 20 " + input + " --dump '" + dump + "'";
    }

    // A fresh profile and no outputs of an earlier run.
    void clear_run(const std::vector<std::string>& outputs) const {
        std::filesystem::remove_all(tree / "profile");
        std::filesystem::create_directories(tree / "profile");
        for (const std::string& name : outputs) std::filesystem::remove(tree / name);
    }

    // The text of each output file, and the run.
    std::map<std::string, std::string> outputs_of(const std::vector<std::string>& names) const {
        std::map<std::string, std::string> texts;
        for (const std::string& name : names) texts[name] = read_file(tree / name);
        return texts;
    }

    // Runs the lines as a whole --input file; the outputs named, and the run.
    std::map<std::string, std::string> run_file(const std::string& lines, const std::vector<std::string>& outputs) const {
        clear_run(outputs);
        tree.write("input.txt", lines);
        const run_result run = run_velmoor(args("--input input.txt"), tree.dir(), tree / "profile");
        EXPECT_EQ(run.exit_code, 0) << run.output;
        return outputs_of(outputs);
    }
};

}  // namespace

TEST_F(InputStreamE2e, StreamedLinesRunAsTheWholeFileDoes) {
    struct stream_case {
        const char* name;
        std::string lines;
        std::vector<std::string> outputs;  // files the lines and the run write
    };
    const std::vector<stream_case> cases = {
        {"keys and dumps", "2 key RIGHT down\n5 dump five.json\n6 key RIGHT up\n# a note\n\n8 key DOWN down\n8 key X down\n"
                           "12 screenshot twelve.png\n12 dump twelve.json\n13 key X up\n14 key DOWN up\n",
         {"five.json", "twelve.json", "twelve.png", "end.json"}},
        // The writer goes away early: the run goes on to its last pass as after a finished script.
        {"closed early", "2 key RIGHT down\n5 dump five.json\n", {"five.json", "end.json"}},
        {"a last line without a line end", "2 key RIGHT down\n9 key RIGHT up", {"end.json"}},
    };
    for (const stream_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::map<std::string, std::string> whole = run_file(c.lines, c.outputs);
        for (const auto& [name, text] : whole) EXPECT_FALSE(text.empty()) << name;

        clear_run(c.outputs);
        streamed_run piped(tree, args("--input-stream -"));
        piped.send(c.lines);
        const run_result run = piped.finish();
        EXPECT_EQ(run.exit_code, 0) << run.output;
        EXPECT_EQ(outputs_of(c.outputs), whole) << "standard input";

        // A stream named by its path (a named pipe or, here, a file) writes its outputs beside it.
        clear_run(c.outputs);
        std::filesystem::create_directories(tree / "elsewhere");
        const run_result from_path = run_velmoor(args("--data '" + tree.dir() + "' --input-stream '" + (tree / "input.txt") + "'", tree / "end.json"),
                                                 tree / "elsewhere", tree / "profile");
        EXPECT_EQ(from_path.exit_code, 0) << from_path.output;
        EXPECT_EQ(outputs_of(c.outputs), whole) << "named stream";
    }
    EXPECT_NE(json::parse(read_file(tree / "end.json"))["objects"][0]["x"], 40) << "the player walked";
}

TEST_F(InputStreamE2e, ADriverGetsEachDumpWholeBeforeItSendsMore) {
    const std::vector<std::string> looks = {"2 key RIGHT down\n5 dump five.json\n",
                                            "6 key RIGHT up\n8 key DOWN down\n12 dump twelve.json\n",
                                            "13 dump thirteen.json\n", "14 key DOWN up\n"};
    std::string lines;
    for (const std::string& look : looks) lines += look;
    const std::vector<std::string> outputs = {"five.json", "twelve.json", "thirteen.json", "end.json"};
    const std::map<std::string, std::string> whole = run_file(lines, outputs);

    clear_run(outputs);
    folder_watch watch(tree.dir());
    streamed_run piped(tree, args("--input-stream -"));
    // Each look waits for its dump before the next lines go: the run reads no further than a dump
    // line until the dump is written, and waits for the lines of the passes after it.
    for (size_t i = 0; i + 1 < looks.size(); ++i) {
        piped.send(looks[i]);
        EXPECT_EQ(watch.wait_for(outputs[i]), "whole") << outputs[i];
        EXPECT_EQ(read_file(tree / outputs[i]), whole.at(outputs[i])) << outputs[i];
    }
    piped.send(looks.back());
    const run_result run = piped.finish();
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(outputs_of(outputs), whole);
    for (const auto& entry : std::filesystem::directory_iterator(tree.path()))
        EXPECT_NE(entry.path().extension(), ".part") << "a temporary file is left: " << entry.path();
}

TEST_F(InputStreamE2e, ABadLineEndsTheRunAtThePassThatReadsIt) {
    struct bad_case {
        std::string lines;
        const char* message;
        int last_pass;  // the last pass that ran; -1: the run did not start
        const char* written = "";  // an output of the lines before the bad one
    };
    const bad_case cases[] = {
        {"5 key RIGHT down\n3 key RIGHT up\n",
         "velmoor: error: input script line 2: pass 3 comes after a line of pass 5, but the lines of an input stream "
         "come in pass order",
         4},
        {"2 key RIGHT down\n5 dump five.json\n5 key RIGHT up\n",
         "velmoor: error: input script line 3: pass 5 has run: the dump line of pass 5 (line 2) ended it, so the "
         "lines after it are for later passes",
         5, "five.json"},
        // Pass 4 reads on to know whether more of its lines follow.
        {"4 key RIGHT down\n7 jump\n", "velmoor: error: input script line 2: unknown device 'jump' (expected key, button, axis, controller, window, "
         "answer, screenshot or dump)",
         3},
        {"0 key NOPE down\n", "velmoor: error: input script line 1: unknown key name 'NOPE'", -1},
        {"1 dump " + std::string(70000, 'a') + "\n", "velmoor: error: input script line 1: longer than 65536 bytes", -1},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.message);
        clear_run({"end.json", "five.json"});
        streamed_run piped(tree, args("--input-stream -"));
        piped.send(c.lines);
        const run_result run = piped.finish();
        EXPECT_EQ(run.exit_code, 2) << run.output;
        EXPECT_NE(run.output.find(std::string(c.message) + "\n"), std::string::npos) << run.output;
        if (c.last_pass < 0) {
            EXPECT_NE(run.output.find("usage: velmoor"), std::string::npos) << run.output;
            EXPECT_FALSE(std::filesystem::exists(tree / "end.json"));
            continue;
        }
        // The state as the last pass left it.
        const json end = json::parse(read_file(tree / "end.json"));
        EXPECT_EQ(end["frame"]["next_step_at"], c.last_pass * 17 + 16);
        if (*c.written) {
            EXPECT_TRUE(std::filesystem::exists(tree / c.written)) << c.written;
        }
    }
}

TEST_F(InputStreamE2e, ASignalWhileWaitingForLinesEndsTheRunAsItWould) {
    folder_watch watch(tree.dir());
    clear_run({"end.json", "three.json"});
    streamed_run piped(tree, "--headless --world town.worldmap --input-stream - --dump end.json");
    piped.send("2 key RIGHT down\n3 dump three.json\n");
    ASSERT_EQ(watch.wait_for("three.json"), "whole");
    // The run now waits for the lines of pass 4, and the pipe stays open.
    ASSERT_EQ(kill(std::stoi(read_file(piped.pid_file())), SIGTERM), 0);
    EXPECT_EQ(piped.wait_open(), 128 + SIGTERM);
    const std::string output = read_file(tree / "stream-output.txt");
    EXPECT_EQ(output.find("ending at once"), std::string::npos) << "the run's own end, not the watchdog's: " << output;
    EXPECT_TRUE(std::filesystem::exists(tree / "end.json"));
}

TEST_F(InputStreamE2e, AStreamIsNoFileAndNoReplay) {
    tree.write("input.txt", "");
    for (const char* extra : {"--input input.txt", "--replay input.txt"}) {
        SCOPED_TRACE(extra);
        const run_result run = run_velmoor(args("--input-stream - " + std::string(extra)), tree.dir(), tree / "profile");
        EXPECT_EQ(run.exit_code, 2) << run.output;
        EXPECT_NE(run.output.find("--input-stream"), std::string::npos) << run.output;
    }
}
