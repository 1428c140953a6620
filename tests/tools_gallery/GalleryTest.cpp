/*
 * Builds the widget gallery as a scene in a running engine and checks it from three sides: what it
 * contains, what it draws and how it answers taps. The fixture loads the scene, lets the engine
 * step and keeps the gallery's root object, from which the tests look up their widgets. The
 * drawing test also leaves a PNG behind, and the tap test reads results back from the texts on
 * screen.
 */
#include <filesystem>

#include "../engine_ui/UiTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "gallery/UiGallery.h"

namespace engine::testing {
namespace {

class GalleryTest : public UiFixture {
protected:
    // The base fixture goes first because the engine is used right after it. The lookup waits
    // until the scene has been loaded and stepped, and a missing root stops the test before
    // anything dereferences it.
    void SetUp() override {
        UiFixture::SetUp();
        engine->LoadScene([](Scene& scene) { BuildUiGallery(scene); });
        Step(3);
        root = engine->GetScene().Find("UiGallery");
        ASSERT_NE(root, nullptr);
    }
    template <class T>
    std::vector<T*> All() {
        return root->GetComponentsInChildren<T>(true);
    }
    // Not owned: the object belongs to the scene.
    SceneObject* root = nullptr;
};

TEST_F(GalleryTest, HoldsEveryWidget) {
    EXPECT_GE(All<Button>().size(), 4u);
    EXPECT_GE(All<CanvasGroup>().size(), 1u);
    EXPECT_GE(All<Animator>().size(), 1u);
    EXPECT_GE(All<ScrollView>().size(), 2u);
    EXPECT_EQ(All<InputField>().size(), 1u);
    EXPECT_EQ(All<Dropdown>().size(), 1u);
    EXPECT_EQ(All<EventTrigger>().size(), 1u);
    // Images without a sprite are left out of the count.
    int sprites = 0;
    for (Image* image : All<Image>())
        if (image->sprite) ++sprites;
    EXPECT_GE(sprites, 4) << "vector pictures, one at native size";
    // One flag per writing system: English, Russian, Chinese, Japanese and Korean. Each flag stays
    // set once any text matches, so the five phrases may sit in different texts.
    bool scripts[5] = {};
    for (Text* text : All<Text>()) {
        scripts[0] = scripts[0] || text->text.find("Tap left") != std::string::npos;
        scripts[1] = scripts[1] || text->text.find("Нажмите") != std::string::npos;
        scripts[2] = scripts[2] || text->text.find("点击") != std::string::npos;
        scripts[3] = scripts[3] || text->text.find("タップ") != std::string::npos;
        scripts[4] = scripts[4] || text->text.find("탭하여") != std::string::npos;
    }
    for (bool shown : scripts) EXPECT_TRUE(shown);
}

TEST_F(GalleryTest, RendersAScreenshot) {
    // The picture goes two folders above the test's binary folder and is not deleted, so it can be
    // looked at after the run.
    const std::filesystem::path file = std::filesystem::path(RR_TEST_BINARY_DIR) / ".." / ".." / "ui-gallery.png";
    ASSERT_TRUE(engine->Render().RenderToPng(file, 1280, 720));
    EXPECT_TRUE(std::filesystem::exists(file));
    const UiSystem::Stats& stats = Ui().LastStats();
    EXPECT_GT(stats.graphics, 100);
    // Over 100 graphics in fewer than 20 batches proves that neighbours share their textures; a
    // widget that breaks up the batching shows here first.
    EXPECT_LT(stats.batches, 20) << "one atlas and a few sprites";
    const auto pixels = engine->Render().RenderToPixels(1280, 720);
    std::vector<std::uint32_t> distinct;
    // Every 97th pixel is enough: 1280 * 720 pixels give about 9500 samples. A row is not a
    // multiple of 97 long, so the samples drift across the columns and do not keep hitting the
    // same ones.
    for (std::size_t i = 0; i < pixels.size(); i += 97)
        if (std::find(distinct.begin(), distinct.end(), pixels[i]) == distinct.end()) distinct.push_back(pixels[i]);
    EXPECT_GT(distinct.size(), 200u) << "a full picture, not a blank frame";
}

TEST_F(GalleryTest, ItsControlsWork) {
    Text* status = nullptr;
    for (Text* text : All<Text>())
        if (text->Object().Name() == "Status") status = text;
    ASSERT_NE(status, nullptr);
    Button* play = root->Find("Controls/Play")->GetComponent<Button>();
    Tap(play->Rect()->ScreenPosition());
    EXPECT_EQ(status->text, "PLAY was clicked");
    Button* locked = root->Find("Controls/Locked")->GetComponent<Button>();
    Tap(locked->Rect()->ScreenPosition());
    // This relies on the tap before it: the status must still show PLAY's message after the locked
    // button is tapped.
    EXPECT_EQ(status->text, "PLAY was clicked") << "the locked button does nothing";
    SceneObject* trigger = root->Find("Controls/Trigger");
    Tap(trigger->GetComponent<RectTransform>()->ScreenPosition());
    EXPECT_NE(trigger->Find("Label")->GetComponent<Text>()->text.find("taps: 1"), std::string::npos);
}

} // namespace
} // namespace engine::testing
