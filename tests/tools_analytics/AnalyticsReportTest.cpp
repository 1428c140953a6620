// The analytics report on a small fixture log: two players over three sessions.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "analytics/AnalyticsReport.h"

namespace {

// RR_TEST_SOURCE_DIR is a macro that the build has to define as the folder holding the fixture.
const std::string Fixture = (std::filesystem::path(RR_TEST_SOURCE_DIR) / "small.jsonl").string();

TEST(AnalyticsReportTest, FunnelsAdvertsAndCoinsFromAFixtureLog) {
    rrtools::AnalyticsReport report;
    ASSERT_TRUE(report.AddFile(Fixture));
    EXPECT_EQ(report.events, 13);
    EXPECT_EQ(report.badLines, 1);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("small.jsonl:9"), std::string::npos);
    EXPECT_EQ(report.sessions.size(), 3u);
    EXPECT_EQ(report.players.size(), 2u);
    EXPECT_EQ(report.endlessRuns, 1);
    EXPECT_EQ(report.beltExams, 1);
    // at() throws on a missing key, so a step that was not recorded fails the test, where
    // operator[] would quietly add an empty set.
    EXPECT_EQ(report.tutorialSteps.at(0).size(), 2u);
    EXPECT_EQ(report.tutorialSteps.at(1).size(), 1u);
    EXPECT_EQ(report.beltsReached.at(1).size(), 1u); // the exam of level 0 hands over level 1
    // A failed exam is counted under its own level, 16 for "eclipse", without the step up that
    // completing it brings.
    EXPECT_EQ(report.beltFails.at(16), 1);
    EXPECT_EQ(report.adverts.at("rewarded_video:revive").shown, 1);
    EXPECT_EQ(report.adverts.at("rewarded_video:revive").rewarded, 1);
    EXPECT_EQ(report.coinsEarned.at("gameplay:endless"), 40);
    EXPECT_EQ(report.coinsSpent.at("item:random_item"), 200);

    std::ostringstream html;
    report.WriteHtml(html);
    EXPECT_NE(html.str().find("<svg"), std::string::npos);
    EXPECT_NE(html.str().find("Belt funnel"), std::string::npos);
    EXPECT_EQ(html.str().find("<script"), std::string::npos); // self-contained and inert

    EXPECT_FALSE(report.AddFile(Fixture + ".missing"));
}

} // namespace
