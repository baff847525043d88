// The engine log: one entry per problem, on stderr and in the log file.
#pragma once

#include <cstdint>
#include <string>

namespace velmoor {

// The last run-time error: source line, error code and source file of the failing statement.
struct captured_error {
    int32_t line = 0;
    int32_t code = -1;
    std::string file = "main.cpp";
};
captured_error& last_runtime_error();

// Message of the log for an error code ("Unknown error code" for codes not in the table).
const char* error_message(int32_t code);
// The map object an entry names: the one being worked on when the problem arose.
struct logged_object {
    std::string source;  // its definition file, empty when there is none
    long index = -1;     // its object-list position
};
// Appends one eleven-line entry to the engine log; counts it when the log could be opened.
void write_log_entry(const logged_object& object);

}  // namespace velmoor
