#pragma once
// What the screen tours share: their command line (an output folder and languages, German,
// Russian and Japanese by default) and writing one screenshot of the harness's scene.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "game/core/AutoPlay.h"
#include "testing/Harness.h"

namespace tour {

struct Options {
    std::filesystem::path out;
    std::vector<std::string> languages;
};

// `TOOL [OUT_DIR] [LANGUAGE...]`; makes the folder, quiets the log, and keeps the bot off.
inline Options Start(int argc, char** argv) {
    Options options{argc > 1 ? argv[1] : "build", {}};
    for (int i = 2; i < argc; ++i) options.languages.emplace_back(argv[i]);
    if (options.languages.empty()) options.languages = {"german", "russian", "japanese"};
    std::filesystem::create_directories(options.out);
    engine::Log::SetFilter(engine::Log::Level::Error);
    Korvan::SetAutoPlay(false);
    return options;
}

inline bool Shot(rrtest::Harness& h, const std::filesystem::path& file) {
    const bool ok = h.GetEngine().Render().RenderToPng(file, rrtest::Harness::ScreenWidth, rrtest::Harness::ScreenHeight);
    std::cout << (ok ? "wrote " : "FAILED ") << file.string() << "\n";
    return ok;
}

} // namespace tour
