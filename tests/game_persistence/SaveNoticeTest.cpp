// The player is told on screen while progress cannot be saved, and the notice goes once it can.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/persistence/SaveNotice.h"
#include "testing/Harness.h"

namespace {

using Korvan::SaveNotice;

TEST(SaveNoticeTest, ShownWhileTheStoreCannotSaveInThePlayersLanguage) {
    struct Case {
        const char* language;
        const char* text;
    };
    const Case cases[] = {{"english", "Your progress cannot be saved right now."},
                          {"german", "Dein Fortschritt kann gerade nicht gespeichert werden."},
                          {"japanese", "現在、進行状況を保存できません。"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        engine::LogCapture log;
        // Each language gets its own harness, since the language is set before Boot.
        rrtest::Harness h;
        h.SetReturningPlayer();
        h.SetLanguage(c.language);
        h.Boot();
        h.Advance(1.0f);
        auto* notice = h.Find<SaveNotice>();
        ASSERT_NE(notice, nullptr);
        ASSERT_NE(notice->banner, nullptr);
        // The banner exists from the start but is hidden, so its later appearance is due to the
        // save problem alone.
        EXPECT_FALSE(notice->banner->ActiveInHierarchy());

        h.Store().SetSaveProblemForTesting("the disk is full");
        // Gives the store a change it has to save. With the problem in place that change stays
        // pending, which is checked below.
        h.Store().SetInt("coins", 1);
        // The notice looks at the store at intervals; the extra 0.1 s makes sure that at least one
        // look falls within the wait.
        h.Advance(SaveNotice::CheckInterval + 0.1f);
        EXPECT_TRUE(notice->banner->ActiveInHierarchy());
        EXPECT_EQ(notice->label->text, c.text);
        EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "the disk is full"));
        EXPECT_TRUE(h.Store().HasPendingChanges()) << "nothing counts as saved meanwhile";

        // No new write follows. The change still pending from before must be saved by itself
        // within the next interval, and the banner must go with it.
        h.Store().SetSaveProblemForTesting("");
        h.Advance(SaveNotice::CheckInterval + 0.1f);
        EXPECT_FALSE(notice->banner->ActiveInHierarchy());
        EXPECT_FALSE(h.Store().HasPendingChanges());
    }
}

} // namespace
