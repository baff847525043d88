// Talking to villagers and reading signs: the contact that opens an NPC's text.
#include "simulation/npc_talk.h"

#include "engine/engine_state.h"
#include "events/npc_text.h"
#include "events/screen_message.h"

namespace velmoor {

void talk_to_npc() {
    map_object* npc = g.world.objects.current();
    if (!npc || npc->cd().npc_show_text_on_collision == 0) return;
    // Only the value 1 counts as a fight; with any other the text opens.
    if (g.player.in_fight != 1) {
        // The NPC's list position and the cleared message mark are set before open_npc_text(),
        // which takes no arguments.
        g.npc_text.npc_index = g.world.objects.current_index();
        g.screen_message.raised = 0;
        open_npc_text();
        return;
    }
    // During a fight this name only changes the wording, from talking to reading; the text stays
    // closed either way.
    if (npc->cd().npc_internal_name.view() == "QUESTION_0")
        raise_screen_message("Kann während des Kampfes nicht den Hinweis lesen", "Can not read, while in fight",
                             false);
    else
        raise_screen_message("Kann während des Kampfes nicht mit Personen sprechen",
                             "Can not talk to people, while in fight", false);
}

}  // namespace velmoor
