// Engine log entries, hardware faults turned into error codes, and the restart question.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <vector>

#include "engine/engine_state.h"
#include "engine/error_handler.h"
#include "world/world_log.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

using namespace velmoor;
using test_support::read_file;
using test_support::split_crlf;

namespace {

// Runs deliberate faults through plat::run_guarded and checks the code and message that come back,
// then checks what write_log_entry puts on disk and how handle_runtime_error ends the process. The
// log tests share the global state g, which the fixture points at a log inside its own directory.
// An entry is eleven CRLF lines, so the tests pick out fields by line position. The restart
// question runs in EXPECT_EXIT children, whose log writes the parent reads afterwards.
volatile int zero = 0;
volatile int sink = 0;

void touch_null() { *static_cast<volatile int*>(nullptr) = 1; }
// The divisor is volatile and so read at run time: the compiler cannot fold the division, and the
// volatile store keeps the result in use.
void divide_by_zero() { sink = 10 / zero; }
void illegal() { std::raise(SIGILL); }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
// The volatile buffer takes 4096 bytes a call, and pad[0] is read after the inner call, so the
// frame must stay alive and the recursion cannot become a loop. An 8 MB stack would last about
// 2000 calls.
int recurse(int depth) {
    volatile char pad[4096];
    pad[0] = static_cast<char>(depth);
    return recurse(depth + 1) + pad[0];
}
#pragma GCC diagnostic pop
void overflow_stack() { sink = recurse(0); }
void fine() { sink = 1; }

// The log needs no backend; the restart question starts one in the child that asks it.
class ErrorHandler : public test_support::engine_fixture {
protected:
    ErrorHandler() : engine_fixture({.backend = false}) {}
    void SetUp() override {
        engine_fixture::SetUp();
        // The captured error is global; without this reset a fault from an earlier test would
        // replace the defaults in the entry.
        last_runtime_error() = captured_error{};
        std::filesystem::create_directories(dir.path() / "LOG");
        g.log.log_path = dir / "LOG/engine_log.txt";
        g.run.current_world = "town.worldmap";
    }
};

}  // namespace

TEST(FaultGuard, FaultsBecomeTheirErrorCodes) {
    struct { void (*procedure)(); uint32_t code; const char* message; } cases[] = {
        {touch_null, 0xC0000005, "Invalid memory access"},
        {divide_by_zero, 0xC0000094, "Division by zero "},
        {illegal, 0xC000001D, "Illegal instruction"},
        {overflow_stack, 0xC00000FD, "Stack overflow"},
    };
    for (const auto& c : cases) {
        int32_t code = 0;
        EXPECT_FALSE(plat::run_guarded(c.procedure, code)) << c.message;
        // The guard hands the code back signed while the table holds it unsigned: 0xC0000005
        // arrives as -1073741819.
        EXPECT_EQ(static_cast<uint32_t>(code), c.code) << c.message;
        EXPECT_STREQ(error_message(code), c.message);
    }
    int32_t code = 0;
    // A normal return gives true, here after four caught faults, so the guard still works once a
    // stack overflow has been handled.
    EXPECT_TRUE(plat::run_guarded(fine, code));
    EXPECT_STREQ(error_message(12345), "Unknown error code");
}

TEST_F(ErrorHandler, EntryHasElevenLinesWithTheDefaultsBeforeAnyFault) {
    map_object& o = g.world.objects.add_after_current();
    o.source = "data/gfx/spider.def";
    // The object added last is the current one, so the entry names bat.def with ID 1, its position
    // counted from 0.
    g.world.objects.add_after_current().source = "data/gfx/bat.def";
    write_log_entry(current_logged_object());
    write_log_entry(current_logged_object());
    EXPECT_EQ(g.log.error_count, 2);
    // The two counters differ: error_count rises with each entry, while errors_detected is still 1
    // after the second.
    EXPECT_EQ(g.log.errors_detected, 1);
    std::vector<std::string> lines = split_crlf(read_file(g.log.log_path));
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[0].rfind("ENGINE  -  ERROR LOG FILE --- DEBUGSYSTEM  LOGID:", 0), 0u);
    EXPECT_NE(lines[0].find("  DATE: "), std::string::npos);
    EXPECT_EQ(lines[2], " ");
    EXPECT_EQ(lines[3], "ERROR LINE   : 0");
    EXPECT_EQ(lines[4], "ERROR CODE   : -1");
    EXPECT_EQ(lines[5], "ERROR MESSAGE: Unknown error code");
    EXPECT_EQ(lines[7], "MAP ID       : town.worldmap");
    EXPECT_EQ(lines[8], "MAP OBJECT   : data/gfx/bat.def");
    EXPECT_EQ(lines[9], "MAP OBJECT ID: 1");
    EXPECT_EQ(lines[10], std::string(57, '*'));
    // The log grows across entries and runs; it is never shortened.
    EXPECT_EQ(lines[11].rfind("ENGINE  -  ERROR LOG FILE", 0), 0u);
}

TEST_F(ErrorHandler, CapturedFaultIsWrittenAsASignedCode) {
    last_runtime_error() = {42, static_cast<int32_t>(0xC0000005u), "engine.cpp"};
    write_log_entry(current_logged_object());
    std::vector<std::string> lines = split_crlf(read_file(g.log.log_path));
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[3], "ERROR LINE   : 42");
    EXPECT_EQ(lines[4], "ERROR CODE   : -1073741819");
    EXPECT_EQ(lines[5], "ERROR MESSAGE: Invalid memory access");
    EXPECT_EQ(lines[6], "ERROR FILE   : engine.cpp");
}

TEST_F(ErrorHandler, MissingLogFolderWritesAndCountsNothing) {
    g.log.log_path = dir / "NOLOG/engine_log.txt";
    write_log_entry(current_logged_object());
    EXPECT_EQ(g.log.error_count, 0);
    EXPECT_EQ(g.log.errors_detected, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "NOLOG"));
}

TEST_F(ErrorHandler, AnsweringNoEndsTheProgramAfterLogging) {
    // The fixture started no backend, so the lambda does it. It runs in the child, so the object
    // added for run(true) is absent in run(false).
    auto run = [this](bool world_loaded) {
        plat::init_options options;
        options.backend = plat::backend_kind::headless;
        plat::init(options);
        if (world_loaded) g.world.objects.add_after_current().source = "x.def";
        handle_runtime_error();
    };
    EXPECT_EXIT(run(true), testing::ExitedWithCode(1), "Sorry this should not happen");
    EXPECT_EXIT(run(false), testing::ExitedWithCode(1), "MISSING DATA");
    // Only the question with a world loaded writes to the log.
    EXPECT_EQ(split_crlf(read_file(g.log.log_path)).size(), 11u);
}
