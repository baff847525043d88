// Fuzz target: the quest-done list, asked for the names it holds and appended to. The input is the
// list file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_state.h"
#include "fuzz_support.h"
#include "player/quests.h"

namespace {

// The lines of the list as names could stand on them (each without its line end); a few dozen
// are enough to see that none is lost.
std::vector<std::string> candidate_names(std::string_view list) {
    std::vector<std::string> names;
    while (!list.empty() && names.size() < 48) {
        const size_t end = std::min(list.find('\n'), list.size());
        std::string_view line = list.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        names.emplace_back(line);
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::begin_input();
    const std::string& folder = fuzz_support::fresh_save_folder();
    velmoor::g.settings.questdonelist = "questsdone.txt";
    const std::string_view list = fuzz_support::text(data, size);
    fuzz_support::write_text("snap/questsdone.txt", list);

    const std::vector<std::string> names = candidate_names(list);
    std::vector<std::string> listed;
    for (const std::string& name : names)
        if (velmoor::quest_done(name)) listed.push_back(name);

    velmoor::append_quest_done(velmoor::won_town);
    fuzz_support::require(velmoor::quest_done(velmoor::won_town), "a name appended to the list is not listed");
    for (const std::string& name : listed)
        fuzz_support::require(velmoor::quest_done(name), "appending lost a name the list held");
    // A name is listed once: a second append leaves the file as it is.
    const std::string once = fuzz_support::read_whole(folder + "questsdone.txt");
    velmoor::append_quest_done(velmoor::won_town);
    fuzz_support::require(fuzz_support::read_whole(folder + "questsdone.txt") == once, "a listed name was appended again");
    fuzz_support::end_input();
    return 0;
}
