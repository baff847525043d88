// Journals: recording what enters the engine from outside, pass by pass, and replaying it.
//
// A journal is a text file: a head ("velmoor journal 1", "option NAME VALUE" lines, the backend),
// "begin", then one line per pass: the clock's advance in ms since the last pass, then tokens for
// what changed in it, each "[N/]C..." where C names the channel and N counts the channel's calls in
// the pass (left out for the first). "*N" repeats the line before N more times; "F ..." lines carry
// the files of a folder the run read, "= ..." lines the engine's account of the pass. Only changes
// are written, so a pass in which nothing changed costs a few bytes and a run of them one line.
#include "platform/journal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/journal_internal.h"

namespace plat {

namespace detail {
namespace {

constexpr const char* journal_magic = "velmoor journal 1";
// Passes between two of the engine's accounts kept in the journal.
constexpr uint64_t describe_every = 60;

// What one call into a channel changed, as read back from a journal.
struct token {
    char channel = 0;       // the channel's letter
    uint32_t ordinal = 0;   // the channel's call in the pass, from 0
    std::string payload;    // what follows the letter
};

// One pass of a journal as read back.
struct pass_record {
    int64_t clock_delta = 0;          // the clock's advance since the previous pass
    std::vector<token> tokens;        // in the order they were recorded
    std::string describe;             // the engine's account, when kept for this pass
    bool has_describe = false;        // describe holds one
};

// A channel's value carried from call to call (and pass to pass), as recorded or replayed.
struct channel_values {
    bool keys[key_count] = {};        // K: the keys held
    pad_state pad;                    // B and A: buttons and axes
    int connected = -1;               // P: the last poll's answer (-1 none yet)
    int controllers = -1;             // N: the last count of controllers
    int flags[128];                   // m, x, f: window states (-1 none yet)
    std::string numbers[128];         // D: numbers as written
    char digest = 0;                  // h: the engine's digest as one letter
    channel_values() { std::fill(std::begin(flags), std::end(flags), -1); }
};

// Everything the journal holds between start and close.
struct journal_state {
    bool recording = false;           // this run is being recorded
    bool replaying = false;           // this run replays a journal
    bool temporary = false;           // the recording is deleted when the run ends
    std::string path;                 // the journal's file
    int fd = -1;                      // recording: the open file
    uint64_t written = 0;             // recording: bytes written before the pending repeat line
    std::string last_line;            // recording: the pass line written last
    bool have_last = false;           // recording: last_line may be repeated
    uint64_t repeats = 0;             // recording: repeats of last_line written as "*N"
    std::string line;                 // recording: tokens of the pass being recorded
    std::string extras;               // recording: F and = lines of the pass being recorded
    int64_t line_clock = 0;           // recording: the clock's advance of the pass being recorded
    int64_t clock = 0;                // the clock of the pass before this one
    bool line_open = false;           // recording: a boundary opened the next pass's line early
    uint32_t files_calls = 0;         // journal_files calls so far
    std::array<uint32_t, 128> calls{};  // calls of each channel in the pass
    channel_values values;            // the channels' carried values
    std::string (*describe)() = nullptr;  // the engine's account of a pass
    bool described = false;           // the pass being recorded has its account
    // -- replay --
    std::vector<pass_record> passes;  // every pass of the journal
    std::map<uint32_t, std::vector<std::pair<std::string, std::string>>> files;  // call: name, content
    const pass_record* current = nullptr;  // this pass's record (null past the end)
    std::string home;                 // the temporary folder standing for the user's folders
    void (*on_end)(bool) = nullptr;   // called when the replay ends or departs
    bool departed = false;            // the replay left its journal
    bool departure_named = false;     // what differed has been said
    bool must_end = false;            // the end handler is due at the next pass
    bool compared_last = false;       // the last pass's account was compared
};

journal_state journal;

void warn_journal(const std::string& text) { log_line(log_level::warning, "journal", text); }

constexpr char base64_letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string to_base64(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 2]);
        out += base64_letters[n >> 18 & 63];
        out += base64_letters[n >> 12 & 63];
        out += i + 1 < bytes.size() ? base64_letters[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? base64_letters[n & 63] : '=';
    }
    return out;
}

bool from_base64(std::string_view text, std::string& out) {
    out.clear();
    uint32_t n = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        const char* at = std::strchr(base64_letters, c);
        if (!at || c == 0) return false;
        n = n << 6 | static_cast<uint32_t>(at - base64_letters);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>(n >> bits & 0xFF);
        }
    }
    return true;
}

// Spaces, line ends and '%' are written as %XX so that a value stays one word.
std::string escape(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c <= ' ' || c == '%' || c == 0x7F) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto hex = [&](size_t at) { return std::isxdigit(static_cast<unsigned char>(text[at])) != 0; };
        if (text[i] == '%' && i + 2 < text.size() && hex(i + 1) && hex(i + 2)) {
            out += static_cast<char>(std::strtol(std::string(text.substr(i + 1, 2)).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Calls apply(down, number) for each "+N" or "-N" of a change list; stops at anything else.
template <class F>
void for_changes(const std::string& payload, F&& apply) {
    const char* at = payload.c_str();
    while (*at == '+' || *at == '-') {
        const bool down = *at == '+';
        char* end = nullptr;
        const long n = std::strtol(at + 1, &end, 10);
        if (end == at + 1) return;
        apply(down, n);
        at = end;
    }
}

// ----- recording -----

bool write_all(int fd, const std::string& text, uint64_t offset) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void stop_on_write_failure() {
    warn_journal("the journal " + journal.path + " cannot be written (" + std::strerror(errno) +
                 "); the run goes on unrecorded");
    ::close(journal.fd);
    journal.fd = -1;
    journal.recording = false;
}

// Hands the pass line and its extra lines to the system: a killed run keeps every pass before.
void write_pass_line(const std::string& text, const std::string& extras) {
    if (journal.fd < 0) return;
    if (extras.empty() && journal.have_last && text == journal.last_line) {
        // The repeat count is the file's last line and only grows, so it is rewritten in place.
        ++journal.repeats;
        if (!write_all(journal.fd, "*" + std::to_string(journal.repeats) + "\n", journal.written))
            stop_on_write_failure();
        return;
    }
    if (journal.repeats > 0) journal.written += std::to_string(journal.repeats).size() + 2;
    journal.repeats = 0;
    const std::string out = text + "\n" + extras;
    if (!write_all(journal.fd, out, journal.written)) {
        stop_on_write_failure();
        return;
    }
    journal.written += out.size();
    journal.last_line = text;
    journal.have_last = true;
}

void finish_line() {
    write_pass_line(std::to_string(journal.line_clock) + journal.line, journal.extras);
    journal.line.clear();
    journal.extras.clear();
    journal.described = false;
}

void add_token(char channel, uint32_t ordinal, const std::string& payload) {
    journal.line += ' ';
    if (ordinal > 0) journal.line += std::to_string(ordinal) + "/";
    journal.line += channel;
    journal.line += payload;
}

// ----- replay -----

bool parse_token(std::string_view word, token& t) {
    const size_t slash = word.find('/');
    if (slash != std::string_view::npos && slash > 0 && std::isdigit(static_cast<unsigned char>(word[0]))) {
        t.ordinal = static_cast<uint32_t>(std::strtoul(std::string(word.substr(0, slash)).c_str(), nullptr, 10));
        word.remove_prefix(slash + 1);
    }
    if (word.empty()) return false;
    t.channel = word[0];
    t.payload = std::string(word.substr(1));
    return true;
}

bool read_journal(const std::string& path, journal_head& head, std::vector<pass_record>* passes,
                  std::map<uint32_t, std::vector<std::pair<std::string, std::string>>>* files, std::string& error) {
    std::ifstream in(native_path(path), std::ios::binary);
    if (!in) {
        error = "journal " + path + ": cannot be read";
        return false;
    }
    std::string line;
    size_t number = 0;
    auto fail_at = [&](const std::string& why) {
        error = "journal " + path + " line " + std::to_string(number) + ": " + why;
        return false;
    };
    if (!std::getline(in, line) || line != journal_magic) {
        ++number;
        return fail_at("not a velmoor journal (its first line is not \"" + std::string(journal_magic) + "\")");
    }
    ++number;
    bool begun = false;
    while (std::getline(in, line)) {
        ++number;
        if (!begun) {
            if (line == "begin") {
                begun = true;
                if (!passes) return true;
                continue;
            }
            std::istringstream words(line);
            std::string what, name, value;
            words >> what;
            if (what == "option") {
                words >> name >> value;
                head.options.emplace_back(unescape(name), unescape(value));
            } else if (what == "backend") {
                words >> value;
                head.headless = value == "headless";
            } else if (what == "windowed") {
                words >> value;
                head.windowed = value == "1";
            } else if (!what.empty() && what != "step") {
                return fail_at("unknown head line \"" + line.substr(0, 80) + "\"");
            }
            continue;
        }
        if (line.empty()) continue;
        const char first = line[0];
        if (std::isdigit(static_cast<unsigned char>(first)) || first == '-') {
            pass_record record;
            std::istringstream words(line);
            std::string word;
            words >> word;
            char* end = nullptr;
            record.clock_delta = std::strtoll(word.c_str(), &end, 10);
            if (*end != '\0') return fail_at("no clock advance at the start of the pass line");
            while (words >> word) {
                token t;
                if (!parse_token(word, t)) return fail_at("unreadable token \"" + word + "\"");
                record.tokens.push_back(std::move(t));
            }
            passes->push_back(std::move(record));
        } else if (first == '*') {
            if (passes->empty()) return fail_at("a repeat before any pass");
            char* end = nullptr;
            const long long n = std::strtoll(line.c_str() + 1, &end, 10);
            if (*end != '\0' || n < 1 || n > 100000000) return fail_at("unreadable repeat count");
            pass_record copy = passes->back();
            copy.has_describe = false;
            copy.describe.clear();
            for (long long k = 0; k < n; ++k) passes->push_back(copy);
        } else if (first == '=') {
            if (passes->empty()) return fail_at("an account before any pass");
            passes->back().describe = line.size() > 2 ? line.substr(2) : "";
            passes->back().has_describe = true;
        } else if (first == 'F') {
            std::istringstream words(line.substr(1));
            uint32_t call = 0;
            std::string name, data, bytes;
            if (!(words >> call >> name)) return fail_at("unreadable file line");
            words >> data;
            if (!from_base64(data, bytes)) return fail_at("unreadable file content");
            (*files)[call].emplace_back(unescape(name), std::move(bytes));
        } else {
            return fail_at("unknown line \"" + line.substr(0, 80) + "\"");
        }
    }
    if (!begun) return fail_at("the journal has no \"begin\" line");
    return true;
}

// The tokens of this pass's record for a channel's call.
template <class F>
void for_tokens(char channel, uint32_t ordinal, F&& apply) {
    if (!journal.current) return;
    for (const token& t : journal.current->tokens)
        if (t.channel == channel && t.ordinal == ordinal) apply(t.payload);
}

uint32_t next_call(char channel) { return journal.calls[static_cast<unsigned char>(channel) & 127]++; }

void depart(const std::string& what) {
    if (journal.departed) return;
    journal.departed = true;
    log_line(log_level::error, "replay", "departs from its journal at pass " + std::to_string(platform.pass) + ": " + what);
}

// The words of an account as name: value.
std::map<std::string, std::string> account_words(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        const size_t eq = word.find('=');
        out[unescape(word.substr(0, eq))] = eq == std::string::npos ? "" : unescape(word.substr(eq + 1));
    }
    return out;
}

// Compares the engine's account of now with the journal's; the differences, "" when none.
std::string account_differences(const std::string& recorded, const std::string& now) {
    const std::map<std::string, std::string> a = account_words(recorded), b = account_words(now);
    std::string out;
    for (const auto& [name, value] : a) {
        const auto other = b.find(name);
        const std::string replayed = other == b.end() ? "(none)" : other->second;
        if (replayed != value) out += (out.empty() ? "" : "; ") + name + " " + value + " in the journal, " + replayed + " now";
    }
    return out;
}

void compare_account() {
    if (!journal.current || !journal.current->has_describe || !journal.describe) return;
    journal.compared_last = true;
    const std::string differences = account_differences(journal.current->describe, journal.describe());
    if (differences.empty() && !journal.departed) return;
    if (!journal.departed) depart(differences);
    else if (!journal.departure_named)
        log_line(log_level::error, "replay",
                 "at pass " + std::to_string(platform.pass) + ": " +
                     (differences.empty() ? "the values named agree; something they do not name differs" : differences));
    journal.departure_named = true;
    journal.must_end = true;
}

char digest_letter(uint32_t digest) { return base64_letters[(digest ^ digest >> 6 ^ digest >> 12 ^ digest >> 18 ^ digest >> 24) & 63]; }

std::string answer_word(box_answer a) { return a == box_answer::yes ? "y" : a == box_answer::no ? "n" : "o"; }

std::string pad_payload_axes(int s, const int (&axis)[2]) {
    return std::to_string(s) + "," + std::to_string(axis[0]) + "," + std::to_string(axis[1]);
}

}  // namespace

bool journal_active() { return journal.recording || journal.replaying; }
bool journal_replay_active() { return journal.replaying; }
const std::string& journal_home() { return journal.home; }

int64_t journal_begin_pass(int64_t clock) {
    journal.calls.fill(0);
    if (journal.recording) {
        if (!journal.line_open) finish_line();
        journal.line_open = false;
        journal.line_clock = clock - journal.clock;
        journal.clock = clock;
        return clock;
    }
    if (!journal.replaying) return clock;
    journal.compared_last = false;
    journal.current = platform.pass < journal.passes.size() ? &journal.passes[platform.pass] : nullptr;
    if (journal.current) journal.clock += journal.current->clock_delta;
    return journal.clock;
}

char journal_boundary(int& signal) {
    signal = 0;
    if (!journal.replaying || platform.pass + 1 >= journal.passes.size()) return 0;
    for (const token& t : journal.passes[platform.pass + 1].tokens) {
        if (t.channel == 'Q') return 'Q';
        if (t.channel == 'T') {
            signal = std::atoi(t.payload.c_str());
            return 'T';
        }
    }
    return 0;
}

void journal_note_boundary(char what, int signal) {
    if (!journal.recording) return;
    if (!journal.line_open) finish_line();
    journal.line_open = true;
    journal.line_clock = 0;
    add_token(what, 0, what == 'T' ? std::to_string(signal) : "");
}

void journal_check_end() {
    if (!journal.replaying) return;
    const bool ended = platform.pass + 1 >= journal.passes.size();
    if (!ended && !journal.must_end) return;
    if (!journal.on_end) return;
    if (ended && !journal.departed && journal.passes.size() > 0) {
        // The last pass's account is compared here when no check of the engine came in it.
        const pass_record& last = journal.passes.back();
        if (!journal.compared_last && last.has_describe && journal.describe) {
            const std::string differences = account_differences(last.describe, journal.describe());
            if (!differences.empty()) depart(differences);
        }
    }
    void (*on_end)(bool) = journal.on_end;
    journal.on_end = nullptr;
    on_end(journal.departed);
}

void journal_keys(bool keys[key_count]) {
    if (!journal_active()) return;
    const uint32_t call = next_call('K');
    bool(&carried)[key_count] = journal.values.keys;
    if (journal.replaying) {
        for_tokens('K', call, [&](const std::string& payload) {
            for_changes(payload, [&](bool down, long code) {
                if (code >= 0 && code < key_count) carried[code] = down;
            });
        });
        std::copy(std::begin(carried), std::end(carried), keys);
        return;
    }
    std::string changes;
    for (int code = 0; code < key_count; ++code)
        if (keys[code] != carried[code]) {
            changes += (keys[code] ? "+" : "-") + std::to_string(code);
            carried[code] = keys[code];
        }
    if (!changes.empty()) add_token('K', call, changes);
}

void journal_pad(bool& connected, pad_state& pad) {
    if (!journal_active()) return;
    const uint32_t call = next_call('P');
    channel_values& v = journal.values;
    if (journal.replaying) {
        for_tokens('P', call, [&](const std::string& p) { v.connected = p == "1" ? 1 : 0; });
        for_tokens('B', call, [&](const std::string& payload) {
            for_changes(payload, [&](bool down, long b) {
                if (b >= 1 && b <= button_count) v.pad.buttons[b] = down;
            });
        });
        for_tokens('A', call, [&](const std::string& payload) {
            int s = 0, x = 0, y = 0;
            if (std::sscanf(payload.c_str(), "%d,%d,%d", &s, &x, &y) == 3 && s >= 0 && s < 3) {
                v.pad.axis[s][0] = x;
                v.pad.axis[s][1] = y;
            }
        });
        connected = v.connected == 1;
        pad = v.pad;
        return;
    }
    if (v.connected != (connected ? 1 : 0)) {
        v.connected = connected ? 1 : 0;
        add_token('P', call, connected ? "1" : "0");
    }
    std::string buttons;
    for (int b = 1; b <= button_count; ++b)
        if (pad.buttons[b] != v.pad.buttons[b]) {
            buttons += (pad.buttons[b] ? "+" : "-") + std::to_string(b);
            v.pad.buttons[b] = pad.buttons[b];
        }
    if (!buttons.empty()) add_token('B', call, buttons);
    for (int s = 0; s < 3; ++s)
        if (pad.axis[s][0] != v.pad.axis[s][0] || pad.axis[s][1] != v.pad.axis[s][1]) {
            v.pad.axis[s][0] = pad.axis[s][0];
            v.pad.axis[s][1] = pad.axis[s][1];
            add_token('A', call, pad_payload_axes(s, pad.axis[s]));
        }
}

int journal_controllers(int count) {
    if (!journal_active()) return count;
    const uint32_t call = next_call('N');
    int& carried = journal.values.controllers;
    if (journal.replaying) {
        for_tokens('N', call, [&](const std::string& p) { carried = std::atoi(p.c_str()); });
        return std::max(carried, 0);
    }
    if (carried != count) {
        carried = count;
        add_token('N', call, std::to_string(count));
    }
    return count;
}

window_event journal_window_event(window_event e) {
    if (!journal_active()) return e;
    const uint32_t call = next_call('E');
    if (journal.replaying) {
        window_event out = window_event::none;
        for_tokens('E', call, [&](const std::string& p) {
            out = p == "d" ? window_event::left_double_click : p == "c" ? window_event::close : window_event::other;
        });
        return out;
    }
    if (e != window_event::none)
        add_token('E', call, e == window_event::left_double_click ? "d" : e == window_event::close ? "c" : "o");
    return e;
}

bool journal_flag(char channel, bool value) {
    if (!journal_active()) return value;
    const uint32_t call = next_call(channel);
    int& carried = journal.values.flags[static_cast<unsigned char>(channel) & 127];
    if (journal.replaying) {
        for_tokens(channel, call, [&](const std::string& p) { carried = p == "1" ? 1 : 0; });
        return carried == 1;
    }
    if (carried != (value ? 1 : 0)) {
        carried = value ? 1 : 0;
        add_token(channel, call, value ? "1" : "0");
    }
    return value;
}

double journal_number(char channel, double value) {
    if (!journal_active()) return value;
    const uint32_t call = next_call(channel);
    std::string& carried = journal.values.numbers[static_cast<unsigned char>(channel) & 127];
    if (journal.replaying) {
        for_tokens(channel, call, [&](const std::string& p) { carried = p; });
        return carried.empty() ? value : std::strtod(carried.c_str(), nullptr);
    }
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    if (carried != text) {
        carried = text;
        add_token(channel, call, text);
    }
    return value;
}

std::string journal_text(char channel, const std::string& value) {
    if (!journal_active()) return value;
    const uint32_t call = next_call(channel);
    if (journal.replaying) {
        std::string out = value;
        bool found = false;
        for_tokens(channel, call, [&](const std::string& p) {
            out = unescape(p);
            found = true;
        });
        if (!found) depart(std::string("a reading (") + channel + ") the recorded run did not take");
        return out;
    }
    add_token(channel, call, escape(value));
    return value;
}

bool journal_box(const std::string& title, box_answer& answer) {
    if (!journal.replaying) return false;
    const uint32_t call = next_call('a');
    bool found = false;
    for_tokens('a', call, [&](const std::string& p) {
        answer = p == "y" ? box_answer::yes : p == "n" ? box_answer::no : box_answer::ok;
        found = true;
    });
    if (!found) depart("a message box the recorded run did not show (\"" + title + "\")");
    return found;
}

void journal_answered(box_answer answer) {
    if (!journal.recording) return;
    add_token('a', next_call('a'), answer_word(answer));
}

void journal_close() {
    if (journal.recording) {
        if (journal.describe && !journal.described) {
            journal.extras += "= " + journal.describe() + "\n";
            journal.described = true;
        }
        finish_line();
        ::close(journal.fd);
        if (journal.temporary) ::unlink(native_path(journal.path).c_str());
    }
    if (!journal.home.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(journal.home, ignored);
    }
    journal = journal_state{};
}

}  // namespace detail

using namespace detail;

bool read_journal_head(const std::string& path, journal_head& head, std::string& error) {
    head = journal_head{};
    return read_journal(path, head, nullptr, nullptr, error);
}

bool start_recording(const std::string& path, const journal_options& options, bool temporary) {
    journal_close();
    const std::string native = native_path(path);
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail("journal " + path + " cannot be created: " + std::strerror(errno));
        return false;
    }
    journal.recording = true;
    journal.temporary = temporary;
    journal.path = path;
    journal.fd = fd;
    std::string head = std::string(journal_magic) + "\n";
    for (const auto& [name, value] : options) head += "option " + escape(name) + " " + escape(value) + "\n";
    head += std::string("backend ") + (is_headless() ? "headless" : "sdl") + "\n";
    head += std::string("windowed ") + (platform.options.windowed ? "1" : "0") + "\n";
    head += "step " + std::to_string(platform.options.headless_step_ms) + "\nbegin\n";
    if (!write_all(fd, head, 0)) {
        stop_on_write_failure();
        return false;
    }
    journal.written = head.size();
    // The pass running now (0 at start-up) is the first line.
    journal.clock = platform.pass_clock;
    journal.line_clock = platform.pass_clock;
    return true;
}

bool start_replay(const std::string& path) {
    journal_close();
    journal_head head;
    std::string error;
    journal_state& j = journal;
    if (!read_journal(path, head, &j.passes, &j.files, error)) {
        fail(error);
        j = journal_state{};
        return false;
    }
    if (j.passes.empty()) {
        fail("journal " + path + " holds no pass");
        j = journal_state{};
        return false;
    }
    char folder[] = "/tmp/velmoor-replay-XXXXXX";
    if (!::mkdtemp(folder)) {
        fail(std::string("no folder for the replay's saves: ") + std::strerror(errno));
        j = journal_state{};
        return false;
    }
    j.home = std::string(folder) + "/";
    j.replaying = true;
    j.path = path;
    j.current = &j.passes[platform.pass < j.passes.size() ? platform.pass : 0];
    j.clock = j.current->clock_delta;
    platform.pass_clock = j.clock;
    platform.virtual_ms = j.clock;
    return true;
}

bool journal_recording() { return journal.recording; }
bool journal_replaying() { return journal.replaying; }

void journal_files(const std::string& folder) {
    if (!journal_active()) return;
    const uint32_t call = journal.files_calls++;
    const std::string dir = native_path(folder.empty() || folder.back() == '/' ? folder : folder + "/");
    if (journal.replaying) {
        const auto found = journal.files.find(call);
        if (found == journal.files.end()) return;
        create_directories(dir);
        for (const auto& [name, bytes] : found->second) {
            if (name.find('/') != std::string::npos || name == "." || name == "..") continue;  // only the folder's own files
            std::ofstream out(dir + name, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        return;
    }
    if (!directory_exists(dir)) return;  // a folder the run will make holds nothing yet
    for (const std::string& name : list_directory(dir, "*")) {
        std::ifstream in(dir + name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        journal.extras += "F " + std::to_string(call) + " " + escape(name) + " " + to_base64(bytes.str()) + "\n";
    }
}

void journal_check(uint32_t digest, std::string (*describe)()) {
    if (!journal_active()) return;
    journal.describe = describe;
    const uint32_t call = next_call('h');
    const char letter = digest_letter(digest);
    if (journal.recording) {
        if (journal.values.digest != letter) {
            journal.values.digest = letter;
            add_token('h', call, std::string(1, letter));
        }
        if (call == 0 && platform.pass % describe_every == 0 && describe) {
            journal.extras += "= " + describe() + "\n";
            journal.described = true;
        }
        return;
    }
    for_tokens('h', call, [&](const std::string& p) { journal.values.digest = p.empty() ? 0 : p[0]; });
    if (!journal.current) return;
    if (letter != journal.values.digest && !journal.departed) {
        // What differed is named with the next account the journal kept.
        depart("the state differs from the recorded run's (what differs is named at the next account)");
    }
    if (call == 0) compare_account();
    if (journal.departed && !journal.current->has_describe) {
        // Nothing later names it when the journal ends before its next account.
        bool later = false;
        for (size_t p = platform.pass + 1; p < journal.passes.size() && !later; ++p) later = journal.passes[p].has_describe;
        if (!later) journal.must_end = true;
    }
}

void set_replay_end_handler(void (*on_end)(bool departed)) { journal.on_end = on_end; }

std::string keep_journal(const std::string& folder, int keep_count) {
    if (!journal.recording) return "";
    if (journal.describe && !journal.described) {
        journal.extras += "= " + journal.describe() + "\n";
        journal.described = true;
    }
    finish_line();
    const std::string from = journal.path;
    const bool temporary = journal.temporary;
    ::close(journal.fd);
    journal.fd = -1;
    journal.recording = false;
    const std::string dir = native_path(folder.empty() || folder.back() == '/' ? folder : folder + "/");
    create_directories(dir);
    std::string to = dir + "velmoor-journal-" + local_time_stamp() + ".journal";
    for (int n = 2; file_exists(to); ++n) to = dir + "velmoor-journal-" + local_time_stamp() + "-" + std::to_string(n) + ".journal";
    std::error_code error;
    if (temporary) std::filesystem::rename(native_path(from), to, error);
    if (!temporary || error) {
        error.clear();
        std::filesystem::copy_file(native_path(from), to, std::filesystem::copy_options::overwrite_existing, error);
        if (temporary) ::unlink(native_path(from).c_str());
    }
    if (error) {
        warn_journal("the journal cannot be kept as " + to + ": " + error.message());
        return "";
    }
    // The newest few are enough to report a crash; their names sort by time.
    std::vector<std::string> kept = list_directory(dir, "velmoor-journal-*.journal");
    std::sort(kept.begin(), kept.end(), [&](const std::string& a, const std::string& b) {
        std::error_code e;
        return std::filesystem::last_write_time(dir + a, e) < std::filesystem::last_write_time(dir + b, e);
    });
    for (size_t i = 0; i + static_cast<size_t>(std::max(keep_count, 1)) < kept.size(); ++i)
        if (dir + kept[i] != to) ::unlink((dir + kept[i]).c_str());
    return to;
}

void remove_abandoned_journals(const std::string& folder) {
    const std::string dir = native_path(folder.empty() || folder.back() == '/' ? folder : folder + "/");
    for (const std::string& name : list_directory(dir, "running-*.journal")) {
        const long pid = std::atol(name.c_str() + 8);
        if (pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            ::unlink((dir + name).c_str());
    }
}

bool journal_to_script(const std::string& path, std::string& script, std::string& error) {
    journal_head head;
    std::vector<pass_record> passes;
    std::map<uint32_t, std::vector<std::pair<std::string, std::string>>> files;
    if (!read_journal(path, head, &passes, &files, error)) return false;
    script = "# Input script made from the journal " + path + "\n";
    for (const auto& [name, value] : head.options) script += "# option " + name + " " + value + "\n";
    // Pass p's line says what its first snapshot saw; a script line of pass p is applied at its start.
    const char* sticks[3] = {"left", "right", "hat"};
    for (size_t pass = 0; pass < passes.size(); ++pass) {
        const std::string at = std::to_string(pass);
        for (const token& t : passes[pass].tokens) {
            switch (t.channel) {
            case 'K':
                for_changes(t.payload, [&](bool down, long code) {
                    const std::string name = key_name(static_cast<int>(code));
                    script += at + " key " + (name.empty() ? std::to_string(code) : name) + (down ? " down\n" : " up\n");
                });
                break;
            case 'B':
                for_changes(t.payload, [&](bool down, long b) {
                    script += at + " button " + std::to_string(b) + (down ? " down\n" : " up\n");
                });
                break;
            case 'A': {
                int s = 0, x = 0, y = 0;
                if (std::sscanf(t.payload.c_str(), "%d,%d,%d", &s, &x, &y) == 3 && s >= 0 && s < 3)
                    script += at + " axis " + sticks[s] + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
                break;
            }
            case 'P':
                if (pass > 0) script += at + (t.payload == "1" ? " controller connect\n" : " controller disconnect\n");
                break;
            case 'a':
                script += at + " answer " + (t.payload == "y" ? "yes" : t.payload == "n" ? "no" : "ok") + "\n";
                break;
            case 'E':
                if (t.payload == "d") script += at + " window dblclick\n";
                break;
            case 'Q':
                // The close request came in the pass before; its handler ran as this one began.
                script += std::to_string(pass > 0 ? pass - 1 : 0) + " window close\n";
                break;
            default:
                break;  // the clock, window states and the digest: the script's run makes its own
            }
        }
    }
    (void)error;
    return true;
}

}  // namespace plat
