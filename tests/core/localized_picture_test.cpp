// The language twin of a picture: which file is read for a picture's path in English and in German.
#include <gtest/gtest.h>

#include <string>

#include "core/localized_picture.h"
#include "engine/engine_state.h"
#include "support/engine_fixture.h"

using namespace velmoor;

namespace {

// Compares the path that localized_picture returns with the expected one for the language set in
// g.settings.language. One test writes pictures with and without a German twin into the fixture's
// directory, then walks a table of paths against them. The files must be there before the walk,
// because whether a twin exists decides the answer.
class LocalizedPicture : public test_support::engine_fixture {};

TEST_F(LocalizedPicture, TheGermanTwinWhereThereIsOneElseThePictureItself) {
    dir.write("screens/pause.png", "p");
    dir.write("screens/pause.de.png", "p");
    dir.write("banner.png", "p");
    dir.write("v1.2/title.png", "p");
    dir.write("v1.2/title.de.png", "p");
    // The files hold a single byte and are not real pictures, which is enough because paths are
    // compared and nothing is decoded.
    dir.write("plain", "p");
    dir.write("plain.de", "p");
    struct case_t {
        const char* what;
        int language;
        std::string path, read;
    };
    // The case paths are joined to this as plain text, so it has to end in a separator.
    const std::string d = dir.dir();
    const case_t cases[] = {
        {"German with a twin", language_german, d + "screens/pause.png", d + "screens/pause.de.png"},
        {"English keeps the picture", language_english, d + "screens/pause.png", d + "screens/pause.png"},
        {"no twin: shown as it is", language_german, d + "banner.png", d + "banner.png"},
        {"a dot in a folder is no extension", language_german, d + "v1.2/title.png", d + "v1.2/title.de.png"},
        {"a name without extension takes .de at its end", language_german, d + "plain", d + "plain.de"},
        {"a missing picture stays missing", language_german, d + "gone.png", d + "gone.png"},
        {"no path", language_german, "", ""},
    };
    for (const case_t& c : cases) {
        g.settings.language = c.language;
        EXPECT_EQ(localized_picture(c.path), c.read) << c.what;
    }
}

}  // namespace
