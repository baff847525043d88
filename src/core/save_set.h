// The save folder as one set of files: a save stages every file it changes, and one commit puts
// them all in place, so that a crash at any moment leaves the whole old set or the whole new one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_state.h"

namespace velmoor {

// The commit record: present only while a commit is being put in place (or after a crash then).
inline constexpr const char* commit_record_name = "COMMIT";
// The lock file that keeps a second game off the folder.
inline constexpr const char* lock_file_name = "LOCK";

// Whether name can stand for a file of one folder: not empty, no folder part ('/' or '\'), not "."
// or "..", no control characters, at most 255 bytes. Names read from files are held to it before
// any path is built from them.
bool plain_file_name(std::string_view name);
// Whether a name of the save folder belongs to the saving itself (the commit record, the lock, the
// files of a commit under way and temporary files) rather than to the saved game.
bool save_machinery_name(std::string_view name);

// Opens a save: the files staged until the matching end_save go into one commit.
void begin_save();
// Ends a save; the outermost end commits everything staged. True when the commit is on the disk
// (or nothing was staged), false when it failed: the folder then still holds the set before.
bool end_save();
// Stages the whole new content of a file of the data directory, or its removal; the last call
// for a name wins. Outside a save the file is committed at once (the result of that commit).
// Names that are not plain file names are refused (false, nothing staged).
bool put_saved_file(const std::string& name, std::string text);
// The same for a content too large to hold twice: write puts it into the open file when the commit
// writes it, so what it writes must not change until the save ends.
bool put_saved_file_written(const std::string& name, bool (*write)(plat::line_writer& file));
bool remove_saved_file(const std::string& name);
// Whether the next commit writes or removes this file.
bool saved_file_staged(const std::string& name);

// Puts a commit that a crash interrupted in place (the commit record lists it), then deletes what
// crashed saves left behind. Run at start-up once the folder is locked, and before every commit.
// False when a file of the recorded commit cannot be put in place.
bool recover_save_folder();

// The commit record for a set of staged files: the files are written beside their old versions
// under stored_file_name, and the record names them. Exposed for the tests of crash safety.
std::string commit_record_text(uint64_t number, const std::vector<staged_file>& files);
// The name a file of commit number has until the commit is put in place.
std::string stored_file_name(const std::string& name, uint64_t number);


}  // namespace velmoor
