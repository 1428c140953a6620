/*
 * Checks text entry and option lists by sending taps, text and keys through the UI and reading the
 * controls back. Both fixtures place one control on the canvas, record its callbacks in vectors
 * and step a frame before the test begins. Tests compare the control's state with the recorded
 * callbacks, because a value can change with or without a notification. Queued text and keys are
 * handled when a frame is stepped, so several of them can fall into the same frame.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

class InputFieldTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Load([&](SceneObject& root) {
            // With no position given the field sits at the centre of the canvas, which is why taps
            // at (640, 360) hit it.
            field = UiFactory::CreateInputField(root, "Name", "Enter your name", {300, 50});
            field->onValueChanged.AddListener([this](const std::string& v) { changes.push_back(v); });
            field->onEndEdit.AddListener([this](const std::string& v) { ended.push_back(v); });
            field->onSubmit.AddListener([this](const std::string& v) { submitted.push_back(v); });
        });
        Step();
    }
    void Type(const std::string& text) {
        Input::QueueText(text);
        Step();
    }
    InputField* field = nullptr;
    std::vector<std::string> changes, ended, submitted;
};

TEST_F(InputFieldTest, ATapFocusesItAndAsksForTheKeyboard) {
    EXPECT_FALSE(Ui().TextInputWanted());
    // Text that arrives while nothing has the focus is dropped, not kept for later: the field ends
    // up with "Kenji" alone.
    Type("ignored");
    EXPECT_EQ(field->GetText(), "") << "not focused yet";
    Tap({640, 360});
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(Ui().TextInputWanted());
    Type("Ken");
    Type("ji");
    EXPECT_EQ(field->GetText(), "Kenji");
    EXPECT_EQ(field->textComponent->text, "Kenji");
    EXPECT_FALSE(field->placeholder->Enabled()) << "the hint hides once there is text";
    // Listeners get the whole text after each change, not the piece that was added.
    EXPECT_EQ(changes, (std::vector<std::string>{"Ken", "Kenji"}));
}

TEST_F(InputFieldTest, BackspaceRemovesWholeCharactersAndTheLimitHolds) {
    // The limit counts characters, not bytes: the text below has 4 characters but takes 8 bytes in
    // UTF-8.
    field->characterLimit = 4;
    Tap({640, 360});
    Type("名前ab");
    Type("cd");
    EXPECT_EQ(field->GetText(), "名前ab");
    Input::QueueKey(Input::Key::Backspace);
    Step();
    // Two presses in one frame both count: the first frame left three characters, and these remove
    // two more.
    Input::QueueKey(Input::Key::Backspace);
    Input::QueueKey(Input::Key::Backspace);
    Step();
    EXPECT_EQ(field->GetText(), "名");
    Type("\n\tx");
    EXPECT_EQ(field->GetText(), "名x") << "no control characters in one line";
}

TEST_F(InputFieldTest, EnterSubmitsAndATapElsewhereEndsTheEditing) {
    Tap({640, 360});
    Type("Aiko");
    // Enter fires both onSubmit and onEndEdit and also gives up the focus.
    Input::QueueKey(Input::Key::Enter);
    Step();
    EXPECT_EQ(submitted, (std::vector<std::string>{"Aiko"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"Aiko"}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Ui().TextInputWanted());

    Tap({640, 360});
    // Focusing again keeps the text, and typing goes on at its end.
    Type("!");
    Tap({100, 100});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended.back(), "Aiko!");
    // Leaving by a tap ends the editing without submitting, so the count stays at the one from
    // Enter.
    EXPECT_EQ(submitted.size(), 1u);
    Type("more");
    EXPECT_EQ(field->GetText(), "Aiko!");
}

TEST_F(InputFieldTest, LockingTheFieldStopsTheTyping) {
    Tap({640, 360});
    // Locked while it has the focus: the next frame drops the focus and the text queued for it,
    // and a later tap cannot win the focus back.
    field->interactable = false;
    Type("x");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(field->GetText(), "");
    Tap({640, 360});
    EXPECT_FALSE(field->IsFocused());
}

class DropdownTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Load([&](SceneObject& root) {
            // 100 units above the centre puts the control at screen y 435 to 485, so taps go to y
            // 460.
            dropdown = UiFactory::CreateDropdown(root, "Title", {"Ronin", "Sentinel", "Shadow"}, {300, 50}, {0, 100});
            dropdown->onValueChanged.AddListener([this](int v) { values.push_back(v); });
        });
        Step();
    }
    Vector2 ItemPoint(std::size_t index) const {
        // at() throws for an item that does not exist instead of reading past the end.
        return dropdown->ItemObjects().at(index)->GetComponent<RectTransform>()->ScreenPosition();
    }
    Dropdown* dropdown = nullptr;
    std::vector<int> values;
};

TEST_F(DropdownTest, ATapOpensTheListAndAnOptionIsChosen) {
    EXPECT_EQ(dropdown->captionText->text, "Ronin");
    Tap({640, 460});
    ASSERT_TRUE(dropdown->IsExpanded());
    ASSERT_EQ(dropdown->ItemObjects().size(), 3u);
    // The point is read before the tap, because choosing an option closes the list and removes its
    // items.
    const Vector2 second = ItemPoint(1);
    EXPECT_LT(second.y, 435.0f) << "the list hangs below the control";
    Tap(second);
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(values, (std::vector<int>{1}));
    EXPECT_EQ(dropdown->captionText->text, "Sentinel");
    EXPECT_FALSE(dropdown->IsExpanded());
    Step();
    EXPECT_EQ(canvas->Object().Find("Dropdown List"), nullptr) << "the list is gone";
}

TEST_F(DropdownTest, ATapOutsideClosesTheListWithoutAChoice) {
    Tap({640, 460});
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap({100, 650});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(dropdown->Value(), 0);
}

TEST_F(DropdownTest, ValuesAreClampedToTheOptions) {
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->Value(), 2);
    dropdown->SetValueWithoutNotify(-3);
    EXPECT_EQ(dropdown->Value(), 0);
    // Only SetValue notifies, and it passes on the clamped 2, not the 7 it was given. The caption
    // follows in both cases.
    EXPECT_EQ(values, (std::vector<int>{2}));
    EXPECT_EQ(dropdown->captionText->text, "Ronin");
}

TEST_F(DropdownTest, NearTheBottomTheListOpensUpwards) {
    // The centre moves to y 360 - 320 = 40, so the control spans 15 to 65 and leaves only 15 units
    // below it. The last option must therefore lie above 65.
    dropdown->Rect()->SetAnchoredPosition({0, -320});
    Step();
    Tap({640, 40});
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_GT(ItemPoint(2).y, 65.0f);
}

} // namespace
} // namespace engine::testing
