// The donation page, opened on quitting unless the configuration switches it off.
#include "core/donation_page.h"

#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {

void open_donation_page() {
    if (g.settings.show_donation_request == 0) return;
    plat::open_document(g.run.base_dir + donation_page_file);
}

}  // namespace velmoor
