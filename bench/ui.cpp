// Cost of the user interface per frame for a menu of 100 widgets: laying it out (what frame
// step 2 does before routing touches), building its draw list (the screen pass), a frame of
// the engine with the menu up, and the same with every value text changing each frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

constexpr int Rows = 25; // four widgets a row: background, label, value, button

// A statistics-style menu: a rounded panel of rows, each with a faint background image, a
// label, a value and a small button (an image with its own label).
struct Menu {
    MemoryStore store;
    Settings settings;
    std::unique_ptr<Engine> engine;
    std::vector<Text*> values;

    Menu() {
        Log::SetConsoleEnabled(false);
        Screen::SetSize(1280, 720);
        engine = std::make_unique<Engine>(Engine::Options{.headless = true}, store, settings);
        engine->LoadScene([this](Scene& scene) {
            Canvas* canvas = UiFactory::CreateCanvas(scene, "Menu");
            Image* panel = UiFactory::CreatePanel(canvas->Object(), "Panel", {900, 680}, Color::FromBytes(40, 46, 80));
            const char* labels[] = {"Highest score", "Belt", "Enemies killed", "Deaths", "Coins collected",
                                    "Самая длинная серия", "开启的礼物", "重複アイテム", "사용한 동전"};
            for (int i = 0; i < Rows; ++i) {
                const float y = 315.0f - 26.0f * static_cast<float>(i);
                Image* row = UiFactory::CreateImage(panel->Object(), "Row", {860, 24},
                                                    Color{1, 1, 1, i % 2 ? 15 / 255.0f : 0.0f}, {0, y});
                UiFactory::CreateText(row->Object(), "Label", labels[i % 9], 18, {400, 24}, {-220, 0},
                                      Text::Alignment::MiddleLeft);
                values.push_back(UiFactory::CreateText(row->Object(), "Value", std::to_string(i * 1234), 18,
                                                       {200, 24}, {160, 0}, Text::Alignment::MiddleRight));
                Button* skip = UiFactory::CreateButton(row->Object(), "Skip", "SKIP", {110, 22}, {360, 0});
                skip->onClick.AddListener([] {});
            }
        });
        engine->Step(1.0f / 60.0f);
        DrawList warm;
        engine->Ui().Draw(warm); // glyphs rasterised once, as after the first frame
    }
};

void Report(benchmark::State& state, const Menu& menu) {
    const UiSystem::Stats& stats = menu.engine->Ui().LastStats();
    state.counters["widgets"] = Rows * 4;
    state.counters["objects"] = stats.nodes;
    state.counters["graphics"] = stats.graphics;
    state.counters["batches"] = stats.batches;
    state.counters["vertices"] = stats.vertices;
}

void BM_LayoutMenu100(benchmark::State& state) {
    Menu menu;
    for (auto _ : state) menu.engine->Ui().Layout();
    Report(state, menu);
}
BENCHMARK(BM_LayoutMenu100)->Unit(benchmark::kMicrosecond);

void BM_DrawMenu100(benchmark::State& state) {
    Menu menu;
    DrawList list;
    for (auto _ : state) {
        list.Clear();
        menu.engine->Ui().Draw(list);
        benchmark::DoNotOptimize(list.Screen().data());
    }
    Report(state, menu);
}
BENCHMARK(BM_DrawMenu100)->Unit(benchmark::kMicrosecond);

// A whole headless frame (routing included) plus the draw list, as a windowed frame builds it.
void BM_FrameWithMenu100(benchmark::State& state) {
    Menu menu;
    DrawList list;
    for (auto _ : state) {
        menu.engine->Step(1.0f / 60.0f);
        menu.engine->Render().BuildFrame(list, 1280, 720);
    }
    Report(state, menu);
}
BENCHMARK(BM_FrameWithMenu100)->Unit(benchmark::kMicrosecond);

// Worst case: every value text changes every frame, so 25 texts are laid out again.
void BM_DrawMenu100AllTextsChanging(benchmark::State& state) {
    Menu menu;
    DrawList list;
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (std::size_t i = 0; i < menu.values.size(); ++i) menu.values[i]->text = std::to_string(n * 7 + i);
        list.Clear();
        menu.engine->Ui().Draw(list);
    }
    Report(state, menu);
}
BENCHMARK(BM_DrawMenu100AllTextsChanging)->Unit(benchmark::kMicrosecond);

// The software renderer drawing the menu's list offscreen (what a screenshot costs).
void BM_RenderMenu100Offscreen(benchmark::State& state) {
    Menu menu;
    for (auto _ : state) benchmark::DoNotOptimize(menu.engine->Render().RenderToPixels(1280, 720).data());
    Report(state, menu);
}
BENCHMARK(BM_RenderMenu100Offscreen)->Unit(benchmark::kMillisecond);

// First sight of 100 Chinese characters at one size: rasterised into a fresh atlas.
void BM_RasteriseCjkGlyphs100(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    std::u32string chars;
    for (char32_t c = 0x4E00; chars.size() < 100; c += 37) chars.push_back(c);
    std::string text;
    for (char32_t c : chars) {
        if (c < 0x800) continue;
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    TextLayout::Settings settings;
    settings.fontSize = 24;
    settings.rectSize = {600, 600};
    for (auto _ : state) {
        state.PauseTiming();
        auto library = std::make_unique<FontLibrary>(FontLibrary::Options{});
        auto font = library->Regular();
        state.ResumeTiming();
        benchmark::DoNotOptimize(TextLayout::Layout(*font, text, settings).glyphs.size());
        state.PauseTiming();
        font.reset();
        library.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RasteriseCjkGlyphs100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
