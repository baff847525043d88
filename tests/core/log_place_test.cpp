// Where the engine log goes: the data tree's LOG folder where it takes files, else the user's state
// folder.
#include <gtest/gtest.h>

#include "core/log_place.h"

// The log goes where the data tree takes it, else to the user's state folder.
TEST(LogPlace, TheEngineLogGoesToTheStateFolderWhenTheDataTreeTakesNoFiles) {
    struct log_case {
        const char* name;
        velmoor::log_place_facts facts;
        const char* path;
    };
    const log_case cases[] = {
        {"a writable LOG folder", {true, true, true, "/s/"}, "data/LOG/engine_log.txt"},
        {"a LOG folder it cannot write", {true, false, true, "/s/"}, "/s/velmoor/engine_log.txt"},
        {"an installed tree", {false, false, false, "/s/"}, "/s/velmoor/engine_log.txt"},
        {"a writable tree without LOG: no log, as its author chose", {false, false, true, "/s/"},
         "data/LOG/engine_log.txt"},
    };
    for (const log_case& c : cases) EXPECT_EQ(velmoor::engine_log_path(c.facts), c.path) << c.name;
}
