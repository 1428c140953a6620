#pragma once
// Game assets by the paths the game uses ("ItemConfig", "Languages/english"), looked up under
// a list of search folders: the assetsDir setting, "assets" next to the executable, and the
// source tree's assets folder. A path may leave out its extension (.json, .txt, .skel.json are
// tried). Paths are relative to the assets folder and may not climb out of it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    // Search folders in order: override (when not empty), <executable dir>/assets, the source tree.
    static void ConfigureSearchRoots(const std::string& overrideDir);
    static void SetSearchRoots(std::vector<std::filesystem::path> roots);
    static const std::vector<std::filesystem::path>& SearchRoots();

    // The file behind a game path, or nothing (a rejected path is logged).
    static std::optional<std::filesystem::path> Locate(std::string_view path);
    // The whole text of the asset; read once and cached.
    static std::optional<std::string> LoadText(std::string_view path);
    // Game paths of every file under a folder ("Languages" -> "Languages/english", ...).
    static std::vector<std::string> List(std::string_view folder);
    static void ClearCache();

    static std::filesystem::path ExecutableDirectory();
};

} // namespace engine
