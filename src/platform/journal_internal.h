// The journal's hooks inside the platform layer: each point where something from outside enters
// the engine passes its answer through one of these, which records it or, in a replay, replaces it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform_internal.h"

namespace plat::detail {

// Recording or replaying.
bool journal_active();
bool journal_replay_active();
// A new pass has begun (platform.pass counted, the clock read): the last pass's record is written
// out; a replay loads this pass's record. Returns the clock of the pass.
int64_t journal_begin_pass(int64_t clock);
// Before a pass starts, a replay asks whether the recorded run ended here on a close request ('Q')
// or a signal ('T', with its number); the recording notes that it does. 0: neither.
char journal_boundary(int& signal);
void journal_note_boundary(char what, int signal);
// Whether a replay must stop before the next pass: its journal ended or the replay departed from
// it. Calls the end handler when one is set.
void journal_check_end();
// The merged snapshots and answers, recorded or replaced.
void journal_keys(bool keys[key_count]);
void journal_pad(bool& connected, pad_state& pad);
int journal_controllers(int count);
window_event journal_window_event(window_event e);
bool journal_flag(char channel, bool value);
double journal_number(char channel, double value);
std::string journal_text(char channel, const std::string& value);
// A message box's answer: recorded, or taken from the journal (false when the journal has none,
// which a replay reports as a departure; the caller answers as headless then).
bool journal_box(const std::string& title, box_answer& answer);
void journal_answered(box_answer answer);
// In a replay, the temporary folder that stands for the user's folders ("" otherwise).
const std::string& journal_home();
// Writes out what is pending and closes the journal (shutdown); a temporary journal is deleted and
// a replay's folder removed.
void journal_close();

}  // namespace plat::detail
