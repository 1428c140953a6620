/*
 * Turns game paths into files and text. A path is checked, tried under each search root in turn,
 * read whole and kept in one process-wide cache keyed by the path as the caller wrote it. Roots
 * and cache share a single static state, because new roots can change which file a path means. The
 * roots configure themselves on first use if nobody did it before.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The configured flag tells "not set yet" from "set to an empty list", so empty roots stay empty
// instead of bringing the defaults back.
struct ResourceState {
    std::vector<std::filesystem::path> roots;
    std::map<std::string, std::string, std::less<>> cache;
    bool configured = false;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

// The empty suffix comes first, so within a root an exact file name wins over one with an
// extension added.
const char* const Extensions[] = {"", ".json", ".txt", ".skel.json"};

// Only plain relative paths inside the assets folder.
bool IsSafeGamePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    if (path.find('\0') != std::string_view::npos) return false;
    // Compares whole path parts, so "a..b" passes while "Languages/../x" is refused.
    for (const auto& part : std::filesystem::path(std::string(path)))
        if (part == ".." || part == ".") return false;
    return true;
}

} // namespace

std::filesystem::path Resources::ExecutableDirectory() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

void Resources::ConfigureSearchRoots(const std::string& overrideDir) {
    std::vector<std::filesystem::path> roots;
    if (!overrideDir.empty()) roots.emplace_back(overrideDir);
    roots.push_back(ExecutableDirectory() / "assets");
#ifdef RR_SOURCE_ASSETS_DIR
    roots.emplace_back(RR_SOURCE_ASSETS_DIR);
#endif
    SetSearchRoots(std::move(roots));
}

void Resources::SetSearchRoots(std::vector<std::filesystem::path> roots) {
    ResourceState& state = State();
    state.roots = std::move(roots);
    state.cache.clear();
    state.configured = true;
}

const std::vector<std::filesystem::path>& Resources::SearchRoots() {
    if (!State().configured) ConfigureSearchRoots("");
    return State().roots;
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view path) {
    if (!IsSafeGamePath(path)) {
        Log::Error("[Resources] refusing asset path \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    std::error_code ec;
    for (const auto& root : SearchRoots())
        for (const char* ext : Extensions) {
            // Roots are the outer loop, so "ItemConfig.txt" in the first root beats
            // "ItemConfig.json" in the second.
            auto candidate = root / (std::string(path) + ext);
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    ResourceState& state = State();
    // Only paths Locate accepted get in here, so a hit needs no second check. Failures are not
    // cached: a missing file is looked for again on the next call.
    if (auto it = state.cache.find(path); it != state.cache.end()) return it->second;
    const auto file = Locate(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Error("[Resources] cannot read " + file->string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return state.cache.emplace(std::string(path), text.str()).first->second;
}

std::vector<std::string> Resources::List(std::string_view folder) {
    std::vector<std::string> found;
    if (!IsSafeGamePath(folder)) return found;
    std::error_code ec;
    for (const auto& root : SearchRoots()) {
        const auto dir = root / std::string(folder);
        if (!std::filesystem::is_directory(dir, ec)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
            if (!entry.is_regular_file()) continue;
            auto rel = std::filesystem::relative(entry.path(), root, ec);
            std::string name = rel.generic_string();
            // Longest suffix first: with ".json" ahead, "hero.skel.json" would become "hero.skel"
            // rather than "hero".
            for (const char* ext : {".skel.json", ".json", ".txt"}) {
                const std::string e = ext;
                if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) {
                    name.resize(name.size() - e.size());
                    break;
                }
            }
            found.push_back(name);
        }
        break; // the first folder that has it wins, as with single files
    }
    // Directory iteration has no set order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

void Resources::ClearCache() { State().cache.clear(); }

} // namespace engine
