// The save folder as one set of files: staging a save's files, the commit record that switches
// from the old set to the new one, and the recovery that finishes a commit a crash interrupted.
//
// A commit of several files writes each beside its old version under a stored name
// ("town.worldmap.commit-7"), flushes them and the folder to the disk, and then renames the commit
// record into place: that rename is the moment the new set counts. The stored files are then
// renamed over the old ones and the record is deleted. A crash before the record's rename leaves
// the old set (the stored files are deleted at the next start); a crash after it leaves a record
// that the next start, or the next commit, carries out to its end. A commit of one file needs no
// record: its own rename switches it.
#include "core/save_set.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>
#include <utility>

#include "core/diagnostics.h"
#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {
namespace {

// The record's lines: its head, the commit number, the files and a closing count.
constexpr std::string_view record_head = "SAVE_COMMIT";
constexpr std::string_view key_put = "PUT";
constexpr std::string_view key_remove = "REMOVE";
constexpr std::string_view key_files = "FILES";
// Marks the stored name of a file of a commit under way; the commit's number follows.
constexpr std::string_view stored_infix = ".commit-";
// Marks line_writer's temporary files.
constexpr std::string_view temporary_infix = ".tmp-";
// A record naming more files than this is no record of ours.
constexpr size_t most_recorded_files = 100000;
// Files up to this size are compared before they are written again (the marker, the player's
// numbers, the inventory, the quest list); world snapshots are simply written.
constexpr size_t unchanged_test_limit = 64 * 1024;

bool all_digits(std::string_view text) {
    if (text.empty() || text.size() > 19) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

uint64_t digits_value(std::string_view text) {
    uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A commit record as read from the folder.
struct commit_record {
    bool valid = false;
    uint64_t number = 0;
    std::vector<staged_file> files;  // names and whether each is removed; no texts
    std::string problem;             // why it is not valid
};

commit_record read_commit_record(const std::string& path) {
    commit_record record;
    plat::line_reader file;
    if (!file.open(path)) {
        record.problem = "it cannot be read";
        return record;
    }
    if (file.eof()) {
        record.problem = "it is empty";
        return record;
    }
    if (file.next_line() != record_head) {
        record.problem = "it does not start with " + std::string(record_head);
        return record;
    }
    const std::string_view value = file.next_line();
    if (!all_digits(value)) {
        record.problem = "its commit number is missing";
        return record;
    }
    record.number = digits_value(value);
    while (!file.eof()) {
        const std::string_view key = file.next_line();
        const std::string_view name = file.next_line();
        if (key == key_put || key == key_remove) {
            if (!plain_file_name(name) || save_machinery_name(name)) {
                record.problem = "it names \"" + std::string(name) + "\", which is no file of the saved game";
                return record;
            }
            if (record.files.size() >= most_recorded_files) {
                record.problem = "it names too many files";
                return record;
            }
            record.files.push_back({std::string(name), {}, static_cast<uint8_t>(key == key_remove)});
        } else if (key == key_files) {
            if (!all_digits(name) || digits_value(name) != record.files.size() || !file.eof() || !file.line_ended()) {
                record.problem = "its closing count does not match the files it names";
                return record;
            }
            record.valid = true;
            return record;
        } else {
            record.problem = "it holds the line \"" + std::string(key) + "\"";
            return record;
        }
    }
    record.problem = "it has no closing " + std::string(key_files) + " line";
    return record;
}

// Deletes what commits that never reached their record left: stored files of the set to be.
void remove_unrecorded_files(const std::string& dir) {
    for (const std::string& name : plat::list_directory(dir, "*" + std::string(stored_infix) + "*")) {
        const size_t at = name.rfind(stored_infix);
        if (all_digits(std::string_view(name).substr(at + stored_infix.size()))) plat::delete_file(dir + name);
    }
    plat::remove_abandoned_temporaries(dir);
}

void stage(const std::string& name, std::string text, bool remove, bool (*write)(plat::line_writer&) = nullptr) {
    std::vector<staged_file>& staged = g.run.save_set.staged;
    for (staged_file& f : staged) {
        if (f.name != name) continue;
        f.text = std::move(text);
        f.remove = remove ? 1 : 0;
        f.write = write;
        return;
    }
    staged.push_back({name, std::move(text), static_cast<uint8_t>(remove ? 1 : 0), write});
}

// Writes a staged file's content into the open file.
void write_content(const staged_file& f, plat::line_writer& out) {
    if (f.write) f.write(out);
    else out.write_text(f.text);
}

// Whether a small file already holds text: writing it again would change nothing.
bool holds_already(const std::string& path, const std::string& text) {
    if (text.size() > unchanged_test_limit) return false;
    plat::line_reader file;
    if (!plat::file_exists(path) || !file.open(path)) return false;
    std::string whole;
    while (!file.eof()) {
        const std::string_view line = file.next_line();
        whole.append(line);
        if (!file.eof() || file.line_ended()) whole.append("\r\n");
        if (whole.size() > text.size()) return false;
    }
    return whole == text;
}

// Writes the files as one set; false leaves the set that was there before.
bool commit(std::vector<staged_file> files) {
    if (files.empty()) return true;
    const std::string dir = g.settings.engine_snap_shot;
    if (dir.empty() || !recover_save_folder()) return false;
    std::erase_if(files, [&dir](const staged_file& f) {
        return f.remove ? !plat::file_exists(dir + f.name) : !f.write && holds_already(dir + f.name, f.text);
    });
    if (files.empty()) return true;
    // One file is switched by its own rename.
    if (files.size() == 1) {
        const staged_file& f = files.front();
        if (f.remove) {
            const bool removed = !plat::file_exists(dir + f.name) || plat::delete_file(dir + f.name);
            return plat::sync_folder(dir) && removed;
        }
        plat::line_writer out;
        if (!out.create(dir + f.name)) return false;
        write_content(f, out);
        return out.close();
    }
    const uint64_t number = ++g.run.save_set.commits;
    std::vector<std::string> written;
    const auto abandon = [&written] {
        for (const std::string& path : written) plat::delete_file(path);
        return false;
    };
    for (const staged_file& f : files) {
        if (f.remove) continue;
        const std::string stored = dir + stored_file_name(f.name, number);
        if (f.write) {
            // Written under a temporary name, flushed and renamed to the stored name: as durable.
            plat::line_writer out;
            if (!out.create(stored)) return abandon();
            write_content(f, out);
            if (!out.close()) return abandon();
        } else if (!plat::write_file_durably(stored, f.text)) {
            return abandon();
        }
        written.push_back(stored);
    }
    if (!plat::sync_folder(dir)) return abandon();
    plat::line_writer record;
    if (!record.create(dir + commit_record_name)) return abandon();
    record.write_text(commit_record_text(number, files));
    if (!record.close()) return abandon();
    // The new set stands; putting its files in place is what a start after a crash would do.
    return recover_save_folder();
}

bool commit_staged() {
    std::vector<staged_file> files = std::move(g.run.save_set.staged);
    g.run.save_set.staged.clear();
    return commit(std::move(files));
}

}  // namespace

bool plain_file_name(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

bool save_machinery_name(std::string_view name) {
    if (name == commit_record_name || name == lock_file_name) return true;
    if (name.find(temporary_infix) != std::string_view::npos) return true;
    const size_t at = name.rfind(stored_infix);
    return at != std::string_view::npos && all_digits(name.substr(at + stored_infix.size()));
}

void begin_save() { ++g.run.save_set.open_saves; }

bool end_save() {
    save_set_t& set = g.run.save_set;
    if (set.open_saves > 1) {
        --set.open_saves;
        return true;
    }
    set.open_saves = 0;
    return commit_staged();
}

bool put_saved_file(const std::string& name, std::string text) {
    if (!plain_file_name(name) || save_machinery_name(name)) return false;
    stage(name, std::move(text), false);
    return g.run.save_set.open_saves > 0 || commit_staged();
}

bool put_saved_file_written(const std::string& name, bool (*write)(plat::line_writer& file)) {
    if (!plain_file_name(name) || save_machinery_name(name) || !write) return false;
    stage(name, {}, false, write);
    return g.run.save_set.open_saves > 0 || commit_staged();
}

bool remove_saved_file(const std::string& name) {
    if (!plain_file_name(name) || save_machinery_name(name)) return false;
    stage(name, {}, true);
    return g.run.save_set.open_saves > 0 || commit_staged();
}

bool saved_file_staged(const std::string& name) {
    for (const staged_file& f : g.run.save_set.staged)
        if (f.name == name) return true;
    return false;
}

bool recover_save_folder() {
    const std::string dir = g.settings.engine_snap_shot;
    if (dir.empty() || !plat::directory_exists(dir)) return true;
    const std::string record_path = dir + commit_record_name;
    bool in_place = true;
    if (plat::file_exists(record_path)) {
        const commit_record record = read_commit_record(record_path);
        if (!record.valid) {
            // Records are renamed into place whole, so only a hand or a failing disk makes one
            // like this; what it names is not trusted, and the files stay as they are.
            log_event(plat::log_level::warning, "save", "the commit record " + record_path + " is damaged (" + record.problem +
                          "); the saves stay as they were before it");
            plat::delete_file(record_path);
        } else {
            // A stored file that is gone was put in place already.
            for (const staged_file& f : record.files) {
                const std::string path = dir + f.name;
                if (f.remove) {
                    if (plat::file_exists(path) && !plat::delete_file(path)) in_place = false;
                    continue;
                }
                const std::string stored = dir + stored_file_name(f.name, record.number);
                if (plat::file_exists(stored) && !plat::rename_file(stored, path)) in_place = false;
            }
            // The record goes only once the renames are on the disk.
            if (in_place) in_place = plat::sync_folder(dir) && plat::delete_file(record_path);
        }
    }
    if (in_place) remove_unrecorded_files(dir);
    return in_place;
}

std::string commit_record_text(uint64_t number, const std::vector<staged_file>& files) {
    std::string text;
    const auto line = [&text](std::string_view l) { text.append(l).append("\r\n"); };
    line(record_head);
    line(std::to_string(number));
    for (const staged_file& f : files) {
        line(f.remove ? key_remove : key_put);
        line(f.name);
    }
    line(key_files);
    line(std::to_string(files.size()));
    return text;
}

std::string stored_file_name(const std::string& name, uint64_t number) {
    return name + std::string(stored_infix) + std::to_string(number);
}


}  // namespace velmoor
