// Record lines of the state dump against the JSON library's own rendering of the same fields.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine_state.h"
#include "engine/state_dump.h"
#include "engine/state_fields.h"
#include "support/test_support.h"

using namespace velmoor;
using json = nlohmann::json;
using test_support::read_file;
using test_support::temp_dir;

namespace {

// The JSON library's own compact text of a record, built from the field table: the dump writes
// record lines itself, and readers of old dumps expect the library's exact forms.
nlohmann::ordered_json library_value(const compact_text& t) { return std::string(t.view()); }
nlohmann::ordered_json library_value(const shared_text& t) { return std::string(t.view()); }
template <class T>
nlohmann::ordered_json library_value(const T& v) {
    if constexpr (std::is_array_v<T>) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const auto& e : v) out.push_back(library_value(e));
        return out;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(v);
    } else {
        return v;
    }
}
std::string library_line(const map_object& o) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    visit_fields(o, [&](const char* name, const auto& v) { out[name] = library_value(v); });
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

TEST(StateDump, RecordLinesAreTheJsonLibrarysOwnText) {
    reset_engine_state();
    map_object& plain = g.world.objects.add_after_current();  // undefined: the shared defaults
    plain.x = -3;
    plain.source = "gfx/grass.def";
    map_object& odd = g.world.objects.add_after_current();
    odd.source = "a \"quoted\"\\path\twith\ncontrol \x01 and \xc3\xa9 and bad \xff\xfe end";
    odd.layer = -7;
    odd.w = 2147483647;
    object_details& d = odd.d();
    d.intensity = 0.1f;
    d.base_intensity = 1e-30f;
    d.move_x = -2.5f;
    d.auto_move_x = 3.0f;
    d.random_rotate = std::numeric_limits<float>::infinity();  // written as null, as the library does
    d.frames_up[0] = -1;
    d.internal_name = "#SPIDER";
    d.procedural_new_object[2] = "\x80";
    map_object& bare = g.world.objects.add_after_current();  // undefined again, after a defined one
    bare.y = 12;
    temp_dir dir;
    ASSERT_TRUE(write_state_dump(dir / "dump.json"));
    const std::string text = read_file(dir / "dump.json");
    std::vector<std::string> expected;
    for (const map_object& o : g.world.objects.items()) expected.push_back(library_line(o));
    reset_engine_state();
    const size_t start = text.find("\"objects\": [\n  ");
    ASSERT_NE(start, std::string::npos);
    std::istringstream lines(text.substr(start + 15));
    for (size_t k = 0; k < expected.size(); ++k) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << k;
        if (k > 0) line.erase(0, 2);                           // the indent
        if (k + 1 < expected.size()) line.pop_back();          // the comma
        EXPECT_EQ(line, expected[k]) << "record " << k;
    }
    EXPECT_NO_THROW(json::parse(text));
}

// The dump is written in blocks: a full disk or a missing folder is a failure, not a short file.
TEST(StateDump, AFailedWriteIsReported) {
    reset_engine_state();
    for (int k = 0; k < 3000; ++k) g.world.objects.add_after_current().x = k;  // more than one block
    if (std::FILE* full = std::fopen("/dev/full", "wb")) {
        std::fclose(full);
        EXPECT_FALSE(write_state_dump("/dev/full"));
    }
    temp_dir dir;
    EXPECT_FALSE(write_state_dump(dir / "missing/dump.json"));
    reset_engine_state();
}

}  // namespace
