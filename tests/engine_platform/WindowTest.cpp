// The window on SDL's dummy video driver: no display is needed.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/DrawList.h"

namespace engine {
namespace {

// Opens a 640x400 window for each test and feeds it hand-made SDL events. A test pushes events,
// has PollEvents translate them, then calls Input::BeginFrame before reading the input. Screen and
// Input hold static state, so both are reset before and after.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must precede Window::Open, because SDL reads the variable when its video part starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Screen::Reset();
        Input::Reset();
        window = Window::Open("test", 640, 400);
        if (!window) GTEST_SKIP() << "SDL's dummy video driver is not available";
        // The SDL id of our window, for the events we push.
        for (Uint32 id = 1; id < 1000 && !windowId; ++id)
            if (SDL_GetWindowFromID(id)) windowId = id;
        // Opening a window can queue events of its own. Pumping brings them in so that the flush
        // drops them and a test sees just what it pushes.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        window.reset();
        Screen::Reset();
        Input::Reset();
    }
    void PushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = windowId;
        // Marks a real mouse; SDL gives mouse events made from touches a special id here.
        e.button.which = 0;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    // Finger positions are fractions of the window from 0 to 1, with y running down, unlike the
    // mouse's pixels.
    void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.windowID = windowId;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    void PushWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    void PushKey(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = windowId;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Window> window;
    Uint32 windowId = 0;
};

TEST_F(WindowTest, TheLogicalSizeIs1280WideWithTheWindowsAspect) {
    EXPECT_EQ(window->LogicalWidth(), 1280);
    // The scale is 1280 / 640 = 2, so the height is 400 * 2 = 800.
    EXPECT_EQ(window->LogicalHeight(), 800);
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 800);
    DrawList list;
    list.AddScreenRect({0, 0}, {100, 100}, Color::Red());
    window->Present(list, Color::Black());
    EXPECT_EQ(window->DrawnBatchCount(), 1);
}

TEST_F(WindowTest, PointerEventsArriveInLogicalPixelsWithYUp) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 50);  // window pixels: half the logical size
    PushMouse(SDL_MOUSEBUTTONDOWN, 320, 200, SDL_BUTTON_RIGHT);
    PushFinger(SDL_FINGERDOWN, 77, 0.25f, 0.75f);
    PushFinger(SDL_FINGERDOWN, 78, 0.5f, 0.5f);
    window->PollEvents();
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 4);
    const auto& touches = Input::Touches();
    EXPECT_EQ(touches[0].fingerId, 0);
    // Pixel 100 doubles to 200, and y flips to 800 - 2 * 50 = 700. The tolerance of 1 accepts
    // either the corner or the centre of the window pixel.
    EXPECT_NEAR(touches[0].position.x, 200.5f, 1.0f);
    EXPECT_NEAR(touches[0].position.y, 800.0f - 100.5f, 1.0f);
    EXPECT_EQ(touches[1].fingerId, 1);
    EXPECT_NEAR(touches[1].position.x, 640.5f, 1.0f);
    EXPECT_NEAR(touches[1].position.y, 399.5f, 1.0f);
    // Fingers get the lowest free ids; the mouse does not take theirs.
    EXPECT_EQ(touches[2].fingerId, 0);
    // 0.25 * 1280 = 320. A finger 0.75 of the way down is 600 below the top, so 200 above the
    // bottom.
    EXPECT_NEAR(touches[2].position.x, 320.0f, 1.0f);
    EXPECT_NEAR(touches[2].position.y, 200.0f, 1.0f);
    EXPECT_EQ(touches[3].fingerId, 1);
    EXPECT_TRUE(Input::PointerHeld());

    PushFinger(SDL_FINGERUP, 77, 0.25f, 0.75f);
    PushFinger(SDL_FINGERDOWN, 79, 0.1f, 0.1f);
    window->PollEvents();
    Input::BeginFrame();
    // Both mouse buttons and finger 78 were never released, yet one touch is reported: pointers
    // merely held do not count.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::Touches()[0].fingerId, 0); // reused once finger 77 let go
}

TEST_F(WindowTest, KeysTextAndApplicationEvents) {
    PushKey(SDLK_ESCAPE);
    PushKey(SDLK_AC_BACK);
    PushKey(SDLK_RETURN);
    PushKey(SDLK_BACKSPACE, true);
    PushKey(SDLK_SPACE, true); // a held space does not repeat
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = windowId;
    // Five bytes, some outside ASCII, which must come through unchanged.
    std::strcpy(text.text.text, "\xc3\xa9t\xc3\xa9");
    SDL_PushEvent(&text);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Window::Events events = window->PollEvents();
    Input::BeginFrame();
    using Key = Input::Key;
    // Escape and the back key both arrive as Back. A repeated backspace is kept, so holding it
    // goes on deleting.
    EXPECT_EQ(Input::KeysPressed(), (std::vector<Key>{Key::Back, Key::Back, Key::Enter, Key::Backspace}));
    EXPECT_EQ(Input::TextTyped(), "\xc3\xa9t\xc3\xa9");
    EXPECT_TRUE(events.pauseChanged);
    EXPECT_TRUE(events.paused);
    EXPECT_TRUE(events.focusChanged);
    EXPECT_FALSE(events.focused);
    EXPECT_FALSE(events.quitRequested);

    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    events = window->PollEvents();
    EXPECT_TRUE(events.pauseChanged);
    EXPECT_FALSE(events.paused);
    // Focus is still lost, but it did not change since the last poll: the flags cover one poll and
    // do not carry over.
    EXPECT_FALSE(events.focusChanged);
    EXPECT_TRUE(events.quitRequested);
}

TEST_F(WindowTest, DesktopKeysStrikeAndPauseButOnlyWhileNobodyTypes) {
    window->SetTextInputActive(false);
    PushKey(SDLK_a);
    PushKey(SDLK_d);
    PushKey(SDLK_p);
    PushKey(SDLK_LEFT);
    PushKey(SDLK_LEFT, true); // a held arrow would strike again and again
    PushKey(SDLK_RIGHT);
    window->PollEvents();
    Input::BeginFrame();
    using Key = Input::Key;
    EXPECT_EQ(Input::KeysPressed(), (std::vector<Key>{Key::A, Key::D, Key::P, Key::Left, Key::Right}));

    // Typing into a field: letters are text, and the arrows move the caret as they repeat.
    window->SetTextInputActive(true);
    PushKey(SDLK_a);
    PushKey(SDLK_LEFT, true);
    window->PollEvents();
    Input::BeginFrame();
    // The letter is absent because it would come as a separate text event, which is not pushed
    // here.
    EXPECT_EQ(Input::KeysPressed(), (std::vector<Key>{Key::Left}));
}

TEST_F(WindowTest, AResizedWindowKeepsThePicturesProportionsWithinItsLimits) {
    struct Case {
        int w, h, logicalHeight;
    };
    // 16:10 and 16:9 fill the window; beyond 21:9 or 4:3 the picture stops at that shape.
    for (const Case c : {Case{1600, 900, 720}, Case{800, 500, 800}, Case{2400, 600, 549}, Case{600, 900, 960}}) {
        SDL_SetWindowSize(SDL_GetWindowFromID(windowId), c.w, c.h);
        // Pushed by hand so that the window takes up the new size in this poll, whether or not the
        // driver announced it.
        PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
        window->PollEvents();
        int w = 0, h = 0;
        SDL_GetWindowSize(SDL_GetWindowFromID(windowId), &w, &h);
        // Reads the size back, since the expected heights mean nothing if the request was not
        // honoured.
        if (w != c.w || h != c.h) GTEST_SKIP() << "the dummy driver did not resize";
        EXPECT_EQ(window->LogicalWidth(), 1280);
        // The height is 1280 * h / w: 720 for 1600x900, 800 for 800x500. For 2400x600 that would
        // be 320, but 21:9 stops it at 1280 * 9 / 21 = 548.6, rounded to 549. For 600x900 it would
        // be 1920, but 4:3 stops it at 960.
        EXPECT_EQ(window->LogicalHeight(), c.logicalHeight) << c.w << "x" << c.h;
        EXPECT_EQ(Screen::Height(), c.logicalHeight);
    }
}

// Without a display SDL falls back to its offscreen driver, where the game would play on unseen
// and heard; the window must not open there unless that driver was asked for.
TEST(WindowDisplayTest, NoDisplayMeansNoWindowRatherThanAnUnseenOne) {
    // The driver override, which the fixture above sets to dummy, and the variables through which
    // SDL finds an X11 or Wayland display.
    const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // An empty optional records that the variable was not set, which differs from being set to
        // an empty string.
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        unsetenv(name);
    }
    auto window = Window::Open("test", 320, 200);
    // No window at all is a pass too; the checks apply where one did open.
    if (window) {
        // A machine with a display of its own may still show one.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        EXPECT_NE(driver, "offscreen");
        EXPECT_NE(driver, "dummy");
    }
    window.reset();
    // The environment belongs to the whole process, so it is put back for later tests. A variable
    // that was not set stays unset.
    for (const auto& [name, value] : saved)
        if (value) setenv(name.c_str(), value->c_str(), 1);
    Screen::Reset();
}

} // namespace
} // namespace engine
