#pragma once
// The one way a store link (market://details?id=...) or web address leaves the game. Every link
// is recorded (kept in memory, logged, and passed to `onRecorded`: the engine writes it into
// the analytics log). In a window the player is asked first; only after "Open" is the address handed
// to the desktop's URL opener (xdg-open, started directly with the address as its one argument,
// never through a shell). Headless, links are only recorded.
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace engine {

class Scene;
class PlatformDialog;

class StoreOpener {
public:
    explicit StoreOpener(bool windowed);
    ~StoreOpener();
    StoreOpener(const StoreOpener&) = delete;
    StoreOpener& operator=(const StoreOpener&) = delete;

    // market://, https:// or http:// with no spaces or control characters; anything else is
    // refused with a logged error and returns false.
    static bool Acceptable(std::string_view url);

    // Records the link and, in a window, asks the player (on the next Tick) before opening it.
    bool Open(const std::string& url);
    const std::vector<std::string>& Recorded() const { return recorded; }
    std::function<void(const std::string&)> onRecorded;

    // What hands an address to the desktop; replaceable for tests. True when it was started.
    std::function<bool(const std::string&)> launcher;
    static bool LaunchWithDesktop(const std::string& url);

    // Shows a waiting question in `scene` (may be null); collects finished openers.
    void Tick(Scene* scene);
    bool AskingPlayer() const { return dialog != nullptr; }
    // Answers the open question as the player would.
    void Answer(bool open);
    int LaunchedCount() const { return launched; }

private:
    bool windowed;
    std::vector<std::string> recorded;
    std::vector<std::string> waiting;
    PlatformDialog* dialog = nullptr;
    int launched = 0;
};

} // namespace engine
