// Opening an NPC text: load_npc_text on a 1 000-line file, on a file of one 4 MB line, on 100 MB
// texts, and the window's draw with the text open on the headless backend. Target: a text opens in
// under 16 ms (one frame); only a line of many megabytes takes longer, as the lines after it are
// found by reading past it.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <fstream>
#include <string>

#include "engine/engine_state.h"
#include "events/npc_text.h"
#include "platform/platform.h"
#include "presentation/npc_text_window.h"

using namespace velmoor;

namespace {

using bench_support::folder;

// A villager whose text path names a file of the given content, as the definition reader expands it.
void prepare(const std::string& name, const std::string& content) {
    reset_engine_state();
    g.run.base_dir = folder().dir();
    std::ofstream(folder().path / (name + "0"), std::ios::binary) << content;
    map_object& npc = g.world.objects.add_after_current();
    npc.d().npc_show_text_on_collision = 1;
    npc.d().npc_text_path = name;
    g.npc_text.npc_index = 0;
}

std::string numbered_lines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "Line " + std::to_string(i) + " of a long story told by a villager\r\n";
    return text;
}

void BM_LoadNpcText1000Lines(benchmark::State& state) {
    prepare("long_story", numbered_lines(1000));
    for (auto _ : state) {
        load_npc_text();
        benchmark::DoNotOptimize(g.npc_text.npc_line_count);
    }
}
BENCHMARK(BM_LoadNpcText1000Lines)->Unit(benchmark::kMicrosecond);

void BM_LoadNpcTextOneHugeLine(benchmark::State& state) {
    prepare("huge_line", std::string(4 << 20, '\xE4'));  // 4 MB of Latin-1 bytes, no line end
    for (auto _ : state) {
        load_npc_text();
        benchmark::DoNotOptimize(g.npc_text.npc_line_count);
    }
}
BENCHMARK(BM_LoadNpcTextOneHugeLine)->Unit(benchmark::kMicrosecond);

// A 100 MB text, of short lines and of one line: the window's lines are read and the rest of the
// file is not, so the time is that of the short file; the huge line is read past once. The peak
// memory of the process is a counter (the kernel's VmHWM, in MB): it stays that of a short text.
double peak_mb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void BM_LoadNpcText100MB(benchmark::State& state) {
    const bool one_line = state.range(0) == 1;
    std::string text;
    if (one_line) {
        text.assign(100u << 20, 'x');
    } else {
        const std::string line = "A villager's line that goes on about the weather and the spiders.\r\n";
        text.reserve((100u << 20) + line.size());
        while (text.size() < (100u << 20)) text += line;
    }
    prepare(one_line ? "huge_single_line" : "huge_story", text);
    std::string().swap(text);  // gives its memory back, as an assignment would not
    std::ofstream("/proc/self/clear_refs") << "5";
    for (auto _ : state) {
        load_npc_text();
        benchmark::DoNotOptimize(g.npc_text.npc_line_count);
    }
    state.counters["peak_MB"] = peak_mb();
}
BENCHMARK(BM_LoadNpcText100MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DrawNpcTextWindow(benchmark::State& state) {
    plat::start_headless(1280, 720);
    plat::begin_pass();
    prepare("long_story", numbered_lines(1000));
    plat::load_default_font(0, 20);
    g.display.text_window_y = 600;
    g.display.text_window_w = 1280;
    g.display.text_window_h = 120;
    g.settings.engine_internal_screen_h_f = 720;
    open_npc_text();
    for (auto _ : state) draw_npc_text_window();
    plat::shutdown();
}
BENCHMARK(BM_DrawNpcTextWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
