// Problems found in data files, reported in the form compilers use ("FILE:LINE: warning: TEXT"), so
// that editors jump to them: printed once per run while the game plays, collected under --check.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_state.h"

namespace velmoor {

// Reports a problem of a data file at a line (0: the file as a whole). While the game runs, the
// first report of each (file, line, text) goes to stderr and the engine log; under --check it is
// kept in g.diagnostics instead.
void report_problem(std::string_view file, size_t line, plat::log_level level, std::string_view text);
// One line of the engine's own, not tied to a line of a data file: printed as
// "velmoor: LEVEL: TAG: TEXT" and added to the engine log (when its folder exists).
void log_event(plat::log_level level, std::string_view tag, std::string_view text);
// The problem as one line: "FILE:LINE: LEVEL: TEXT" ("FILE: LEVEL: TEXT" without a line).
std::string problem_text(const problem& p);
// The problem as one JSON object on one line, for tools (--check --json).
std::string problem_json(const problem& p);

// A name as problems quote it: "name".
inline std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The key of `known` nearest to `key` by edit distance, when it is near enough to be what was
// meant (letters swapped, one missing or doubled, another case); empty when none is.
std::string_view nearest_key(std::string_view key, std::span<const std::string_view> known);
// Up to `most` of the candidates nearest to name by edit distance, nearest first (ties in the
// candidates' order), however far: for "did you mean" lists where something must be offered.
std::vector<std::string> closest_names(std::string_view name, std::span<const std::string> candidates, size_t most);

}  // namespace velmoor
