// Fuzz target: the scripted-input file: parsed, and each event held to the ranges its kind promises.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/script.h"

// Feeds the bytes to the script parser alone: neither begin_input nor end_input is called, as
// parsing takes a string and needs no scratch file. A refused script must come back with no events
// and a message that starts with its line. An accepted one is checked as a whole list for pass
// order, then event by event, then between neighbours of the same pass.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using plat::script::event;
    using plat::script::event_kind;
    const std::string text(fuzz_support::text(data, size));
    std::vector<event> events;
    std::string error;
    // Refusal is a normal result for fuzzed bytes, so it ends the run with 0 once its two promises
    // are checked.
    if (!plat::script::parse(text, events, error)) {
        fuzz_support::require(events.empty(), "a refused script left events behind");
        // Searching from position 0 only matches at the very start, so the same words further
        // inside the message do not count.
        fuzz_support::require(error.rfind("input script line ", 0) == 0, "a refused script names no line");
        return 0;
    }
    fuzz_support::require(error.empty(), "an accepted script reports an error");
    // Equal passes count as sorted: 2, 2, 5 holds, while 5, 2 fails.
    fuzz_support::require(std::is_sorted(events.begin(), events.end(),
                                         [](const event& a, const event& b) { return a.pass < b.pass; }),
                          "the events are not in pass order");
    for (const event& e : events) {
        fuzz_support::require(e.line >= 1, "an event names no line");
        switch (e.kind) {
        case event_kind::key:
            fuzz_support::require(e.code >= 1 && e.code <= 255, "a key code lies outside 1..255");
            break;
        case event_kind::button:
            fuzz_support::require(e.code >= 1 && e.code <= 10, "a button lies outside 1..10");
            break;
        case event_kind::axis:
            fuzz_support::require(e.x >= -1000 && e.x <= 1000 && e.y >= -1000 && e.y <= 1000,
                                  "an axis value lies outside -1000..1000");
            break;
        case event_kind::screenshot:
        case event_kind::dump: fuzz_support::require(!e.path.empty(), "an output line names no file"); break;
        default: break;
        }
    }
    // Within a pass the file's order holds, so a key pressed and let go in one pass stays so.
    for (size_t i = 1; i < events.size(); ++i)
        if (events[i].pass == events[i - 1].pass)
            fuzz_support::require(events[i].line > events[i - 1].line, "the file order within a pass is lost");
    return 0;
}
