// --watch: the loaded world comes again from its files when one of them changes on disk, so that
// an author sees each save of the editor in the running game.
#pragma once

namespace velmoor {

// At start-up: every file the game reads or loads from now on is noted for the watch.
void start_watching();
// After a world load: the world's files are watched afresh, and after a reload a player the
// world no longer places is put back where it stood.
void watch_loaded_world();
// Once a pass: a change of a watched file reloads the world (from its file, not its snapshot),
// unless the changed world file cannot be read as a world, which is reported while the world on
// screen stays.
void follow_watched_files();

}  // namespace velmoor
