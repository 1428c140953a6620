// Every text of the leaderboard screen fits its box in every language: the menu entry, the name
// dialog with both error lines, the rankings, and the pop-up.
#include <set>
#include <sstream>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localization/LanguageManager.h"
#include "OnlineFixture.h"

namespace onlinetest {
namespace {

// Walks the leaderboard through its states in one language and measures the visible texts in each.
// The test body brings up a state and calls Check, which steps a frame, measures and adds misfits
// to a shared list. That list is asserted once at the end, so a single run names the misfits of
// all the states. The server is local to the body and stops before TearDown releases the game.
class ScreenFitTest : public OnlineTest, public ::testing::WithParamInterface<const char*> {
protected:
    void Check(const std::string& screen) {
        h->Step();
        engine::Scene& scene = h->GetScene();
        for (std::size_t i = 0; i < scene.RootCount(); ++i) {
            engine::SceneObject* root = scene.Root(i);
            if (!root || !root->ActiveInHierarchy() || !root->GetComponent<engine::Canvas>()) continue;
            for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(false)) {
                // Texts skipped here or by the ancestor test below are not counted in checked, so
                // the count covers just the texts that were measured.
                if (text->text.empty() || !text->IsActiveAndEnabled() || text->fitWidth || text->fitHeight) continue;
                // Only the leaderboard's own texts: the other screens have their own test.
                bool ours = false;
                // Climbs from the text's own object to the root. The menu entry hangs under the
                // menu's canvas, not the leaderboard's, so two names are needed.
                for (const engine::SceneObject* o = &text->Object(); o; o = o->Parent())
                    ours = ours || o->Name() == "LeaderboardCanvas" || o->Name() == "LeaderboardEntry";
                if (!ours) continue;
                ++checked;
                engine::Vector2 needed;
                if (text->Fits(&needed)) continue;
                std::ostringstream line;
                line << GetParam() << " | " << screen << " | " << text->Object().Name() << " | \"" << text->text << "\" needs "
                     << needed.x << " x " << needed.y;
                // The same wording is listed once, under the first screen where it failed, even if
                // it appears in several boxes or states.
                if (reported.insert(text->text).second) problems.push_back(line.str());
            }
        }
    }
    std::vector<std::string> problems;
    std::set<std::string> reported;
    int checked = 0;
};

TEST_P(ScreenFitTest, EveryTextOfTheLeaderboardFitsItsBox) {
    RealServer server;
    for (int i = 0; i < 12; ++i) {
        const std::string id = "fit" + std::to_string(i);
        server.storage.RegisterName(id, std::string("Maximilianusz") + static_cast<char>('a' + i)); // 14 letters
        // Long values for the narrow columns: scores go from 9999950 down to 9999400, so they keep
        // seven digits.
        server.storage.Post(id, 9'999'950 - i * 50, 4999, 10000 + i);
    }
    Prepare(std::string("fit-") + GetParam(), server.Url(), R"("stats":[50,0,0,0,0,0,0,0,0,1,0,0,0],"nightSentinelData":["fit0","Maximilianusza","fist0","hat0","10011"])");
    // Set before Boot so that the game starts in this language. The assertion after boot catches a
    // fallback to another one, which would leave this language unmeasured.
    h->SetLanguage(GetParam());
    Boot();
    ASSERT_TRUE(Settle(1));
    h->Advance(2.0f);
    ASSERT_EQ(Korvan::LanguageManager::instance->CurrentLanguage(), GetParam());
    Check("start");
    Board().Open();
    ASSERT_TRUE(Settle(3));
    h->Advance(1.0f);
    Board().nameInputText->SetText("Abc");
    Board().RegisterName();
    Check("name too short");
    Board().nameInputText->SetText("Abcd1");
    Board().RegisterName();
    Check("name with a digit");
    Board().nameInputText->SetText("Wolfgang");
    Board().RegisterName();
    ASSERT_TRUE(Settle(4));
    // Forgets the texts counted on the earlier screens, which could otherwise make up for missing
    // rows: 12 seeded players and this one, five texts each, make 65.
    checked = 0;
    Check("rankings");
    // The rows are there and were looked at (five texts each).
    ASSERT_GE(Board().rankContainers.size(), 13u);
    EXPECT_GE(checked, 13 * 5);
    Board().Close();
    // Forgets the version learned from the server and points at a local port where no server is
    // expected, so opening again leads to the fetch error.
    Board().serverVersion.reset();
    Board().baseUrl = "http://127.0.0.1:1/";
    Board().Open();
    Check("cannot fetch");
    // Setting the version by hand brings up the other pop-up without a server that reports it.
    Board().serverVersion = "newer";
    Board().Open();
    Check("new version");
    // The total is already reached, so this waits just for requests still in flight to end.
    ASSERT_TRUE(Settle(Net().SentCount()));

    std::ostringstream all;
    for (const std::string& p : problems) all << "\n  " << p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " texts do not fit:" << all.str();
}

// Runs the test once per available language and uses the language's own name as the suffix, so a
// failure shows which one it was.
INSTANTIATE_TEST_SUITE_P(Languages, ScreenFitTest, ::testing::ValuesIn(Korvan::LanguageManager::availableLanguages),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

} // namespace
} // namespace onlinetest
