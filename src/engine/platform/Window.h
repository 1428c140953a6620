#pragma once
// The desktop window: an SDL window with a 2D renderer, and the event pump that feeds Input and
// reports application events. The game's logical resolution is 1280 pixels wide (the width the
// scene asks for through Screen::SetResolution); the height follows the window's aspect.
// Screen::Width/Height and every input position are in these logical pixels, y up.
#include <memory>
#include <string>

#include "engine/math/Color.h"

namespace engine {

class DrawList;

class Window {
public:
    struct Events {
        bool quitRequested = false;
        bool pauseChanged = false; // minimised or restored
        bool paused = false;
        bool focusChanged = false;
        bool focused = true;
    };

    // nullptr, with a logged error, when no display can be opened. With `reportToScreen`
    // false the window leaves Screen (its size, the vertical sync it asks for) alone until
    // ReportToScreen(): the scene may be building on another thread meanwhile, reading them.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height, bool reportToScreen = true);
    // Starts the platform's video and events, once (Open does it when this was not called).
    // Call it before the program starts a second thread: SDL's X11 set-up reads the keyboard's
    // compose table (half a megabyte) a character at a time through stdio, and stdio and malloc
    // take a lock on every call once a process has two threads (6 ms more here). False, logged,
    // when there is no display to show a window on (SDL's offscreen and dummy drivers count only
    // when asked for with SDL_VIDEODRIVER); Open then fails too.
    static bool StartVideo();
    void ReportToScreen();
    // The logical size a window of this many pixels has for a requested logical width (0: the
    // default), as it reports it.
    struct LogicalSize {
        int width = 0, height = 0;
    };
    static LogicalSize LogicalSizeFor(int windowWidth, int windowHeight, int requestedWidth);
    // Game controllers are optional, and their subsystem takes a few milliseconds to scan the
    // devices: the application starts them once the first frame is up. Once only.
    void StartControllers();
    // A message box of the desktop for an error that stops the program before its window
    // opens; false when no display could show it.
    static bool ShowError(const std::string& title, const std::string& message);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains the platform's events: pointer and keys go to Input (mapped to logical pixels),
    // resizes update Screen, the rest is returned.
    Events PollEvents();
    // Draws the list and shows it.
    void Present(const DrawList& list, Color clearColor);
    // Batches drawn by the last Present.
    int DrawnBatchCount() const;
    // Cheap to call every frame: only a change reaches the driver.
    void SetVSync(bool enabled);
    // Text input for input fields (the on-screen keyboard on a phone). On by default where
    // there is a physical keyboard, as SDL starts it.
    void SetTextInputActive(bool active);

    int LogicalWidth() const;
    int LogicalHeight() const;

private:
    Window();
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace engine
