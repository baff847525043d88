// The save folder as one set of files: a commit puts every file of a save in place or none, a
// crash at any point of it leaves a folder that the next start turns into the old set or the new
// one, and names that would lead out of the folder are no file names of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/save_set.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

using namespace velmoor;
using test_support::read_file;

namespace {

class SaveSet : public test_support::engine_fixture {
protected:
    SaveSet() : engine_fixture({.backend = false}) {}
    std::string data;  // the data directory

    void SetUp() override {
        engine_fixture::SetUp();
        data = dir / "save/";
        std::filesystem::create_directories(data);
        g.settings.engine_snap_shot = data;
        g.log.log_path = dir / "engine_log.txt";
    }

    // The files of the folder by name, with their text.
    std::map<std::string, std::string> folder() const {
        std::map<std::string, std::string> files;
        for (const std::string& name : plat::list_directory(data, "*")) files[name] = read_file(data + name);
        return files;
    }

    // Three files that a save changes together, and the old versions of two of them.
    const std::map<std::string, std::string> old_set = {{"PLAYER.SAV", "old numbers"}, {"town.worldmap", "old town"}};
    const std::map<std::string, std::string> new_set = {
        {"PLAYER.SAV", "new numbers"}, {"town.worldmap", "new town"}, {"inventory.txt", "potion.def\r\n"}};

    void write_old_set() const {
        for (const auto& [name, text] : old_set) dir.write("save/" + name, text);
    }
    void stage_new_set() const {
        for (const auto& [name, text] : new_set) put_saved_file(name, text);
    }
};

}  // namespace

TEST_F(SaveSet, ASaveOfSeveralFilesIsCommittedAtItsEndAndLeavesNothingBehind) {
    write_old_set();
    begin_save();
    stage_new_set();
    // Nothing is written before the save ends.
    EXPECT_EQ(folder(), old_set);
    EXPECT_TRUE(saved_file_staged("inventory.txt"));
    // A save inside the save commits with the outer one.
    begin_save();
    remove_saved_file("old.worldmap");
    EXPECT_TRUE(end_save());
    EXPECT_EQ(folder(), old_set);
    EXPECT_TRUE(end_save());
    EXPECT_EQ(folder(), new_set);
    EXPECT_TRUE(g.run.save_set.staged.empty());
    EXPECT_EQ(g.run.save_set.open_saves, 0);

    // Outside a save a file is committed at once; the last word for a name wins.
    EXPECT_TRUE(put_saved_file("COMPASS", "town.worldmap"));
    EXPECT_EQ(read_file(data + "COMPASS"), "town.worldmap");
    begin_save();
    put_saved_file("COMPASS", "first");
    remove_saved_file("COMPASS");
    put_saved_file("inventory.txt", "");
    EXPECT_TRUE(end_save());
    EXPECT_FALSE(std::filesystem::exists(data + "COMPASS"));
    EXPECT_EQ(read_file(data + "inventory.txt"), "");
}

// Each point at which a crash can stop a commit of three files, as the folder looks then: the
// stored new files written so far, the record renamed into place or not, and the renames done.
// The next start (or the next commit) makes it the old set or the new one, whole.
TEST_F(SaveSet, EveryCrashInACommitLeavesTheOldSetOrTheNewOne) {
    const uint64_t number = 7;
    std::vector<staged_file> files;
    for (const auto& [name, text] : new_set) files.push_back({name, text, 0});
    files.push_back({"cave.worldmap", "", 1});
    struct crash_case {
        const char* name;
        size_t stored;   // stored files written (the first n)
        bool recorded;   // the record is in place
        size_t renamed;  // stored files renamed over the old ones (the first n)
        bool removed;    // the removal done
        bool new_set;    // what the folder must hold afterwards
    };
    const crash_case cases[] = {
        {"before anything", 0, false, 0, false, false},
        {"after one stored file", 1, false, 0, false, false},
        {"after every stored file", 3, false, 0, false, false},
        {"right after the record", 3, true, 0, false, true},
        {"between two renames", 3, true, 1, false, true},
        {"after the renames", 3, true, 3, false, true},
        {"after the removal, before the record went", 3, true, 3, true, true},
    };
    for (const crash_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        write_old_set();
        dir.write("save/cave.worldmap", "old cave");
        for (size_t i = 0; i < c.stored; ++i) dir.write("save/" + stored_file_name(files[i].name, number), files[i].text);
        if (c.recorded) dir.write("save/COMMIT", commit_record_text(number, files));
        for (size_t i = 0; i < c.renamed; ++i)
            std::filesystem::rename(data + stored_file_name(files[i].name, number), data + files[i].name);
        if (c.removed) std::filesystem::remove(data + "cave.worldmap");

        EXPECT_TRUE(recover_save_folder());
        std::map<std::string, std::string> want = c.new_set ? new_set : old_set;
        if (!c.new_set) want["cave.worldmap"] = "old cave";
        EXPECT_EQ(folder(), want);
    }
}

// A record that was not renamed into place whole cannot come from a commit: what it names is not
// trusted, the files stay as they are and the log says so.
TEST_F(SaveSet, ADamagedCommitRecordChangesNothing) {
    std::vector<staged_file> files = {{"PLAYER.SAV", "", 0}, {"town.worldmap", "", 0}};
    const std::string whole = commit_record_text(3, files);
    const std::string cut = whole.substr(0, whole.size() / 2);
    struct record_case {
        const char* name;
        std::string record;
    };
    const record_case cases[] = {
        {"empty", ""},
        {"cut in half", cut},
        {"a count that does not match", whole.substr(0, whole.rfind("2\r\n")) + "5\r\n"},
        {"a path among the names", "SAVE_COMMIT\r\n3\r\nPUT\r\n../../victim.txt\r\nFILES\r\n1\r\n"},
        {"another file's text", "hello\r\n"},
    };
    for (const record_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        write_old_set();
        dir.write("save/PLAYER.SAV.commit-3", "new numbers");
        dir.write("victim.txt.commit-3", "new text");
        dir.write("save/COMMIT", c.record);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(recover_save_folder());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("save: the commit record " + data + "COMMIT is damaged"), std::string::npos) << err;
        EXPECT_EQ(folder(), old_set);
        EXPECT_FALSE(std::filesystem::exists(dir / "victim.txt"));
    }
}

// A commit that cannot be written leaves the set before it, and no file of its own.
TEST_F(SaveSet, ACommitThatFailsLeavesTheOldSet) {
    write_old_set();
    // A folder where the first stored file should go: it cannot be created.
    std::filesystem::create_directories(data + stored_file_name("PLAYER.SAV", 1));
    begin_save();
    stage_new_set();
    EXPECT_FALSE(end_save());
    EXPECT_TRUE(g.run.save_set.staged.empty());
    std::filesystem::remove(data + stored_file_name("PLAYER.SAV", 1));
    EXPECT_EQ(folder(), old_set);
    EXPECT_NE(plat::last_file_failure().problem, plat::file_problem::none);

    // The next one goes through.
    begin_save();
    stage_new_set();
    EXPECT_TRUE(end_save());
    EXPECT_EQ(folder(), new_set);
}

TEST_F(SaveSet, OnlyPlainFileNamesAreNamesOfTheFolder) {
    const std::pair<std::string, bool> names[] = {
        {"town.worldmap", true},
        {"player sav 2.txt", true},
        {"..hidden", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../../victim.txt", false},
        {"/home/user/.bashrc", false},
        {"worlds/town.worldmap", false},
        {"..\\victim.txt", false},
        {"C:\\victim.txt", false},
        {std::string("town\0.worldmap", 14), false},
        {"tab\there", false},
        {std::string(255, 'a'), true},
        {std::string(256, 'a'), false},
    };
    for (const auto& [name, plain] : names) EXPECT_EQ(plain_file_name(name), plain) << name;
    // Such names are neither written nor removed.
    EXPECT_FALSE(put_saved_file("../victim.txt", "x"));
    EXPECT_FALSE(remove_saved_file("/etc/passwd"));
    EXPECT_FALSE(put_saved_file("COMMIT", "x"));
    EXPECT_FALSE(std::filesystem::exists(dir / "victim.txt"));
    EXPECT_TRUE(g.run.save_set.staged.empty());
}

// What killed commits leave that no record names goes at the next start; temporary files of
// games still running stay.
TEST_F(SaveSet, RecoveryRemovesWhatNoRecordNames) {
    write_old_set();
    dir.write("save/PLAYER.SAV.commit-12", "half");
    dir.write("save/COMMIT.tmp-999999999", "half");
    dir.write("save/notes.commit-later", "the player's own");
    EXPECT_TRUE(recover_save_folder());
    std::map<std::string, std::string> want = old_set;
    want["notes.commit-later"] = "the player's own";
    EXPECT_EQ(folder(), want);
    EXPECT_TRUE(save_machinery_name("PLAYER.SAV.commit-12"));
    EXPECT_TRUE(save_machinery_name("LOCK"));
    EXPECT_FALSE(save_machinery_name("notes.commit-later"));
}
