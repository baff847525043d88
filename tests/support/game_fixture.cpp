// The fixture game of the end-to-end suites.
#include "support/game_fixture.h"

#include <filesystem>

#include "support/pictures.h"

namespace test_support {

// Builds a small game in a scratch tree, runs the velmoor binary on it headless and reads the JSON
// dump back for checks. SetUp comes first, since it writes the configuration, picture and player
// definition that the worlds draw on; write_world then adds a map, and play runs it. Runs in one
// tree share input.txt, dump.json and the profile folder, so they must follow one another: script
// and dump are replaced each time, while the profile carries over.
std::string offsets(int x, int y) {
    return "OFFSETX:\r\n" + std::to_string(x) + "\r\nOFFSETY:\r\n" + std::to_string(y) + "\r\n";
}

std::string fixture_world(const std::vector<placed>& objects, const std::string& head) {
    // The head is joined on as it stands, so it must end its own last line with CR LF or the first
    // NEXTELEMENT: would run into it.
    std::string text = "WORLD_VIEW_W\r\n640\r\nWORLD_VIEW_H\r\n480\r\nWORLD_START:\r\n" + head;
    for (const placed& o : objects)
        text += "NEXTELEMENT:\r\nOBJECTSOURCE:\r\n" + std::string(o.definition) + "\r\nOBJECT_X:\r\n" +
                std::to_string(o.x) + "\r\nOBJECT_Y:\r\n" + std::to_string(o.y) + "\r\nOBJECT_W:\r\n8\r\nOBJECT_H:\r\n8\r\n";
    return text;
}

scripted_outcome run_scripted(const temp_dir& tree, const std::string& world, const std::string& script, int frames) {
    tree.write("input.txt", script);
    const std::string dump_path = tree / "dump.json";
    // Without this, a run that writes no dump would be judged by the dump of an earlier run in the
    // same tree.
    std::filesystem::remove(dump_path);
    scripted_outcome o;
    o.run = run_velmoor("--headless --frames " + std::to_string(frames) + " --world " + world + " --input '" +
                            tree.file("input.txt") + "' --dump '" + dump_path + "'",
                        tree.dir(), tree / "profile");
    const std::string text = read_file(dump_path);
    if (!text.empty()) o.dump = nlohmann::json::parse(text);
    return o;
}

void game_fixture::SetUp() {
    write_minimal_tree(tree, "GRAPHIC_PATH\ndata/gfx/\n" + extra_config_);
    write_picture(tree / "data/gfx/box.png", 8, 8, {200, 120, 40});
    tree.write("data/gfx/player.def", definition("#PLAYER", "object_is_player.\r\n1\r\nobject_use_indexer.\r\n1\r\n"
                                                            "object_move_x.\r\n4\r\nobject_move_y.\r\n4\r\n"));
}

void game_fixture::write_world(const std::string& name, const std::vector<placed>& objects,
                               const std::string& head) const {
    tree.write("data/worlds/" + name, fixture_world(objects, head));
}

run_result game_fixture::run_game(const std::string& world, const std::string& script, int frames) const {
    tree.write("input.txt", script);
    std::filesystem::remove(dump_path());
    return run_velmoor("--headless " + (world.empty() ? "" : "--world " + world + " ") + "--frames " +
                           std::to_string(frames) + " --input '" + (tree / "input.txt") + "' --dump '" + dump_path() +
                           "'",
                       tree.dir(), tree / "profile");
}

nlohmann::json game_fixture::play(const std::string& world, const std::string& script, int frames) const {
    const run_result r = run_game(world, script, frames);
    // A bad exit is recorded but does not stop here; if there is no dump either, the parse below
    // throws.
    EXPECT_EQ(r.exit_code, 0) << r.output.substr(0, 2000);
    return nlohmann::json::parse(read_file(dump_path()));
}

nlohmann::json game_fixture::object(const nlohmann::json& dump, const std::string& definition, int nth) {
    // nth falls only on a matching source, because && tests the source first: with nth 1 the first
    // match lowers it to 0 and the second is returned.
    for (const nlohmann::json& o : dump["objects"])
        if (o["source"] == "data/gfx/" + definition && nth-- == 0) return o;
    ADD_FAILURE() << definition << " not in the dump";
    return nlohmann::json::object();
}

int game_fixture::count(const nlohmann::json& dump, const std::string& definition) {
    int n = 0;
    for (const nlohmann::json& o : dump["objects"]) n += o["source"] == "data/gfx/" + definition;
    return n;
}

}  // namespace test_support
