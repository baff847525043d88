// Journals: a run recorded at the platform boundary (clock, input, window, answers) and replayed.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace plat {

// The options that shape a run, kept in the journal's head as "option NAME VALUE" lines in order.
using journal_options = std::vector<std::pair<std::string, std::string>>;

// What a journal's head says about the recorded run.
struct journal_head {
    journal_options options;  // as given to start_recording
    bool headless = false;    // the recorded run had no window
    bool windowed = false;    // the recorded window was a normal one
};

// Reads the head of a journal without replaying it. False with a reason in error when the file is
// missing or is no journal.
bool read_journal_head(const std::string& path, journal_head& head, std::string& error);

// Records this run (call right after init): every clock value, key and controller snapshot, window
// event, window state, message-box answer, the desktop's scale and time stamps, pass by pass,
// written as the run goes (each pass is handed to the system when the next begins). A temporary
// journal is deleted when the run ends, unless keep_journal kept it. False, with the reason in
// last_error(), when the file cannot be created; the run then goes on unrecorded.
bool start_recording(const std::string& path, const journal_options& options, bool temporary);
// Replays a journal (call right after init): the clock, the devices and the answers come from it
// instead of the machine. The save and settings folders are a fresh temporary folder holding what
// the recorded run found in them (journal_files), so a replay never touches the player's files.
// False, with the reason in last_error(), when the journal cannot be read.
bool start_replay(const std::string& path);
bool journal_recording();
bool journal_replaying();

// The folder's files as the run finds them: recorded into the journal, or, in a replay, written
// back from it into the folder (the replay's own copy). Call before the engine reads the folder.
void journal_files(const std::string& folder);

// The engine's account of a pass, at the pass's end: a digest of its state and a description
// ("name=value" words) the journal keeps every 60th pass and at the end. A replay compares both;
// at the first difference it names the pass, and at the next description what differed, and then
// calls the end handler with departed true.
void journal_check(uint32_t digest, std::string (*describe)());
// Called when a replay has run its journal to the end (departed false) or left it (true), at the
// start of the next pass. Without a handler the replay goes on with the devices at rest.
void set_replay_end_handler(void (*on_end)(bool departed));

// Stops recording and keeps a copy of the journal in folder as velmoor-journal-STAMP.journal,
// deleting all but the newest keep_count there. Returns the kept file's path, "" when nothing was
// recorded or the copy failed.
std::string keep_journal(const std::string& folder, int keep_count);
// Deletes the temporary journals of runs that are no longer running in folder.
void remove_abandoned_journals(const std::string& folder);

// Turns a journal into an input script (the README's format): keys, controller buttons and axes,
// double clicks, close requests and message-box answers by pass. The clock and window states stay
// out: a script run makes its own. False with a reason when the journal cannot be read.
bool journal_to_script(const std::string& path, std::string& script, std::string& error);

}  // namespace plat
