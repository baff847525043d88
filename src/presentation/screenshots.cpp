// Screenshots of the screenshot key.
#include "presentation/screenshots.h"

#include <cstdio>
#include <string>

#include "engine/engine_state.h"
#include "events/screen_message.h"
#include "platform/platform.h"

namespace velmoor {

// Turns one pending request into one attempt at a file; the log and the player message tell how it
// ended.
void take_wanted_screenshot() {
    if (g.input.screenshot_wanted == 0) return;
    // Cleared before any work, so a failed save is not tried again on the next frame.
    g.input.screenshot_wanted = 0;
    const std::string folder = plat::pictures_directory() + "velmoor/";
    const std::string stem = folder + "velmoor-" + plat::local_time_stamp();
    std::string path = stem + ".png";
    // With stem.png and stem-2.png taken, the loop ends on stem-3.png, so existing pictures are
    // kept.
    for (int n = 2; plat::file_exists(path); ++n) path = stem + "-" + std::to_string(n) + ".png";
    if (!plat::create_directories(folder) || !plat::save_screenshot(path)) {
        plat::log_line(plat::log_level::warning, "screenshot", path + " cannot be written");
        raise_screen_message("Bildschirmfoto nicht gespeichert", "Screenshot not saved", true);
        return;
    }
    g.input.last_screenshot = path;
    plat::log_line(plat::log_level::note, "screenshot", path);
    raise_screen_message("Bildschirmfoto gespeichert", "Screenshot saved", true);
}

}  // namespace velmoor
