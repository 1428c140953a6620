// Every text of every screen fits its box in every language. The shipped scene is driven through
// its screens (start, run, pause and the menu's pages, game over, the item menu on every weapon
// and hat, the gifts, the language popup); in each, every active text under every canvas is
// checked, so a screen added later is covered as soon as one of these states shows it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AutoPlay.h"
#include "game/core/MenuManager.h"
#include "game/core/SceneManager.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemMenu.h"
#include "game/localization/LanguageManager.h"
#include "game/localization/TextLanguageSetter.h"
#include "testing/Harness.h"

namespace {

using Korvan::ItemManager;
using Korvan::LanguageManager;
using Korvan::SceneManager;

std::string PathOf(const engine::SceneObject& object) {
    std::string path = object.Name();
    for (const engine::SceneObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

// The table key a shown text comes from: the label's own key, else the key whose text it is (or
// whose fixed parts it holds, for formatted texts); "?" when none matches.
std::string KeyOf(const engine::Text& text) {
    if (const auto* setter = text.Object().GetComponent<Korvan::TextLanguageSetter>()) return setter->key;
    const LanguageManager& languages = *LanguageManager::instance;
    const auto& table = languages.currentDictionary ? *languages.currentDictionary : *languages.englishDictionary;
    const std::string shown = Korvan::UpperText(text.text);
    std::string best = "?";
    std::size_t bestLength = 0;
    for (const std::string& key : table.Keys()) {
        const std::string value = Korvan::UpperText(languages.GetString(key));
        if (value == shown) return key;
        // The longest fixed piece of a format that the text holds.
        std::size_t start = 0;
        while (start < value.size()) {
            const std::size_t open = value.find('{', start);
            const std::string piece = value.substr(start, open == std::string::npos ? std::string::npos : open - start);
            if (piece.size() > 3 && piece.size() > bestLength && shown.find(piece) != std::string::npos) {
                best = key;
                bestLength = piece.size();
            }
            if (open == std::string::npos) break;
            const std::size_t close = value.find('}', open);
            start = close == std::string::npos ? value.size() : close + 1;
        }
    }
    return best;
}

class ScreenTextFitTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        Korvan::SetAutoPlay(false);
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    // Checks every active text under every canvas now.
    void Check(const std::string& screen) {
        engine::Scene& scene = h.GetScene();
        h.Step(); // laid out as it would be drawn
        for (std::size_t i = 0; i < scene.RootCount(); ++i) {
            engine::SceneObject* root = scene.Root(i);
            if (!root || !root->ActiveInHierarchy() || !root->GetComponent<engine::Canvas>()) continue;
            for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(false)) {
                if (text->text.empty() || !text->IsActiveAndEnabled() || text->fitWidth || text->fitHeight) continue;
                checked.insert(text->text);
                engine::Vector2 needed;
                if (text->Fits(&needed)) continue;
                const engine::Vector2 box = text->Rect() ? text->Rect()->Size() : engine::Vector2{};
                std::ostringstream line;
                line << GetParam() << " | " << screen << " | key " << KeyOf(*text) << " | " << PathOf(text->Object())
                     << " | \"" << text->text << "\" needs " << needed.x << " x " << needed.y << " at size "
                     << text->ShownFontSize() << ", box " << box.x << " x " << box.y;
                // Each text once, at the first screen it shows on.
                if (reported.insert(PathOf(text->Object()) + "\n" + text->text).second) problems.push_back(line.str());
            }
        }
    }

    void Centre(int index) {
        ItemManager& items = *ItemManager::instance;
        const Korvan::ScrollItem& entry = *items.menu->scrollItemsByIndex.at(static_cast<std::size_t>(index));
        items.menu->scrollContentContainerTransform->SetLocalPosition({-entry.LocalX(), 0.0f, 0.0f});
        h.Step();
    }
    void Gift(const std::string& screen, int type, const std::string& id, bool belt) {
        ItemManager& items = *ItemManager::instance;
        items.GotItem(type, id, belt);
        ASSERT_TRUE(h.AdvanceUntil([&] { return items.GotItemOpen(); }, 5.0f)) << screen;
        h.Advance(0.5f);
        Check(screen);
        items.CloseGotItem();
        h.Advance(0.6f);
    }

    rrtest::Harness h;
    std::vector<std::string> problems;
    std::set<std::string> reported;
    std::set<std::string> checked; // every distinct text looked at
};

TEST_P(ScreenTextFitTest, EveryTextOfEveryScreenFitsItsBox) {
    h.SetReturningPlayer(R"("storyLevel":5,"coins":160)");
    h.SetLanguage(GetParam());
    h.Store().SetInt("issword1h0Owned", 1);
    h.Boot();
    h.Advance(2.5f);
    ASSERT_EQ(LanguageManager::instance->CurrentLanguage(), GetParam());
    Check("start");

    if (LanguageManager::instance->languagePopup) {
        LanguageManager::instance->OpenLanguagePopup();
        Check("language popup");
        LanguageManager::instance->CloseLanguagePopup();
    }
    if (Korvan::MenuManager* menu = Korvan::MenuManager::instance) {
        menu->Open();
        for (std::size_t page = 0; page < menu->panels.size(); ++page) {
            menu->ChangePanel(static_cast<int>(page));
            h.Advance(0.5f);
            Check("menu page " + std::to_string(page));
        }
        menu->Close();
        h.Advance(0.5f);
    }

    SceneManager& scene = *SceneManager::instance;
    scene.StartGame();
    h.Advance(3.0f); // the missions are shown from 1.5 s
    Check("run");
    if (Korvan::MenuManager* menu = Korvan::MenuManager::instance) {
        menu->Pause();
        h.Advance(0.5f);
        Check("paused");
        menu->Unpause();
        h.Advance(3.5f);
        menu->OpenWatchAdToResPopup();
        h.Advance(0.5f);
        Check("revive offer");
        menu->CloseWatchAdToResurrectPopup();
        h.Advance(0.5f);
    }
    scene.GameOver(false);
    h.Advance(2.5f);
    Check("game over");

    ItemManager& items = *ItemManager::instance;
    items.OpenItemMenu();
    h.Advance(0.5f);
    for (int i = 0; i < static_cast<int>(items.menu->scrollItemsByIndex.size()); ++i) {
        Centre(i);
        Check("item menu, weapon " + std::to_string(i));
    }
    items.InstantiateItemScroller(2);
    for (int i = 0; i < static_cast<int>(items.menu->scrollItemsByIndex.size()); ++i) {
        Centre(i);
        Check("item menu, hat " + std::to_string(i));
    }
    items.CloseItemMenu();
    h.Advance(1.0f);

    Gift("weapon gift", 1, "sword2h3", false);
    Gift("hat gift", 2, "maskofthedead", false);
    Gift("duplicate gift", 1, "sword1h0", false);
    Gift("belt gift", 0, "", true);
    items.GotCoin(100);
    h.Advance(0.5f);
    Check("coin gift");
    items.CloseGotItem();
    h.Advance(1.0f);

    // A belt exam: its heading, speeches and tips.
    scene.isBeltExamReady = true;
    scene.StartGame();
    ASSERT_FALSE(scene.isEndless);
    const std::size_t beforeExam = checked.size();
    for (int second = 1; second <= 12; ++second) {
        h.Advance(1.0f);
        Check("belt exam, " + std::to_string(second) + " s");
    }

    EXPECT_GT(checked.size(), beforeExam) << "the exam showed no text of its own";
    // Every weapon and hat name at least, and the screens' own texts.
    EXPECT_GT(checked.size(), 120u);

    std::ostringstream all;
    for (const std::string& p : problems) all << "\n  " << p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " texts do not fit:" << all.str();
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenTextFitTest, ::testing::ValuesIn(LanguageManager::availableLanguages),
                         [](const ::testing::TestParamInfo<const char*>& language) { return std::string(language.param); });

} // namespace
