// The one typed-field reader every loader of outside JSON uses, and the bounded parse.
#include <gtest/gtest.h>

#include <limits>

#include "engine/data/JsonField.h"
#include "engine/data/JsonParse.h"

namespace {

using engine::JsonFields;
using engine::JsonIntegers;
using engine::JsonOutOfRange;
using nlohmann::json;

// Each value is spliced into a one-field object and read under Reject. A refused value must return
// false, leave the field untouched and produce the same message whatever was wrong with it.
TEST(JsonFieldTest, IntegerFieldsTakeOnlyWhatTheyCanHold) {
    struct Case {
        const char* value;
        JsonIntegers integers;
        bool ok;
        int read; // the field after reading (it starts at 7)
    };
    // The modes part ways on numbers written with a fraction: Whole takes 5.0 but not 5.5,
    // Truncate cuts 5.5 to 5 and -5.5 to -5 (toward zero), Strict refuses even 5.0. The bounds are
    // those of int, so 2147483647 is read and one more is refused. 18446744073709551615 is the
    // largest unsigned 64-bit value; a check that cast it to signed first would see -1 and let it
    // in. null counts as absent: success, with the field as it was.
    const Case cases[] = {
        {"5", JsonIntegers::Whole, true, 5},
        {"5.0", JsonIntegers::Whole, true, 5},
        {"5.5", JsonIntegers::Whole, false, 7},
        {"5.5", JsonIntegers::Truncate, true, 5},
        {"-5.5", JsonIntegers::Truncate, true, -5},
        {"5.0", JsonIntegers::Strict, false, 7},
        {"2147483647", JsonIntegers::Strict, true, 2147483647},
        {"2147483648", JsonIntegers::Strict, false, 7},
        {"-2147483649", JsonIntegers::Whole, false, 7},
        {"18446744073709551615", JsonIntegers::Whole, false, 7},
        {"2147483648.0", JsonIntegers::Whole, false, 7},
        {"1e300", JsonIntegers::Truncate, false, 7},
        {"-1e300", JsonIntegers::Truncate, false, 7},
        {"true", JsonIntegers::Whole, false, 7},
        {"\"5\"", JsonIntegers::Whole, false, 7},
        {"null", JsonIntegers::Whole, true, 7},
    };
    for (const Case& c : cases) {
        const json object = json::parse(std::string("{\"n\": ") + c.value + "}");
        JsonFields fields(object, "file.json entry 3", {c.integers, JsonOutOfRange::Reject});
        // No case reads a 7 from the JSON, so an untouched field can be told from a written one.
        int n = 7;
        EXPECT_EQ(fields.Read("n", n), c.ok) << c.value;
        EXPECT_EQ(n, c.read) << c.value;
        if (!c.ok) {
            EXPECT_EQ(fields.Error(), "file.json entry 3: \"n\" must be a whole number") << c.value;
        }
    }
}

TEST(JsonFieldTest, RangesRejectOrClampAndSayWhichEnd) {
    // 1e-30 fits a float but lies below the 0.001 asked for; 1e39 is a valid double beyond float's
    // largest value of about 3.4e38.
    const json object = json::parse(R"({"radius": 1e-30, "big": 1e39, "level": 12, "absent": null})");
    JsonFields strict(object, "skeleton \"a\" bone \"b\"");
    float radius = 1.0f;
    EXPECT_FALSE(strict.Read("radius", radius, 0.001f, 100.0f));
    EXPECT_EQ(strict.Error(), "skeleton \"a\" bone \"b\": \"radius\" must be a number from 0.001 to 100");
    EXPECT_FLOAT_EQ(radius, 1.0f);
    float big = 0.0f;
    EXPECT_FALSE(strict.Read("big", big)); // beyond float: no conversion is attempted
    int absent = 4;
    // null succeeds although 4 lies outside 0 to 3: the range applies to what the JSON holds, not
    // to the value the field already has.
    EXPECT_TRUE(strict.Read("absent", absent, 0, 3));
    EXPECT_EQ(absent, 4);

    JsonFields clamping(object, "saved", {JsonIntegers::Whole, JsonOutOfRange::Clamp});
    int level = 0;
    EXPECT_TRUE(clamping.Read("level", level, 0, 10));
    EXPECT_EQ(level, 10);
    // With no range given, Clamp stops at float's own limit instead of failing as the strict
    // reader did.
    EXPECT_TRUE(clamping.Read("big", big));
    EXPECT_EQ(big, std::numeric_limits<float>::max());
    // Clamped reads return true, so the warnings are the one sign that 12 became 10 and 1e39
    // became the float maximum.
    ASSERT_EQ(clamping.Warnings().size(), 2u);
    EXPECT_EQ(clamping.Warnings()[0], "saved: \"level\" must be a whole number from 0 to 10; kept 10");
}

TEST(JsonFieldTest, OtherTypesAndContainers) {
    const json object = json::parse(R"({"flag": 1, "name": 2, "list": {}, "map": [], "text": "ok"})");
    JsonFields fields(object, "x");
    bool flag = false;
    std::string text;
    // Stays null through two refusals and one absent key, so the last check covers all three
    // calls.
    const json* list = nullptr;
    EXPECT_FALSE(fields.Read("flag", flag));
    EXPECT_FALSE(fields.Read("name", text));
    EXPECT_FALSE(fields.Array("list", list));
    EXPECT_FALSE(fields.Object("map", list));
    EXPECT_TRUE(fields.Read("text", text));
    EXPECT_EQ(text, "ok");
    EXPECT_TRUE(fields.Array("missing", list));
    EXPECT_EQ(list, nullptr);
}

TEST(JsonFieldTest, ParsingNeverThrowsAndBoundsTheDepth) {
    struct Case {
        std::string text;
        const char* problem; // nullptr: parses
    };
    // 64 levels pass and 65 fail. The million open brackets are also unfinished JSON, yet the
    // depth message is expected, so the limit has to act before the end of the text is reached.
    // 1e400 is beyond double, whose largest value is about 1.8e308.
    const Case cases[] = {
        {"[1, 2]", nullptr},
        {"1e400", "number overflow"},
        {"-1e400", "number overflow"},
        {"{\"a\": [1,", "not valid JSON"},
        {std::string(64, '[') + std::string(64, ']'), nullptr},
        {std::string(65, '[') + std::string(65, ']'), "nested deeper than 64 levels"},
        {std::string(1000000, '['), "nested deeper than 64 levels"},
        {"// note\n{}", "not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto parsed = engine::ParseJson(c.text, error);
        // Cut to 40 characters so that a failure does not print a million brackets.
        EXPECT_EQ(parsed.has_value(), c.problem == nullptr) << c.text.substr(0, 40);
        if (c.problem) {
            EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        }
    }
    std::string error;
    // The comment text refused in the table is accepted once the second option is true.
    EXPECT_TRUE(engine::ParseJson("// note\n{}", error, {64, true}).has_value());
}

} // namespace
