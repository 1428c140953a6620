#include "engine/platform/Window.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/render/SdlBackend.h"

namespace engine {
namespace {
constexpr Uint32 Subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
// The picture keeps its proportions between these; beyond them SDL letterboxes.
constexpr double NarrowestAspect = 4.0 / 3.0;
constexpr double WidestAspect = 21.0 / 9.0;
// StartVideo started the video subsystem, and no window's destructor has stopped it since.
bool videoStarted = false;
}

struct Window::Impl {
    SdlWindowPtr window;
    SdlRendererPtr renderer;
    std::unique_ptr<SdlBackend> backend; // after the renderer: its textures go first
    int logicalWidth = 1280;
    int logicalHeight = 720;
    std::map<SDL_FingerID, int> fingers; // SDL finger -> the small id Input reports
    bool paused = false;
    bool focused = true;
    int drawn = 0;
    int vsync = -1; // as last set: -1 before the first call
    bool fullscreen = false;
    bool padsStarted = false;
    bool padsTried = false; // StartControllers has run
    std::map<SDL_JoystickID, SDL_GameController*> controllers;

    // This body runs before the members go, and Window's destructor stops the controller subsystem
    // only afterwards, so the handles can still be closed here.
    ~Impl() {
        for (auto& [id, controller] : controllers) SDL_GameControllerClose(controller);
    }

    // Without the subsystem the game plays with mouse and keys.
    void StartControllers() {
        if (padsTried) return;
        padsTried = true;
        padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!padsStarted) {
            Log::Info(std::string("[Window] no game controller support: ") + SDL_GetError());
            return;
        }
        for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
    }

    // The device index is a position in SDL's current list and can shift as devices come and go,
    // so the handle is stored under its instance id instead.
    void OpenController(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        if (!controller) {
            Log::Warning(std::string("[Window] cannot open a game controller: ") + SDL_GetError());
            return;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        // A pad can be reported twice: Open walks the connected devices, and SDL also queues an
        // added event for them. SDL counts the opens of one device, so this close gives back the
        // extra one and the stored handle stays usable.
        if (controllers.count(id)) {
            SDL_GameControllerClose(controller);
            return;
        }
        controllers[id] = controller;
        const char* name = SDL_GameControllerName(controller);
        Log::Info(std::string("[Window] game controller: ") + (name ? name : "?"));
    }

    void CloseController(SDL_JoystickID id) {
        if (auto it = controllers.find(id); it != controllers.end()) {
            SDL_GameControllerClose(it->second);
            controllers.erase(it);
        }
    }

    // Flips the flag first to choose the mode and flips it back if SDL refuses, so the flag keeps
    // matching the window. The size is worked out at once, so later events in the same PollEvents
    // loop already convert with the new height.
    void ToggleFullscreen() {
        fullscreen = !fullscreen;
        if (SDL_SetWindowFullscreen(window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::Warning(std::string("[Window] fullscreen not changed: ") + SDL_GetError());
            fullscreen = !fullscreen;
        }
        UpdateLogicalSize();
    }

    void UpdateLogicalSize(bool report = true) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window.get(), &w, &h);
        // Until the window reports, the scene may still be building on another thread and setting
        // its request; the report computes the size again with it.
        const LogicalSize size = LogicalSizeFor(w, h, report ? Screen::RequestedWidth() : 0);
        logicalWidth = size.width;
        logicalHeight = size.height;
        SDL_RenderSetLogicalSize(renderer.get(), logicalWidth, logicalHeight);
        if (report) Screen::SetSize(logicalWidth, logicalHeight);
    }

    // SDL has already mapped mouse coordinates to the logical size; only y turns round.
    Vector2 FromMouse(int x, int y) const {
        // The half moves to the pixel's centre, which keeps the flip symmetric: at height 720 the
        // top row y = 0 becomes 719.5 and the bottom row 719 becomes 0.5.
        return {static_cast<float>(x) + 0.5f, static_cast<float>(logicalHeight) - (static_cast<float>(y) + 0.5f)};
    }
    // Finger positions come normalised to the logical viewport.
    Vector2 FromFinger(float x, float y) const {
        return {x * static_cast<float>(logicalWidth), (1.0f - y) * static_cast<float>(logicalHeight)};
    }

    // Returns the finger's number, or registers the finger under the lowest free one. With fingers
    // on 0 and 1, lifting the first frees 0 and the next new touch takes it.
    int FingerSlot(SDL_FingerID finger) {
        if (auto it = fingers.find(finger); it != fingers.end()) return it->second;
        int slot = 0;
        while (std::any_of(fingers.begin(), fingers.end(), [slot](const auto& entry) { return entry.second == slot; }))
            ++slot;
        fingers[finger] = slot;
        return slot;
    }
};

Window::Window() : impl(std::make_unique<Impl>()) {}

Window::~Window() {
    const bool pads = impl && impl->padsStarted;
    impl.reset();
    if (pads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(Subsystems);
    videoStarted = false;
}

bool Window::ShowError(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

bool Window::StartVideo() {
    if (videoStarted) return true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Touches and the mouse each arrive once, as themselves.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // OpenGL's fixed pipeline draws everything the game draws (coloured and textured triangles,
    // blended, added or opaque) with the same pixels as SDL's shaders, and SDL compiles all
    // fourteen of its shader programs (the video formats' among them) when the renderer is made:
    // 6 ms of the first frame under Mesa's software OpenGL, for two programs used. Other
    // renderers (OpenGL ES on phones) do not read this.
    SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
    if (SDL_InitSubSystem(Subsystems) != 0) {
        Log::Error(std::string("[Window] cannot start video: ") + SDL_GetError());
        return false;
    }
    // With no display SDL falls back to drivers that show nothing: the game would play on unseen
    // (and heard). Only when somebody asked for one (SDL_VIDEODRIVER) is that what they want.
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current ? current : "";
    if (!SDL_GetHint(SDL_HINT_VIDEODRIVER) && (driver == "offscreen" || driver == "dummy")) {
        Log::Error("[Window] no display to show a window on (SDL found only its " + driver + " video driver)");
        SDL_QuitSubSystem(Subsystems);
        return false;
    }
    videoStarted = true;
    return true;
}

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, bool reportToScreen) {
    if (!StartVideo()) return nullptr;
    std::unique_ptr<Window> result(new Window());
    Impl& w = *result->impl;
    w.window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width > 0 ? width : 1280,
                                    height > 0 ? height : 720, SDL_WINDOW_RESIZABLE));
    if (!w.window) {
        Log::Error(std::string("[Window] cannot open a window: ") + SDL_GetError());
        return nullptr; // the destructor balances SDL_InitSubSystem
    }
    w.renderer.reset(SDL_CreateRenderer(w.window.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!w.renderer) {
        Log::Warning(std::string("[Window] no accelerated renderer (") + SDL_GetError() + "), drawing in software");
        w.renderer.reset(SDL_CreateRenderer(w.window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!w.renderer) {
        Log::Error(std::string("[Window] cannot make a renderer: ") + SDL_GetError());
        return nullptr;
    }
    w.backend = std::make_unique<SdlBackend>(w.renderer.get());
    w.UpdateLogicalSize(false);
    if (reportToScreen) result->ReportToScreen();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w.renderer.get(), &info);
    Log::Info(std::string("[Window] ") + std::to_string(w.logicalWidth) + "x" + std::to_string(w.logicalHeight) +
              " logical pixels, renderer " + (info.name ? info.name : "?"));
    return result;
}

Window::LogicalSize Window::LogicalSizeFor(int windowWidth, int windowHeight, int requestedWidth) {
    LogicalSize size;
    size.width = requestedWidth > 0 ? requestedWidth : 1280;
    // The height follows the window's shape, within the aspects the screens are laid out for.
    const double aspect = (windowWidth > 0 && windowHeight > 0)
                              ? std::clamp(static_cast<double>(windowWidth) / windowHeight, NarrowestAspect, WidestAspect)
                              : 16.0 / 9.0;
    size.height = std::max(1, static_cast<int>(std::lround(size.width / aspect)));
    return size;
}

void Window::ReportToScreen() {
    impl->UpdateLogicalSize(true);
    SetVSync(Screen::VSyncCount() > 0);
}

// Events change Impl as they are handled, in queue order, so a resize affects the conversion of
// pointer events after it and not of those before. Pause and focus are compared with their values
// at the start of the call: minimising and restoring within one call reports no change.
Window::Events Window::PollEvents() {
    Events events;
    events.paused = impl->paused;
    events.focused = impl->focused;
    const bool wasPaused = impl->paused;
    const bool wasFocused = impl->focused;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: events.quitRequested = true; break;
        case SDL_APP_WILLENTERBACKGROUND: impl->paused = true; break;
        case SDL_APP_DIDENTERFOREGROUND: impl->paused = false; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: impl->UpdateLogicalSize(); break;
            case SDL_WINDOWEVENT_MINIMIZED: impl->paused = true; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: impl->paused = false; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: impl->focused = true; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: impl->focused = false; break;
            default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // SDL numbers the buttons left 1, middle 2, right 3, so the order is mapped by hand.
            // Finger slots go to Input through the same parameter, so a second finger arrives as
            // number 1, like the right button.
            const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                               : e.button.button == SDL_BUTTON_RIGHT ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
            if (button < 0) break;
            const Vector2 p = impl->FromMouse(e.button.x, e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                Input::QueuePress(p, button);
            else
                Input::QueueRelease(p, button);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) Input::QueueMove(impl->FromMouse(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
            Input::QueuePress(impl->FromFinger(e.tfinger.x, e.tfinger.y), impl->FingerSlot(e.tfinger.fingerId));
            break;
        case SDL_FINGERUP:
            // The slot is looked up before the erase; the other way round, FingerSlot would
            // register the finger anew and perhaps report another number.
            Input::QueueRelease(impl->FromFinger(e.tfinger.x, e.tfinger.y), impl->FingerSlot(e.tfinger.fingerId));
            impl->fingers.erase(e.tfinger.fingerId);
            break;
        case SDL_FINGERMOTION:
            // Input follows one pointer: the first finger.
            if (impl->FingerSlot(e.tfinger.fingerId) == 0) Input::QueueMove(impl->FromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_TEXTINPUT: Input::QueueText(e.text.text); break;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            // Held keys repeat only where repeating means something (deleting, moving a caret).
            // The arrows strike in the fight, so they repeat only while an input field takes typing.
            const bool repeatable =
                key == SDLK_BACKSPACE || ((key == SDLK_LEFT || key == SDLK_RIGHT) && SDL_IsTextInputActive());
            // Holding Escape queues one Back and holding F11 switches once, while a held Backspace
            // queues a key for each repeat.
            if (e.key.repeat && !repeatable) break;
            switch (key) {
            case SDLK_ESCAPE:
            case SDLK_AC_BACK: Input::QueueKey(Input::Key::Back); break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER: Input::QueueKey(Input::Key::Enter); break;
            case SDLK_BACKSPACE: Input::QueueKey(Input::Key::Backspace); break;
            case SDLK_LEFT: Input::QueueKey(Input::Key::Left); break;
            case SDLK_RIGHT: Input::QueueKey(Input::Key::Right); break;
            case SDLK_SPACE: Input::QueueKey(Input::Key::Space); break;
            // Letters are keys only while nobody is typing them.
            case SDLK_a:
                // With text input active the same press also comes as SDL_TEXTINPUT, so queueing
                // the key too would make typing trigger game actions.
                if (!SDL_IsTextInputActive()) Input::QueueKey(Input::Key::A);
                break;
            case SDLK_d:
                if (!SDL_IsTextInputActive()) Input::QueueKey(Input::Key::D);
                break;
            case SDLK_p:
                if (!SDL_IsTextInputActive()) Input::QueueKey(Input::Key::P);
                break;
            // The window's own business: the game never sees it.
            case SDLK_F11: impl->ToggleFullscreen(); break;
            default: break;
            }
            break;
        }
        // The field means two things: a device index when a device is added, an instance id when
        // one is removed.
        case SDL_CONTROLLERDEVICEADDED: impl->OpenController(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: impl->CloseController(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
            switch (e.cbutton.button) {
            case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: Input::QueuePad(Input::PadButton::LeftShoulder); break;
            case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: Input::QueuePad(Input::PadButton::RightShoulder); break;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT: Input::QueuePad(Input::PadButton::DpadLeft); break;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: Input::QueuePad(Input::PadButton::DpadRight); break;
            case SDL_CONTROLLER_BUTTON_START: Input::QueuePad(Input::PadButton::Start); break;
            case SDL_CONTROLLER_BUTTON_A: Input::QueuePad(Input::PadButton::South); break;
            default: break;
            }
            break;
        default: break;
        }
    }
    events.paused = impl->paused;
    events.focused = impl->focused;
    events.pauseChanged = impl->paused != wasPaused;
    events.focusChanged = impl->focused != wasFocused;
    return events;
}

// Draws at the logical size that pointer positions also use, and keeps the batch count until the
// next call.
void Window::Present(const DrawList& list, Color clearColor) {
    impl->drawn = impl->backend->Draw(list, impl->logicalWidth, impl->logicalHeight, clearColor);
    SDL_RenderPresent(impl->renderer.get());
}

void Window::StartControllers() { impl->StartControllers(); }

int Window::DrawnBatchCount() const { return impl->drawn; }

void Window::SetVSync(bool enabled) {
    // Callers may ask every frame; some drivers rebuild their swap chain on each change.
    const int wanted = enabled ? 1 : 0;
    if (impl->vsync == wanted) return;
    // Stored before the call and kept if it fails, so a driver that refuses is asked once per
    // change and not every frame.
    impl->vsync = wanted;
    if (SDL_RenderSetVSync(impl->renderer.get(), wanted) != 0)
        Log::Debug(std::string("[Window] vertical sync not changed: ") + SDL_GetError());
}

// Also changes what PollEvents queues: while active, the letter keys are held back and held arrows
// repeat.
void Window::SetTextInputActive(bool active) {
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

int Window::LogicalWidth() const { return impl->logicalWidth; }
int Window::LogicalHeight() const { return impl->logicalHeight; }

} // namespace engine
