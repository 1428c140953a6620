// Renders the game scene at eight times of day in each weather to one contact sheet: a row per
// weather (clear, embers, rain with a lightning strike, snow), a column per time of day, each
// cell labelled with its time t and weather.
//
//   day_sheet [--out FILE] [--cell WxH] [--seed S]
//
// Works headless (offscreen software rendering).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/LightningBolt.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"
#include "game/core/SceneManager.h"
#include "game/scenery/AmbientLight.h"
#include "game/scenery/WeatherManager.h"
#include "testing/Harness.h"
#include "testing/PixelFont.h"

namespace {

// Each entry becomes one column, left to right, and is assigned to the light's t. The column count
// comes from the array's size, so a new entry widens the sheet by one cell.
constexpr float Times[] = {0.0f, 0.12f, 0.19f, 0.25f, 0.5f, 0.76f, 0.82f, 0.9f};
// Row order from the top. The weather is walked on from whatever the previous row left active, not
// reset in between.
constexpr int Weathers[] = {Korvan::WeatherManager::Clear, Korvan::WeatherManager::Embers, Korvan::WeatherManager::Rain,
                            Korvan::WeatherManager::Snow};
const char* WeatherName(int w) {
    switch (w) {
    case Korvan::WeatherManager::Embers: return "embers";
    case Korvan::WeatherManager::Rain: return "rain";
    case Korvan::WeatherManager::Snow: return "snow";
    default: return "clear";
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string out = "build/day_sheet.png";
    int cellW = 480, cellH = 270;
    unsigned seed = 7;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps i past the value so the loop does not read it as an option. With nothing left it
        // returns an empty string: a trailing --seed gives 0, and a trailing --cell fails its
        // parse.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (arg == "--out") {
            out = next();
        } else if (arg == "--cell") {
            const std::string v = next();
            // Both numbers must parse, as in 480x270. Otherwise the width becomes 0, which the
            // range check after the loop rejects.
            if (std::sscanf(v.c_str(), "%dx%d", &cellW, &cellH) != 2) cellW = 0;
        } else if (arg == "--seed") {
            seed = static_cast<unsigned>(std::strtoul(next().c_str(), nullptr, 10));
        } else {
            std::fprintf(stderr, "usage: %s [--out FILE] [--cell WxH] [--seed S]\n", argv[0]);
            return 2;
        }
    }
    // At the upper limit the sheet is 8 x 1920 = 15360 by 4 x 1080 = 4320 pixels, so its sizes
    // still fit an int.
    if (cellW < 64 || cellH < 36 || cellW > 1920 || cellH > 1080) {
        std::fprintf(stderr, "day_sheet: a cell is 64x36 to 1920x1080 pixels\n");
        return 2;
    }

    rrtest::Harness h(seed);
    h.SetReturningPlayer(R"("ambientTime":0.0)");
    h.Boot();
    h.Advance(3.0f); // the train has arrived and the start menu is up
    if (!h.StartQuietRun()) {
        std::fprintf(stderr, "day_sheet: the run did not start\n");
        return 1;
    }
    auto* light = Korvan::AmbientLight::instance;
    auto* weather = Korvan::WeatherManager::instance;
    if (!light || !weather) {
        std::fprintf(stderr, "day_sheet: the scene has no light or weather\n");
        return 1;
    }
    light->speed = 0.0f; // each cell holds its time

    engine::RenderSystem& render = h.GetEngine().Render();
    std::string label;
    // The label is captured by reference, so a single pass serves each cell: the loop rewrites the
    // text just before rendering.
    const int pass = render.AddScreenPass([&label](engine::DrawList& list) {
        const engine::Vector2 size = list.view.screenSize;
        // A ninetieth of the cell height, so the label keeps its proportion: at 270 pixels one
        // font pixel is 3 wide and the dark box 27 high.
        const float pixel = size.y / 90.0f;
        list.AddScreenRect({0, size.y - pixel * 9.0f}, {rrtest::PixelTextWidth(label, pixel) + pixel * 4.0f, size.y},
                           engine::Color(0, 0, 0, 0.55f));
        rrtest::DrawPixelText(list, {pixel * 2.0f, size.y - pixel * 2.0f}, label, pixel, engine::Color::White());
    });

    const int columns = static_cast<int>(std::size(Times));
    const int rows = static_cast<int>(std::size(Weathers));
    const int sheetW = cellW * columns, sheetH = cellH * rows;
    std::vector<std::uint32_t> sheet(static_cast<std::size_t>(sheetW) * static_cast<std::size_t>(sheetH), 0xFF);
    for (int row = 0; row < rows; ++row) {
        // The guard below caps the walk at eight schedule steps, so the loop ends even if the
        // wanted weather does not come up.
        const int wanted = Weathers[row];
        // Through the schedule's own steps: clear and a spell alternate.
        for (int guard = 0; guard < 8 && weather->activeWeather != wanted; ++guard) weather->ChangeWeather();
        for (int col = 0; col < columns; ++col) {
            light->t = Times[col];
            h.Advance(wanted == Korvan::WeatherManager::Clear ? 1.0f : 2.5f); // fog and particles settle
            // The bolt is triggered after the long advance and just three steps before the render,
            // with its ends placed first, so that the picture catches the strike.
            if (wanted == Korvan::WeatherManager::Rain && weather->lightning) {
                weather->lightningSource->SetLocalPosition(weather->sourcePos);
                weather->lightningDest->SetLocalPosition(weather->destPos);
                weather->lightning->Trigger();
                h.Step(3);
            }
            char text[64];
            std::snprintf(text, sizeof text, "T %.2f %s", static_cast<double>(Times[col]), WeatherName(wanted));
            label = text;
            const std::vector<std::uint32_t> cell = render.RenderToPixels(cellW, cellH);
            if (cell.empty()) return 1;
            // Copies the cell line by line into its place. With 480x270 cells the sheet is 3840
            // wide, so row 1, column 2, y 5 starts at (270 + 5) x 3840 + 960 = 1056960.
            for (int y = 0; y < cellH; ++y)
                std::copy_n(cell.begin() + static_cast<std::ptrdiff_t>(y) * cellW, cellW,
                            sheet.begin() + (static_cast<std::ptrdiff_t>(row) * cellH + y) * sheetW + col * cellW);
        }
    }
    // The label is declared after the harness and is destroyed before it, so the pass that refers
    // to it is taken out first.
    render.RemoveScreenPass(pass);
    if (!engine::Png::Save(out, sheetW, sheetH, sheet)) return 1;
    std::printf("wrote %s (%dx%d)\n", out.c_str(), sheetW, sheetH);
    return 0;
}
