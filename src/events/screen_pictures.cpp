// Screen pictures, named at start-up and read on first use: decoding all of them up front cost
// start-up more than anything else, and most are shown rarely.
#include "events/screen_pictures.h"

#include "core/localized_picture.h"
#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {

namespace {

void name_picture(screen_picture& picture, const std::string& setting, bool opaque) {
    picture = screen_picture{};
    // The base folder alone is no picture.
    if (!setting.empty()) picture.file = g.run.base_dir + setting;
    picture.opaque = opaque ? 1 : 0;
}

}  // namespace

void name_screen_pictures() {
    const settings_t& s = g.settings;
    screens_t& screens = g.screens;
    name_picture(screens.bootscreen, s.bootscreen, true);
    name_picture(screens.pause, s.gfxpause, false);
    name_picture(screens.continue_, s.gfxcontinue, false);
    name_picture(screens.dialog_banner, s.dialog_banner, false);
    name_picture(screens.loading, s.gfxload, false);
    name_picture(screens.game_over, s.gfxgameover, false);
    name_picture(screens.no_controller, s.no_controller, false);
}

plat::sprite screen_picture_sprite(screen_picture& picture) {
    if (!picture.tried) {
        picture.tried = 1;
        // A picture with words may have its German twin beside it.
        if (!picture.file.empty())
            picture.sprite = plat::load_sprite(localized_picture(picture.file), picture.opaque == 0);
    }
    return picture.sprite;
}

void discard_screen_picture(screen_picture& picture) {
    picture.tried = 1;
    if (picture.sprite) plat::free_sprite(picture.sprite);
    picture.sprite = 0;
}

}  // namespace velmoor
