/*
 * Checks the engine's helpers that need no window: seeded random streams, layered settings, asset
 * lookup, locale names and command-line options. The tests that touch files build their own folder
 * under the system temp directory and delete it at the end, so they do not depend on each other's
 * files. Bad input is expected to come back as a failed result, in several tests with a logged
 * message as well. A LogCapture has to be alive before the call whose message it is asked about.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/LaunchOptions.h"

namespace {

TEST(RandomTest, RangesKeepTheirBoundsAndSeedsRepeat) {
    // Streams a and b share a seed and must agree on each draw; c has another seed and must differ
    // at least once.
    engine::RandomStream a(42), b(42), c(43);
    std::set<int> seen;
    bool sameAsOtherSeed = true;
    for (int i = 0; i < 5000; ++i) {
        const int value = a.Range(-2, 3);
        EXPECT_EQ(value, b.Range(-2, 3));
        sameAsOtherSeed = sameAsOtherSeed && value == c.Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3); // exclusive upper bound
        seen.insert(value);
        const float f = a.Range(0.25f, 0.5f);
        // The results are dropped, but the draws keep b and c in step with a. Without them the
        // next integer comparison would look at different positions of the sequences.
        b.Range(0.25f, 0.5f);
        c.Range(0.25f, 0.5f);
        ASSERT_GE(f, 0.25f);
        ASSERT_LE(f, 0.5f);
    }
    // With 5000 draws over five values, a missing one means that part of the range is never
    // reached.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_FALSE(sameAsOtherSeed);
    // An empty or reversed range gives its first argument back.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 1), 5);
}

TEST(RandomTest, UnitMappingReachesBothInclusiveBounds) {
    EXPECT_EQ(engine::RandomStream::ToUnitInclusive(0u), 0.0f);
    EXPECT_EQ(engine::RandomStream::ToUnitInclusive(0xFFFFFFFFu), 1.0f);
    // Half of the 32-bit range must land near 0.5, so a mapping that only gets the two ends right
    // does not pass.
    EXPECT_LT(engine::RandomStream::ToUnitInclusive(0x80000000u), 0.51f);
}

TEST(SettingsTest, LayersFileAndOverridesOverDefaults) {
    const auto dir = std::filesystem::temp_directory_path() / "rr-settings-test";
    std::filesystem::create_directories(dir);
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // LoadFile reads it.
        std::ofstream(dir / "settings.json") << R"({"onlineEnabled": true, "advertFillRate": 0.5, "advertNetwork": "x"})";
        std::ofstream(dir / "broken.json") << "{not json";
    }
    engine::Settings s;
    // No file is loaded yet, and the answer is false although the caller's fallback is true: a
    // built-in default outranks the fallback argument.
    EXPECT_FALSE(s.GetBool("onlineEnabled", true));
    EXPECT_TRUE(s.LoadFile(dir / "settings.json"));
    EXPECT_TRUE(s.GetBool("onlineEnabled"));
    EXPECT_FLOAT_EQ(s.GetFloat("advertFillRate"), 0.5f);
    // Only the first equals sign splits key from value, so the value here is "y=z", and it
    // replaces the "x" from the file.
    EXPECT_TRUE(s.ApplyOverride("advertNetwork=y=z"));
    EXPECT_EQ(s.GetString("advertNetwork"), "y=z");
    engine::LogCapture capture;
    EXPECT_FALSE(s.ApplyOverride("=nothing"));
    EXPECT_FALSE(s.LoadFile(dir / "broken.json"));
    EXPECT_TRUE(capture.Contains(engine::Log::Level::Error, "broken.json"));
    // A settings file is optional: a missing one counts as success, unlike one that cannot be
    // parsed.
    EXPECT_TRUE(s.LoadFile(dir / "missing.json"));
    EXPECT_EQ(s.GetInt("advertNetwork", 4), 4); // not a number: fallback
    std::filesystem::remove_all(dir);
}

TEST(SettingsTest, UnusableFilesAreBadDataWithTheDefaultsKept) {
    const auto dir = std::filesystem::temp_directory_path() / "rr-settings-bad-test";
    // Clears what an interrupted run may have left, so that folder.json is sure to be created as a
    // directory.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "folder.json");
    struct Case {
        const char* file;
        std::string text; // empty: the file is the folder made above
        const char* logged;
    };
    // The second text is well-formed JSON, but 1e400 is beyond the largest double, about 1.8e308.
    // The third nests 10000 arrays to go past the parser's depth limit.
    const Case cases[] = {
        {"folder.json", "", "is not a file (it is a folder)"},
        {"huge.json", R"({"advertNetwork": "x", "advertFillRate": 1e400})", "number overflow"},
        {"deep.json", "{\"a\": " + std::string(10000, '[') + std::string(10000, ']') + "}", "nested deeper than"},
    };
    for (const Case& c : cases) {
        if (!c.text.empty()) std::ofstream(dir / c.file) << c.text;
        // Fresh settings for each case, so values from an earlier one cannot hide a failure.
        engine::Settings s;
        engine::LogCapture capture;
        EXPECT_FALSE(s.LoadFile(dir / c.file)) << c.file;
        EXPECT_TRUE(capture.Contains(engine::Log::Level::Error, c.logged)) << c.file;
        // In huge.json the valid "x" stands before the bad number. Reading "local" afterwards
        // shows that a failed load applies nothing, not even the keys already parsed.
        EXPECT_EQ(s.GetString("advertNetwork"), "local") << c.file;
    }
    std::filesystem::remove_all(dir);
}

TEST(ResourcesTest, FindsAssetsWithoutExtensionsAndRefusesEscapes) {
    const auto root = std::filesystem::temp_directory_path() / "rr-resources-test";
    std::filesystem::create_directories(root / "Languages");
    std::ofstream(root / "Languages" / "english.txt") << "hello,Hello";
    std::ofstream(root / "ItemConfig.json") << "{}";
    // The first root does not exist, so the lookups below succeed only if the search moves on to
    // the second.
    engine::Resources::SetSearchRoots({root / "nowhere", root});
    EXPECT_EQ(engine::Resources::LoadText("Languages/english").value_or(""), "hello,Hello");
    EXPECT_EQ(engine::Resources::LoadText("ItemConfig").value_or(""), "{}");
    EXPECT_FALSE(engine::Resources::LoadText("Languages/klingon").has_value());
    // List returns names in the form LoadText accepts: with the folder, without the extension.
    EXPECT_EQ(engine::Resources::List("Languages"), (std::vector<std::string>{"Languages/english"}));
    engine::LogCapture capture;
    for (const char* hostile : {"../etc/passwd", "/etc/passwd", "Languages/../../x", ""})
        EXPECT_FALSE(engine::Resources::LoadText(hostile).has_value()) << hostile;
    EXPECT_TRUE(capture.Contains("refusing"));
    // The search roots are static state, so they are moved off the test folder before it is
    // deleted.
    engine::Resources::ConfigureSearchRoots("");
    EXPECT_TRUE(engine::Resources::Locate("Languages/english").has_value() ||
                !std::filesystem::exists(std::filesystem::path(RR_TEST_BINARY_DIR) / "../../assets/Languages"));
    std::filesystem::remove_all(root);
}

TEST(DeviceTest, LocaleNamesMapToTheGameLanguageNames) {
    // Encoding and modifier suffixes are ignored. Chinese needs the region as well as the
    // language, since CN and TW give different names.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "German"}, {"zh_CN.UTF-8", "ChineseSimplified"}, {"zh_TW", "ChineseTraditional"},
        {"pt_BR", "Portuguese"},   {"C", "English"},                     {"xx_YY", "Unknown"},
        {"ko_KR.UTF-8@x", "Korean"},
    };
    for (const auto& [locale, name] : cases) EXPECT_EQ(engine::Device::LanguageFromLocale(locale), name) << locale;
}

TEST(LaunchOptionsTest, ParsesTheCommandLineAndRejectsNonsense) {
    auto parsed = engine::ParseLaunchOptions(
        {"--headless", "--seconds", "600", "--seed", "9", "--data-dir", "/tmp/x", "--set", "a=b", "--bot"});
    // The message is only evaluated when the assertion fails, and error holds a value then.
    ASSERT_FALSE(parsed.error) << *parsed.error;
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_DOUBLE_EQ(parsed.options.seconds, 600.0);
    EXPECT_EQ(parsed.options.seed, 9u);
    EXPECT_EQ(parsed.options.dataDir, "/tmp/x");
    EXPECT_EQ(parsed.options.settingOverrides, (std::vector<std::string>{"a=b"}));
    EXPECT_TRUE(parsed.options.bot);

    // Covers a missing value, numbers that are negative, not finite or too large, an unknown
    // option, and an override without an equals sign. Headless alone is refused too, while the
    // call above passes it together with a duration.
    const std::vector<std::vector<std::string>> bad = {
        {"--seconds"}, {"--seconds", "-1"}, {"--seconds", "1e400"}, {"--seconds", "nan"}, {"--seconds", "1e9"},
        {"--at", "inf"}, {"--seed", "x"}, {"--frobnicate"}, {"--headless"}, {"--set", "novalue"}};
    for (const auto& args : bad) EXPECT_TRUE(engine::ParseLaunchOptions(args).error.has_value()) << args[0];
}

} // namespace
