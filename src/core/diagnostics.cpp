// Problems found in data files: printed once per run in the compilers' form, or collected for --check.
#include "core/diagnostics.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {

namespace {

void count(plat::log_level level) {
    diagnostics_t& d = g.diagnostics;
    if (level == plat::log_level::error) ++d.errors;
    else if (level == plat::log_level::warning) ++d.warnings;
    else ++d.notes;
}

// JSON string contents: quotes, backslashes and control characters escaped.
std::string json_escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// Optimal string alignment distance (a swap of two neighbours counts once), letters compared
// without their case, stopping early once every path exceeds limit.
size_t edit_distance(std::string_view a, std::string_view b, size_t limit) {
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const size_t n = a.size(), m = b.size();
    if ((n > m ? n - m : m - n) > limit) return limit + 1;
    std::vector<size_t> before(m + 1), previous(m + 1), current(m + 1);
    for (size_t j = 0; j <= m; ++j) previous[j] = j;
    for (size_t i = 1; i <= n; ++i) {
        current[0] = i;
        size_t row_best = current[0];
        for (size_t j = 1; j <= m; ++j) {
            const size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                current[j] = std::min(current[j], before[j - 2] + 1);
            row_best = std::min(row_best, current[j]);
        }
        if (row_best > limit) return limit + 1;
        before.swap(previous);
        previous.swap(current);
    }
    return previous[m];
}

// The engine log keeps a printed line too, when its folder exists and can be written; without the
// folder the log is not kept, and trying would only add a second complaint.
void append_to_engine_log(const std::string& line) {
    const std::string& log_path = g.log.log_path;
    const size_t slash = log_path.find_last_of("/\\");
    if (slash != std::string::npos && !plat::directory_exists(log_path.substr(0, slash + 1))) return;
    plat::line_writer log;
    if (log.append(log_path)) {
        log.write_line(line);
        log.close();
    }
}

}  // namespace

void report_problem(std::string_view file, size_t line, plat::log_level level, std::string_view text) {
    diagnostics_t& d = g.diagnostics;
    // Paths below the data tree are named as its authors write them, from the tree's root; others
    // (the user's own files) stay as they are.
    const std::string_view base = g.run.base_dir;
    if (!base.empty() && file.starts_with(base) && file.substr(base.size()).starts_with("data/")) file.remove_prefix(base.size());
    problem p{std::string(file), static_cast<int64_t>(line), static_cast<uint8_t>(level), std::string(text)};
    if (d.collect) {
        count(level);
        d.problems.push_back(std::move(p));
        return;
    }
    std::string key = p.file + '\n' + std::to_string(p.line) + '\n' + p.text;
    const auto at = std::lower_bound(d.printed.begin(), d.printed.end(), key);
    if (at != d.printed.end() && *at == key) return;
    d.printed.insert(at, std::move(key));
    count(level);
    const std::string out = problem_text(p);
    plat::log_raw(out);
    append_to_engine_log(out);
}

void log_event(plat::log_level level, std::string_view tag, std::string_view text) {
    plat::log_line(level, tag, text);
    std::string line = "velmoor: ";
    line.append(plat::log_level_name(level)).append(": ").append(tag).append(": ").append(text);
    append_to_engine_log(line);
}

std::string problem_text(const problem& p) {
    std::string out = p.file;
    if (p.line > 0) out.append(":").append(std::to_string(p.line));
    out.append(": ").append(plat::log_level_name(static_cast<plat::log_level>(p.level))).append(": ").append(p.text);
    return out;
}

std::string problem_json(const problem& p) {
    std::string out = "{\"file\": \"" + json_escaped(p.file) + "\", \"line\": " + std::to_string(p.line);
    out.append(", \"level\": \"").append(plat::log_level_name(static_cast<plat::log_level>(p.level)));
    out.append("\", \"text\": \"").append(json_escaped(p.text)).append("\"}");
    return out;
}

std::string_view nearest_key(std::string_view key, std::span<const std::string_view> known) {
    // Short keys tolerate one slip, longer ones two: more would suggest unrelated keys.
    const size_t limit = key.size() < 6 ? 1 : 2;
    std::string_view best;
    size_t best_distance = limit + 1;
    for (const std::string_view candidate : known) {
        const size_t d = edit_distance(key, candidate, limit);
        if (d < best_distance) {
            best_distance = d;
            best = candidate;
        }
    }
    return best;
}

std::vector<std::string> closest_names(std::string_view name, std::span<const std::string> candidates, size_t most) {
    std::vector<std::pair<size_t, size_t>> ranked;  // (distance, position)
    const size_t any = static_cast<size_t>(-2);
    for (size_t i = 0; i < candidates.size(); ++i) ranked.emplace_back(edit_distance(name, candidates[i], any), i);
    std::stable_sort(ranked.begin(), ranked.end());
    std::vector<std::string> out;
    for (size_t i = 0; i < ranked.size() && i < most; ++i) out.push_back(candidates[ranked[i].second]);
    return out;
}

}  // namespace velmoor
