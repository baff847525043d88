// The data checker (--check): the whole data tree read as the game reads it, every problem
// reported in the compilers' form, without a window or a sound device.
#pragma once

namespace velmoor {

// Reads the data tree of the working directory, prints every problem ("FILE:LINE: LEVEL: TEXT",
// or one JSON object a line with json) and a one-line summary on stdout, and returns the exit
// code: 0 when no problem is an error (warnings and notes alone do not fail), 1 otherwise.
int run_check(bool json);

}  // namespace velmoor
