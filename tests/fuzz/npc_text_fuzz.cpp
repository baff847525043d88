// Fuzz target: an NPC's text files, read into the window and drawn. The input is the numbered
// variant file, a line "====" and the plain file that stands in when no variant is there.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/engine_state.h"
#include "events/npc_text.h"
#include "fuzz_support.h"
#include "platform/platform.h"
#include "presentation/npc_text_window.h"

namespace {

// The window holds what the drawing can take: a closing entry after the lines, each line short
// and already in its displayable form, and nothing of an earlier text behind it.
void check_window() {
    const velmoor::npc_text_t& t = velmoor::g.npc_text;
    fuzz_support::require(t.npc_line_count >= 0 && t.npc_line_count < velmoor::npc_line_slots,
                          "the line count lies outside the window's entries");
    fuzz_support::require(t.npc_lines[t.npc_line_count] == velmoor::npc_closing_line, "the closing entry is missing");
    for (int i = 0; i < t.npc_line_count; ++i) {
        fuzz_support::require(t.npc_lines[i].size() <= velmoor::npc_line_bytes, "a shown line is too long");
        fuzz_support::require(velmoor::displayable_npc_line(t.npc_lines[i]) == t.npc_lines[i],
                              "a shown line holds bytes the window cannot show");
    }
    for (int i = t.npc_line_count + 1; i < velmoor::npc_line_slots; ++i)
        fuzz_support::require(t.npc_lines[i].empty(), "an entry behind the closing one is not empty");
}

void open_and_draw() {
    velmoor::open_npc_text();
    check_window();
    for (int frame = 0; frame < 2; ++frame) {
        plat::begin_pass();
        velmoor::draw_npc_text_window();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using velmoor::g;
    static const bool font = plat::load_font(0, "DejaVu Sans", 20);
    (void)font;
    const std::string& scratch = fuzz_support::begin_input();
    const fuzz_support::two_parts input = fuzz_support::split(fuzz_support::text(data, size));
    const std::string variant = fuzz_support::write_text("npc/talk0", input.first);
    fuzz_support::write_text("npc/talk", input.second);
    plat::delete_file(scratch + "npc/talk.de");
    plat::delete_file(scratch + "npc/talk0.de");

    velmoor::map_object& npc = g.world.objects.add_after_current();
    npc.d().npc_text_path = "npc/talk";
    g.npc_text.npc_index = 0;
    g.display.text_window_y = 8;
    g.display.text_window_w = 64;
    g.display.text_window_h = 40;
    open_and_draw();
    // The numbered variant gone and the German texts asked for: the plain file is read.
    plat::delete_file(variant);
    g.settings.language = velmoor::language_german;
    open_and_draw();
    fuzz_support::end_input();
    return 0;
}
