// Loading skeletons and clips, and sampling timelines.
#include <gtest/gtest.h>

#include <cmath>

#include "AnimTestSupport.h"
#include "engine/anim/Skeleton.h"

namespace {

using namespace engine;

// Reads clips straight from the test library and samples their timelines, then feeds broken JSON
// to the two parsers. Clip and Timeline are the lookups for the sampling tests: a missing clip
// throws, which fails the test at once, while a missing timeline is a valid answer. Sampling needs
// no engine or skeleton, just a time and, for whole clips, a pose buffer to write into. The parser
// tests share one pattern: the result must be null and the error text must contain a given
// fragment. The final tests check the nesting limits and how one clip extends another.
const AnimationClip& Clip(std::string_view name) {
    const AnimationClip* clip = animtest::TestLibrary()->Find(name);
    if (!clip) throw std::runtime_error("missing clip");
    return *clip;
}

// Returns the first timeline that matches both bone and property, or null when the clip does not
// key that property. The pointer leads into the clip's own list, so it is valid only as long as
// the clip is.
const BoneTimeline* Timeline(const AnimationClip& clip, int bone, BoneTimeline::Property property) {
    for (const auto& tl : clip.boneTimelines)
        if (tl.bone == bone && tl.property == property) return &tl;
    return nullptr;
}

TEST(CurveTest, EasesEachSegmentShape) {
    struct Case {
        Curve::Type type;
        float t;
        float expected;
    };
    // Smooth at 0.25 is 3t² - 2t³ = 0.1875 - 0.03125 = 0.15625; ease-in at 0.5 is t² = 0.25, and
    // ease-out mirrors it to 0.75. Stepped stays at 0 until t reaches 1. Inputs outside 0 to 1 are
    // clamped, so 1.7 gives 1 and -0.5 gives 0.
    const Case cases[] = {
        {Curve::Type::Linear, 0.25f, 0.25f},  {Curve::Type::Stepped, 0.99f, 0.0f}, {Curve::Type::Stepped, 1.0f, 1.0f},
        {Curve::Type::Smooth, 0.5f, 0.5f},    {Curve::Type::Smooth, 0.25f, 0.15625f}, {Curve::Type::EaseIn, 0.5f, 0.25f},
        {Curve::Type::EaseOut, 0.5f, 0.75f},  {Curve::Type::Linear, 1.7f, 1.0f},   {Curve::Type::Linear, -0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        Curve curve;
        curve.type = c.type;
        EXPECT_NEAR(curve.Apply(c.t), c.expected, 1e-5f) << "type " << static_cast<int>(c.type) << " at " << c.t;
    }
    // The four numbers are the two control points as x1, y1, x2, y2.
    Curve straight{Curve::Type::Bezier, 1.0f / 3, 1.0f / 3, 2.0f / 3, 2.0f / 3};
    EXPECT_NEAR(straight.Apply(0.3f), 0.3f, 1e-3f) << "a bezier on the diagonal is linear";
    Curve fastStart{Curve::Type::Bezier, 0.0f, 1.0f, 0.0f, 1.0f};
    // With both control points at (0, 1), x is s³ and y is 1 - (1 - s)³. For x = 0.2, s is about
    // 0.585 and y about 0.93, far above the 0.2 of a straight line.
    EXPECT_GT(fastStart.Apply(0.2f), 0.5f);
}

TEST(TimelineTest, SamplesKeysWithTheirCurves) {
    const AnimationClip& slow = Clip("Slow");
    const BoneTimeline* rot = Timeline(slow, 1, BoneTimeline::Property::Rotate);
    ASSERT_NE(rot, nullptr);
    struct Case {
        float time;
        float expected;
    };
    // Times before the first key and after the last one hold the end values. Between 1 and 2 s the
    // angle falls evenly from 100 to 0, so 1.5 s gives 50. From 2 to 3 s it rises to 100 on the
    // smooth curve, and a quarter of the way in that is 100 × 0.15625 = 15.625.
    const Case cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.99f, 0.0f} /* stepped */, {1.0f, 100.0f}, {1.5f, 50.0f},
                          {2.25f, 15.625f} /* smooth */, {3.0f, 100.0f}, {9.0f, 100.0f}};
    for (const Case& c : cases) EXPECT_NEAR(rot->Sample(c.time), c.expected, 1e-3f) << "at " << c.time;
    EXPECT_FLOAT_EQ(slow.duration, 3.0f);
}

TEST(TimelineTest, SlotTimelinesSwitchAttachmentsAndBlendColours) {
    const AnimationClip& slow = Clip("Slow");
    ASSERT_EQ(slow.attachmentTimelines.size(), 1u);
    ASSERT_EQ(slow.colorTimelines.size(), 1u);
    const auto& att = slow.attachmentTimelines[0];
    // Samples are indices into the slot's attachment list, and they switch at a key without any
    // blending. Colours do blend, as the half-red value below shows.
    EXPECT_EQ(att.Sample(0.5f), 0);
    EXPECT_EQ(att.Sample(1.5f), 1);
    EXPECT_EQ(att.Sample(2.6f), -1) << "null hides the slot";
    const Color mid = slow.colorTimelines[0].Sample(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-3f);
    EXPECT_NEAR(mid.a, 1.0f, 1e-3f);
}

TEST(TimelineTest, PosesMergeWithTheirBase) {
    const AnimationClip& wide = Clip("Wide");
    const BoneTimeline* rot = Timeline(wide, 1, BoneTimeline::Property::Rotate);
    const BoneTimeline* sx = Timeline(wide, 1, BoneTimeline::Property::ScaleX);
    const BoneTimeline* handX = Timeline(wide, 2, BoneTimeline::Property::X);
    // Stops the test here if a timeline is missing, because the lines below dereference all three
    // pointers.
    ASSERT_TRUE(rot && sx && handX);
    EXPECT_FLOAT_EQ(rot->Sample(0), 90.0f) << "from the base pose";
    EXPECT_FLOAT_EQ(sx->Sample(0), 2.0f) << "added by the pose itself";
    EXPECT_FLOAT_EQ(handX->Sample(0), 1.0f);
    // No timeline is different from a timeline of zeros: the bone's y is left alone when the clip
    // is sampled.
    EXPECT_EQ(Timeline(wide, 1, BoneTimeline::Property::Y), nullptr) << "values a pose leaves out get no timeline";
}

TEST(TimelineTest, EventsCarryTheirValuesInTimeOrder) {
    const AnimationClip& swing = Clip("Swing");
    ASSERT_EQ(swing.events.size(), 4u);
    EXPECT_EQ(swing.events[0].name, "start");
    EXPECT_EQ(swing.events[0].intValue, 7);
    EXPECT_EQ(swing.events[2].name, "b");
    EXPECT_FLOAT_EQ(swing.events[2].floatValue, 1.5f);
    EXPECT_EQ(swing.events[2].stringValue, "x");
    // Starts at 1 because each event is compared with the one before it. Equal times are allowed.
    for (std::size_t i = 1; i < swing.events.size(); ++i) EXPECT_LE(swing.events[i - 1].time, swing.events[i].time);
}

TEST(TimelineTest, SampleClipWritesOnlyWhatItKeys) {
    PoseBuffer pose;
    // Sampling writes by bone, slot and constraint index, so the buffer needs an entry for each of
    // them beforehand. The odd values 5, 6 and 7 for rotation, x and y make an untouched field
    // easy to recognise.
    pose.bones.assign(6, BoneLocal{5, 6, 7, 1, 1});
    pose.slotColors.assign(2, Color::White());
    pose.slotAttachments.assign(2, 0);
    pose.ikMix.assign(1, 0.0f);
    SampleClip(Clip("Swing"), 0.5f, pose);
    // Only the arm's rotation changes, from 5 to 0. Its x and the root's rotation keep their
    // filler values.
    EXPECT_FLOAT_EQ(pose.bones[1].rotation, 0.0f) << "halfway from -90 to 90";
    EXPECT_FLOAT_EQ(pose.bones[1].x, 6.0f) << "not keyed, left alone";
    EXPECT_FLOAT_EQ(pose.bones[0].rotation, 5.0f);
    // Sampled into the same buffer, where the constraint's mix still has its filler of 0, so the 1
    // must come from this clip.
    SampleClip(Clip("Reach"), 0.0f, pose);
    EXPECT_FLOAT_EQ(pose.ikMix[0], 1.0f);
}

// Every parser error is a clear message, never a crash or a half-built result.
TEST(SkeletonDataTest, RejectsBrokenFilesWithAReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each reason is a fragment of the expected message, long enough to show that the right check
    // fired. The number 1e39 fits a double but not a float, so the field's range check must catch
    // it, while 1e400 does not even fit a double and already fails while the JSON is read.
    const Case cases[] = {
        {"not json", "parse"},
        {R"({"bones": []})", "non-empty"},
        {R"({"bones": [{"name": "a"}, {"name": "b", "parent": "zz"}], "slots": []})", "must come before"},
        {R"({"bones": [{"name": "a"}, {"name": "a", "parent": "a"}], "slots": []})", "twice"},
        {R"({"bones": [{"name": "a"}, {"name": "b"}], "slots": []})", "no parent"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "nope"}]})", "unknown bone"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "x"}]})", "does not have"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachments": {"x": {"type": "blob"}}}]})", "unknown type"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "#zz"}]})", "colour"},
        {R"({"bones": [{"name": "a"}], "slots": [], "ragdoll": [{"bone": "a", "min": 10, "max": -10}]})", "limits"},
        // Numbers the physics engine would assert on, or that overflow the bone transforms:
        // rejected, naming the entry and the field.
        {R"({"bones": [{"name": "a", "x": 1e39}], "slots": []})", "bone \"a\": \"x\" must be a number from -100 to 100"},
        {R"({"bones": [{"name": "a", "scaleY": -1e39}], "slots": []})", "bone \"a\": \"scaleY\""},
        {R"({"bones": [{"name": "a", "rotation": "up"}], "slots": []})", "bone \"a\": \"rotation\" must be a number"},
        {R"({"bones": [{"name": "a"}], "slots": [], "ragdoll": [{"bone": "a", "radius": 1e-30}]})",
         "ragdoll bone \"a\": \"radius\" must be a number from 0.005 to 10"},
        {R"({"bones": [{"name": "a"}], "slots": [], "ragdoll": [{"bone": "a", "radius": 1e39}]})", "ragdoll bone \"a\": \"radius\""},
        {R"({"bones": [{"name": "a"}], "slots": [], "ragdoll": [{"bone": "a", "density": 0}]})", "\"density\""},
        {R"({"bones": [{"name": "a"}], "slots": [], "ragdoll": [{"bone": "a", "min": -1e30}]})", "\"min\""},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachments": {"x": {"radius": 1e-30}}}]})",
         "attachment \"x\": \"radius\""},
        {R"({"height": 1e400, "bones": [{"name": "a"}], "slots": []})", "number overflow"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(SkeletonData::Parse(c.json, "bad", error), nullptr) << c.json;
        // Checking the text as well as the null result makes sure a file is refused for the
        // intended fault and not for some other one.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " gave: " << error;
    }
}

TEST(AnimationLibraryTest, RejectsBrokenClipsWithAReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // The cases cover names that do not resolve, keys out of order or without a time, clips and
    // poses based on themselves, and values out of range. A duration of 0.5 with a key at 1 s is
    // refused rather than cut off, and 1e20 is beyond even a 64-bit integer.
    const Case cases[] = {
        {R"({"clips": {"A": {"keys": [{"t": 0, "pose": "missing"}]}}})", "unknown pose"},
        {R"({"clips": {"A": {"keys": [{"t": 0, "set": {"nobone": 1}}]}}})", "unknown bone"},
        {R"({"clips": {"A": {"keys": [{"t": 1}, {"t": 0.5}]}}})", "increase"},
        {R"({"clips": {"A": {"keys": [{"set": {"arm": 1}}]}}})", "time"},
        {R"({"clips": {"A": {"extends": "A"}}})", "extends itself"},
        {R"({"poses": {"p": {"$base": "p"}}, "clips": {"A": {"keys": [{"t": 0, "pose": "p"}]}}})", "extends itself"},
        {R"({"clips": {"A": {"keys": [{"t": 0, "curve": "wobbly"}]}}})", "unknown curve"},
        {R"({"clips": {"A": {"slots": {"nope": {}}}}})", "unknown slot"},
        {R"({"clips": {"A": {"duration": 0.5, "keys": [{"t": 1}]}}})", "shorter"},
        {R"({"clips": {"A": {"events": [{"name": "e"}]}}})", "time"},
        // Values that would carry infinities into the bones, or that no field can hold.
        {R"({"clips": {"A": {"keys": [{"t": 0, "set": {"arm": 1e39}}]}}})", "clip \"A\": bone \"arm\": \"r\" must be a number from -3600"},
        {R"({"clips": {"A": {"keys": [{"t": 0, "set": {"arm": {"x": -1e30}}}]}}})", "bone \"arm\": \"x\""},
        {R"({"clips": {"A": {"keys": [{"t": 1e39}]}}})", "clip \"A\" key: \"t\""},
        {R"({"clips": {"A": {"speed": 1e-30}}})", "clip \"A\": \"speed\""},
        {R"({"clips": {"A": {"events": [{"t": 0, "name": "e", "int": 1e20}]}}})", "clip \"A\" event: \"int\""},
        {R"({"clips": {"A": {"keys": [{"t": 0, "curve": [0, 1e39, 1, 1]}]}}})", "\"y1\""},
    };
    for (const Case& c : cases) {
        std::string error;
        // The skeleton is needed because clips refer to bones and slots by name, and only it can
        // tell that "nobone" or "nope" does not exist.
        EXPECT_EQ(AnimationLibrary::Parse(c.json, animtest::TestSkeleton(), error), nullptr) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " gave: " << error;
    }
}

// Deep values and long reference chains are refused quickly with a message, not followed
// until the stack ends.
TEST(AnimationLibraryTest, DeepValuesAndLongChainsAreRefused) {
    std::string poses = R"("p0": {"arm": 1})";
    // Every pose is based on the one before it, so resolving p5000 would mean following 5000 links
    // down to p0.
    for (int i = 1; i <= 5000; ++i)
        poses += ",\"p" + std::to_string(i) + "\": {\"$base\": \"p" + std::to_string(i - 1) + "\"}";
    std::string clips = R"("c0": {"keys": [{"t": 0}]})";
    for (int i = 1; i <= 5000; ++i)
        clips += ",\"c" + std::to_string(i) + "\": {\"extends\": \"c" + std::to_string(i - 1) + "\"}";
    // The text is a std::string here, as most of these inputs are put together at run time.
    struct Case {
        std::string json;
        const char* reason;
    };
    // Two limits are at work. Links between poses or clips, and brackets around a pose name, stop
    // at 32 levels, while plain JSON nesting stops at 64. The last case is a loop of three clips,
    // which is reported as a loop and not as too deep.
    const Case cases[] = {
        {"{\"poses\": {" + poses + "}, \"clips\": {\"A\": {\"keys\": [{\"t\": 0, \"pose\": \"p5000\"}]}}}",
         "references nest deeper than 32 levels"},
        {"{\"clips\": {" + clips + "}}", "references nest deeper than 32 levels"},
        {R"({"poses": {"p": {"arm": 1}}, "clips": {"A": {"keys": [{"t": 0, "pose": )" + std::string(50, '[') + "\"p\"" +
             std::string(50, ']') + "}]}}}",
         "references nest deeper than 32 levels"},
        {R"({"clips": {"A": {"keys": [{"t": 0, "set": )" + std::string(100000, '[') + std::string(100000, ']') + "}]}}}",
         "nested deeper than 64 levels"},
        {R"({"clips": {"A": {"extends": "B"}, "B": {"extends": "C"}, "C": {"extends": "A"}}})", "extends itself"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Only the first 60 characters are printed on failure, because some inputs are hundreds of
        // thousands of characters long.
        EXPECT_EQ(AnimationLibrary::Parse(c.json, animtest::TestSkeleton(), error), nullptr) << c.json.substr(0, 60);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json.substr(0, 60) << " gave: " << error;
    }
    // Thirty levels still load.
    std::string shortChain = R"("c0": {"keys": [{"t": 0}]})";
    // Thirty links, from c30 down to c0, stay below the limit of 32, so the limit does not get in
    // the way of reasonable chains.
    for (int i = 1; i <= 30; ++i)
        shortChain += ",\"c" + std::to_string(i) + "\": {\"extends\": \"c" + std::to_string(i - 1) + "\"}";
    std::string error;
    EXPECT_NE(AnimationLibrary::Parse("{\"clips\": {" + shortChain + "}}", animtest::TestSkeleton(), error), nullptr) << error;
}

TEST(AnimationLibraryTest, ExtendedClipsCopyTheirBase) {
    std::string error;
    auto lib = AnimationLibrary::Parse(R"({"clips": {
        "Base": {"keys": [{"t": 0, "set": {"arm": 10}}, {"t": 1, "set": {"arm": 20}}], "events": [{"t": 0.5, "name": "e"}]},
        "Copy": {"extends": "Base", "mixIn": 0.3},
        "Fast": {"extends": "Base", "speed": 2}}})",
                                       animtest::TestSkeleton(), error);
    // Must hold before the lookups below, which go through the library pointer. The parser's
    // message is printed if it does not.
    ASSERT_TRUE(lib) << error;
    const AnimationClip* copy = lib->Find("Copy");
    const AnimationClip* fast = lib->Find("Fast");
    ASSERT_TRUE(copy && fast);
    EXPECT_FLOAT_EQ(copy->duration, 1.0f);
    // A clip that adds nothing but a mix time takes over the keys, the length and the events of
    // its base.
    EXPECT_EQ(copy->events.size(), 1u);
    EXPECT_FLOAT_EQ(copy->mixIn, 0.3f);
    // Speed is worked into the times when the clip is loaded: at speed 2 the length of 1 s becomes
    // 0.5 s, and the event at 0.5 s moves to 0.25 s.
    EXPECT_FLOAT_EQ(fast->duration, 0.5f);
    EXPECT_FLOAT_EQ(fast->events[0].time, 0.25f);
}

} // namespace
