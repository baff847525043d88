// Engine log entries: what failed, where, and in which world and object.
#include "core/engine_log.h"

#include <cstdio>
#include <ctime>
#include <exception>

#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {

// Keeps one shared record of the latest run-time error and turns it, with the map object passed
// in, into an eleven-line log entry. Whoever catches a fault fills the record through the returned
// reference first; writing the entry reads it and looks its code up in a fixed table. Writing does
// not clear the record, so a later entry without new values repeats the old code, line and file.
captured_error& last_runtime_error() {
    static captured_error error;
    return error;
}

const char* error_message(int32_t code) {
    struct entry {
        uint32_t code;
        const char* message;
    };
    // Codes are unsigned because values such as 0xC0000005 do not fit int32_t.
    static const entry table[] = {
        {0xC0000005, "Invalid memory access"},
        {0xC000008C, "Array bounds exceeded"},
        {0x80000003, "Debugger breakpoint reached"},
        {0x80000002, "Misaligned data access"},
        {0xC000008D, "Denormal floating-point operand"},
        {0xC000008E, "Division by zero (floating-point)"},
        {0xC000008F, "Inexact floating-point result"},
        {0xC0000090, "Invalid floating-point operation"},
        {0xC0000091, "Floating-point overflow (exponent to great)"},
        {0xC0000092, "Floating-point stack overflow or underflow"},
        {0xC0000093, "Floating-point underflow (exponent too small)"},
        {0xC000001D, "Illegal instruction"},
        {0xC0000006, "Memory page error"},
        {0xC0000094, "Division by zero "},
        {0xC0000095, "Integer overflow"},
        {0xC0000026, "Exception handler returned unknown value"},
        {0xC0000025, "Exception handler tried to continue after non-continuable exception"},
        {0xC0000096, "Privileged instruction"},
        {0x80000004, "Single step trap"},
        {0xC00000FD, "Stack overflow"},
    };
    for (const entry& e : table)
        if (static_cast<int32_t>(e.code) == code) return e.message;
    return "Unknown error code";
}

void write_log_entry(const logged_object& object) {
    const captured_error& error = last_runtime_error();
    std::string lines[11];
    {
        // The three date fields come from three readings of the clock.
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // Adds the zone's offset from UTC, so the log id counts seconds of local time: at UTC+2 it
        // is 7200 above the plain clock value.
        long long local_seconds = static_cast<long long>(now) + local.tm_gmtoff;
        char date[32], clock_text[32];
        now = std::time(nullptr);
        localtime_r(&now, &local);
        // tm_mon counts from 0 and tm_year from 1900, so 0 and 125 print as 01 and 2025.
        std::snprintf(date, sizeof date, "%02d.%02d.%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
        now = std::time(nullptr);
        localtime_r(&now, &local);
        std::snprintf(clock_text, sizeof clock_text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
        lines[0] = "ENGINE  -  ERROR LOG FILE --- DEBUGSYSTEM  LOGID:" + std::to_string(local_seconds) +
                   "  DATE: " + date + "   " + clock_text;
    }
    lines[1] = "Velmoor engine log -- one entry per problem";
    lines[2] = " ";
    lines[3] = "ERROR LINE   : " + std::to_string(error.line);
    lines[4] = "ERROR CODE   : " + std::to_string(error.code);
    lines[5] = std::string("ERROR MESSAGE: ") + error_message(error.code);
    lines[6] = "ERROR FILE   : " + error.file;
    lines[7] = "MAP ID       : " + g.run.current_world;
    lines[8] = "MAP OBJECT   : " + object.source;
    lines[9] = "MAP OBJECT ID: " + std::to_string(object.index);
    lines[10] = std::string(57, '*');

    // Goes out before the file is tried, so the entry is reported even when the log file cannot be
    // opened.
    for (const std::string& line : lines) plat::log_line(plat::log_level::error, "log", line);
    plat::line_writer log;
    if (!log.append(g.log.log_path)) return;
    for (const std::string& line : lines) log.write_line(line);
    log.close();
    // Reached only once the file was opened; the counter grows by one per entry, not per line.
    g.log.errors_detected = 1;
    ++g.log.error_count;
}

}  // namespace velmoor
