// The engine configuration file and the effects file it names.
#pragma once

#include <string>

#include "core/key_table.h"

namespace velmoor {

// Reads the key/value line pairs of the configuration file at path; when it opens, also reads
// the effects file. A file that cannot be opened changes nothing.
void read_engine_configuration(const std::string& path);
// Trims key and value and applies the key's rule; unknown keys do nothing.
void apply_engine_setting(const std::string& key_line, const std::string& value_line);
// Reads the three shadow values from the file named by GLOBAL_ENGINE_EFFECTS.
void read_effects_file();
// Whether key is a configuration key (for data checkers).
bool is_engine_setting(const std::string& key);
// The keys of the configuration file and of the effects file.
const key_table<>& configuration_keys();
const key_table<>& effects_keys();

}  // namespace velmoor
