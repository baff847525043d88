// The heads-up display: bars, number texts, the multiplier label and the player message.
#include "presentation/hud.h"

#include <cmath>
#include <cstdio>

#include "core/numbers.h"
#include "engine/engine_state.h"
#include "events/screen_message.h"
#include "platform/platform.h"
#include "player/player.h"
#include "presentation/display.h"
#include "presentation/inventory_strip.h"

namespace velmoor {
namespace {

constexpr int gui_font = 3;
constexpr int multiplier_font = 4;
constexpr int player_info_font = 5;
constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t shadow_colour = plat::rgb(50, 25, 0);
constexpr uint32_t label_colour = plat::rgb(255, 255, 0);

// Screen coordinates are rounded to the nearest pixel, ties to even as everything is drawn; a
// value that is no number or infinite draws at 0.
int px(float v) { return std::isfinite(v) ? screen_px(v) : 0; }

// A HUD number: rounded half away from zero and written without decimals. Printing through
// %.0f keeps huge values exact where a conversion to an integer type would overflow.
std::string number(float v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(std::round(v)) + 0.0);
    return buffer;
}

// The words of the number texts, in the language of the texts (LANGUAGE DE: German).
struct hud_labels {
    const char* hp;
    const char* level;
    const char* shield;
    const char* axe;
    const char* quest;
};

const hud_labels& labels() {
    static constexpr hud_labels english{"HP:", "LEVEL:", "SHIELD:", " AXE:", "QUEST:"};
    static constexpr hud_labels german{"LP:", "STUFE:", "SCHILD:", " AXT:", "AUFTRAG:"};
    return g.settings.language == language_german ? german : english;
}

void draw_bars() {
    const player_core_t& c = g.player_core;
    const float hx = c.player_health_bar_position_x, hy = c.player_health_bar_position_y;
    const float xx = c.player_xp_bar_position_x, xy = c.player_xp_bar_position_y;
    const float qx = c.player_quest_bar_position_x, qy = c.player_quest_bar_position_y;
    plat::draw_sprite(c.health_bar_back_sprite, px(hx), px(hy - c.player_health_bar_back_offset_y),
                      c.player_health_bar_back_transparency);
    plat::draw_sprite(c.health_bar_sprite, px(hx), px(hy), c.player_health_bar_transparency);
    plat::draw_sprite(c.xp_bar_back_sprite, px(xx), px(xy - c.player_xp_bar_back_offset_y),
                      c.player_xp_bar_back_transparency);
    plat::draw_sprite(c.xp_bar_sprite, px(xx), px(xy), c.player_xp_bar_transparency);
    plat::draw_sprite(c.shield_bar_sprite, px(hx), px(hy - static_cast<float>(c.player_shield_bar_height) / 2),
                      c.player_shield_bar_transparency);
    if (g.world.switches.quest_system_active == 1) {
        plat::draw_sprite(c.quest_bar_back_sprite, px(qx), px(qy), c.player_quest_bar_back_transparency);
        plat::draw_sprite(c.quest_bar_sprite, px(qx), px(qy), c.player_quest_bar_transparency);
    }
    plat::draw_sprite(c.health_bar_symbol_sprite, px(hx), px(hy), 255);
}

}  // namespace

void draw_hud() {
    recharge_shield();
    if (g.run.hud_enabled == 0) return;
    draw_inventory();
    if (g.player_core.player_health_bar_show == 1) draw_bars();
    draw_hud_texts();
    draw_multiplier_label();
    screen_message_t& message = g.screen_message;
    if (message.hide_at > plat::clock_ms()) draw_player_message(screen_message_text());
    else message.raised = 0;
}

void draw_hud_texts() {
    if (g.settings.show_gui_text == 0) return;
    const player_core_t& c = g.player_core;
    const player_t& p = g.player;
    const float hx = c.player_health_bar_position_x, hy = c.player_health_bar_position_y;
    const float shield_row = hy - 2 * static_cast<float>(c.player_shield_bar_height);
    const hud_labels& words = labels();
    plat::draw_text(gui_font, px(hx), px(hy), words.hp + number(p.hp) + " / " + number(p.hp_max), white);
    plat::draw_text(gui_font, px(c.player_xp_bar_position_x), px(c.player_xp_bar_position_y),
                    words.level + number(p.level), white);
    plat::draw_text(gui_font, px(hx), px(shield_row), words.shield + number(p.shield), white);
    // Half-way along the health bar.
    const float axe_x = hx + c.player_health_bar_width - c.player_health_bar_width / 2;
    plat::draw_text(gui_font, px(axe_x), px(shield_row), words.axe + number(p.axe), white);
    if (g.world.switches.quest_system_active == 1)
        plat::draw_text(gui_font, px(c.player_quest_bar_position_x), px(c.player_quest_bar_position_y),
                        words.quest + number(g.world.switches.quests_done_shown) + "/" +
                            number(g.world.switches.quests_total),
                        white);
    if (g.settings.show_version_info == 1)
        plat::draw_text(gui_font, 12, g.run.engine_internal_screen_h - 18, std::string("Velmoor: ") + credits_line,
                        white);
}

void draw_multiplier_label() {
    xp_multiplier_t& m = g.fight.xp_multiplier;
    const float move_max = g.player_core.xp_multiplicator_move_max;
    const float move_y = g.player_core.xp_multiplicator_move_y;
    if (m.multiplier < 2 || m.label_risen > move_max) {
        // A label that rose to its end stays hidden until the next growth anchors it anew at the
        // player; drawing again from where it stopped would carry it on up the screen.
        if (m.label_risen > move_max) {
            m.label_spent = 1;
            m.label_spent_x = m.label_x;
            m.label_spent_y = m.label_y;
        }
        m.label_risen = 0;
        return;
    }
    if (m.label_spent == 1) {
        if (m.label_x == m.label_spent_x && m.label_y == m.label_spent_y) return;
        m.label_spent = 0;  // re-anchored
    }
    const std::string text = "XP x " + number(m.multiplier);
    plat::draw_text(multiplier_font, px(m.label_x - 1), px(m.label_y - 1), text, shadow_colour);
    plat::draw_text(multiplier_font, px(m.label_x), px(m.label_y), text, label_colour);
    m.label_y -= move_y;
    m.label_risen += move_y;
}

void draw_player_message(const std::string& text) {
    const float x = g.snapshot.player_screen_x, y = g.snapshot.player_screen_y;
    plat::draw_text(player_info_font, px(x - 1), px(y - 33), text, shadow_colour);
    plat::draw_text(player_info_font, px(x), px(y - 32), text, label_colour);
}

}  // namespace velmoor
