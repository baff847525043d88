// Cost of the HUD and of finishing a frame on the headless backend at the demo's 1280 x 720, over a
// world of tiles drawn before each frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/player_core_file.h"
#include "engine/engine_state.h"
#include "events/screen_message.h"
#include "platform/platform.h"
#include "player/player.h"
#include "presentation/display.h"
#include "presentation/hud.h"

using namespace velmoor;

namespace {

// A HUD as the demo lays it out: every bar, the symbol, all texts, the quest bar, a rising
// multiplier label and a player message on screen.
class hud_scene {
public:
    hud_scene() {
        dir_ = std::filesystem::temp_directory_path() / ("velmoor-hud-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_ / "hud");
        plat::start_headless(1280, 720);
        plat::begin_pass();
        reset_engine_state();
        g.run.base_dir = dir_.string() + "/";
        g.run.loaded_world_entry = "0.worldmap";
        g.run.engine_internal_screen_h = 720;
        g.settings.show_version_info = 1;
        for (const char* name : {"health_bar", "health_bar_back", "xp_bar", "xp_bar_back", "quest_bar",
                                 "quest_bar_back", "shield_bar", "health_symbol"})
            solid_png(std::string(name) + ".png", 16, 8);
        std::ofstream(dir_ / "player.ini")
            << "PLAYER_CORE\nhud/\nPLAYER_HEALTH_BAR_SHOW\n1\n"
               "PLAYER_HEALTH_BAR\nhealth_bar.png\nPLAYER_HEALTH_BAR_BACK\nhealth_bar_back.png\n"
               "PLAYER_HEALTH_BAR_SYMBOL\nhealth_symbol.png\nPLAYER_HEALTH_BAR_POSITION_X\n80\n"
               "PLAYER_HEALTH_BAR_POSITION_Y\n30\nPLAYER_HEALTH_BAR_WIDTH\n300\nPLAYER_HEALTH_BAR_HEIGHT\n18\n"
               "PLAYER_HEALTH_BAR_BACK_HEIGHT\n26\nPLAYER_HEALTH_BAR_BACK_OFFSET_Y\n4\n"
               "PLAYER_HEALTH_BAR_BACK_TRANSPARENCY\n60\n"
               "PLAYER_XP_BAR\nxp_bar.png\nPLAYER_XP_BAR_BACK\nxp_bar_back.png\nPLAYER_XP_BAR_POSITION_X\n80\n"
               "PLAYER_XP_BAR_POSITION_Y\n66\nPLAYER_XP_BAR_WIDTH\n300\nPLAYER_XP_BAR_HEIGHT\n10\n"
               "PLAYER_XP_BAR_BACK_HEIGHT\n14\nPLAYER_XP_BAR_BACK_TRANSPARENCY\n60\n"
               "PLAYER_QUEST_BAR\nquest_bar.png\nPLAYER_QUEST_BAR_BACK\nquest_bar_back.png\n"
               "PLAYER_QUEST_BAR_POSITION_X\n940\nPLAYER_QUEST_BAR_POSITION_Y\n30\nPLAYER_QUEST_BAR_WIDTH\n260\n"
               "PLAYER_QUEST_BAR_HEIGHT\n14\nPLAYER_SHIELD_BAR\nshield_bar.png\nPLAYER_SHIELD_BAR_WIDTH\n300\n"
               "PLAYER_SHIELD_BAR_HEIGHT\n8\nPLAYER_SHIELD_BAR_TRANSPARENCY\n200\n"
               "XP_MULTIPLICATOR_MOVE_Y\n0\nXP_MULTIPLICATOR_MOVE_MAX\n40\n";
        read_player_core_file((dir_ / "player.ini").string());
        plat::load_font(3, "DejaVu Sans", 14);
        plat::load_font(4, "DejaVu Sans Mono", 20);
        plat::load_font(5, "DejaVu Sans", 18);
        g.world.switches.quest_system_active = 1;
        g.world.switches.quests_total = 5;
        g.world.switches.quests_done_shown = 2;
        g.player.hp = 7;
        g.player.shield = 4;
        g.player.xp = 30;
        g.player.shield_recharge_at = 1 << 30;  // keep the numbers, and so the text images, steady
        g.fight.xp_multiplier.multiplier = 3;  // the label stays put (rise 0)
        g.fight.xp_multiplier.label_x = 600;
        g.fight.xp_multiplier.label_y = 300;
        g.snapshot.player_screen_x = 640;
        g.snapshot.player_screen_y = 360;
        g.screen_message.duration_ms = 1 << 30;
        raise_screen_message("Schild: -2", "Shield: -2", false);
        g.run.game_state = state_playing;
        g.run.world_ready = 1;
        update_bars();
        solid_png("tile.png", 64, 64);
        tile_ = plat::load_sprite((dir_ / "hud" / "tile.png").string(), false);
    }
    // What the world pass would have queued before the frame is finished: the screen covered by
    // 64 x 64 tiles, one in four half transparent.
    void draw_world() const {
        int k = 0;
        for (int y = 0; y < 720; y += 64)
            for (int x = 0; x < 1280; x += 64) plat::draw_sprite(tile_, x, y, ++k % 4 == 0 ? 128 : 255);
    }
    ~hud_scene() {
        plat::shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    hud_scene(const hud_scene&) = delete;
    hud_scene& operator=(const hud_scene&) = delete;

private:
    void solid_png(const std::string& name, int w, int h) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 200);
        plat::write_png_rgba((dir_ / "hud" / name).string(), w, h, rgba);
    }
    std::filesystem::path dir_;
    plat::sprite tile_ = 0;  // the world's one tile picture
};

// The HUD queued and drawn: each frame is flipped, so the queue never grows past one frame.
void BM_DrawHud(benchmark::State& state) {
    hud_scene scene;
    plat::keep_presented_frames(false);
    for (auto _ : state) {
        draw_hud();
        plat::flip();
    }
    plat::keep_presented_frames(true);
}
BENCHMARK(BM_DrawHud)->Unit(benchmark::kMicrosecond);

// finish_frame in the playing state over the world: the HUD, the flip and the frame count.
// Argument 1 keeps a copy of each presented frame for screenshots, as runs with --screenshot do;
// 0 is a normal run.
void BM_FinishFramePlaying(benchmark::State& state) {
    hud_scene scene;
    plat::keep_presented_frames(state.range(0) != 0);
    for (auto _ : state) {
        scene.draw_world();
        finish_frame();
    }
    plat::keep_presented_frames(true);
}
BENCHMARK(BM_FinishFramePlaying)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same world frame without the HUD (NPC text state, no text open): the difference to
// BM_FinishFramePlaying/0 is what the HUD adds to a frame.
void BM_FinishFrameWithoutHud(benchmark::State& state) {
    hud_scene scene;
    plat::keep_presented_frames(false);
    g.run.game_state = state_npc_text;
    for (auto _ : state) {
        scene.draw_world();
        finish_frame();
    }
    plat::keep_presented_frames(true);
}
BENCHMARK(BM_FinishFrameWithoutHud)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
