// The fighters' skeleton and clips as the game uses them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/resources/Resources.h"

namespace {

using namespace engine;

// Prefixes of clip names: each is joined with suffixes such as Idle or Attack0. A new entry needs
// all seven clips listed in RequiredClips, or the tests below fail.
const char* const Categories[] = {"Fist", "Dagger", "Axe", "Spear", "Sword1h", "Sword2h"};

struct ContentFixture : ::testing::Test {
    static std::shared_ptr<const AnimationLibrary> library;
    static void SetUpTestSuite() {
        Resources::ConfigureSearchRoots("");
        library = AnimationLibrary::Load("Animations/Fighter");
    }
    const AnimationClip& Clip(const std::string& name) const { return *library->Find(name); }
    // The fighter's setup pose as a sample starts from it.
    static PoseBuffer SetupPose() {
        PoseBuffer setup;
        for (const BoneData& b : library->skeleton->bones) setup.bones.push_back(b.setup);
        for (const SlotData& s : library->skeleton->slots) {
            setup.slotColors.push_back(s.color);
            setup.slotAttachments.push_back(s.setupAttachment);
        }
        for (const IkConstraintData& c : library->skeleton->ikConstraints) setup.ikMix.push_back(c.setupMix);
        return setup;
    }
};
std::shared_ptr<const AnimationLibrary> ContentFixture::library;

// Eight fixed names and seven for each of six categories, 50 in all. FistIdle and FistAttack1 come
// up twice, which only means they are looked up twice.
std::vector<std::string> RequiredClips() {
    std::vector<std::string> names = {"FistRun", "Run", "Block0", "Block1", "UnarmedIdle", "CatchingBox",
                                      // the tutorial's demonstration figures
                                      "FistIdle", "FistAttack1"};
    for (const char* c : Categories) {
        const std::string id = c;
        for (const char* suffix : {"Idle", "Attack0", "Attack1", "Attack2", "Attack3", "Fatality", "FatalityGotHit"})
            names.push_back(id + suffix);
    }
    return names;
}

TEST_F(ContentFixture, EveryClipTheGameAsksForExists) {
    ASSERT_NE(library, nullptr) << "the fighters' library loads";
    for (const std::string& name : RequiredClips()) {
        const AnimationClip* clip = library->Find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->duration, 0.0f) << name;
        EXPECT_FALSE(clip->boneTimelines.empty()) << name;
    }
}

TEST_F(ContentFixture, TheBonesAndSlotsTheGameFollowsExist) {
    const SkeletonData& data = *library->skeleton;
    for (const char* bone : {"root", "hip", "torso", "head", "hat", "belt", "handFront", "handBack", "weaponMain",
                             "weaponOff", "weapon2h", "gift"})
        EXPECT_GE(data.FindBone(bone), 0) << bone;
    for (const char* slot : {"hat", "weaponMain", "weaponOff", "weapon2h", "gift"}) {
        const int index = data.FindSlot(slot);
        // A missing slot gives a negative index, so the test must stop here before the cast turns
        // it into a huge one.
        ASSERT_GE(index, 0) << slot;
        const auto& attachments = data.slots[static_cast<std::size_t>(index)].attachments;
        ASSERT_FALSE(attachments.empty());
        EXPECT_EQ(attachments[0].type, AttachmentData::Type::Sprite) << slot << " shows pictures set at run time";
    }
    EXPECT_FALSE(data.ragdoll.empty());
    EXPECT_EQ(data.bones[static_cast<std::size_t>(data.ragdoll.front().bone)].name, "hip") << "the ragdoll's root";
}

// Returns the matching events in the clip's own order. The pointers lead into the clip's event
// list, so the clip must outlive them; the loop takes references for the same reason.
std::vector<const EventKey*> Named(const AnimationClip& clip, const std::string& name) {
    std::vector<const EventKey*> found;
    for (const EventKey& e : clip.events)
        if (e.name == name) found.push_back(&e);
    return found;
}

// One clip serves both the enemy's killing strike and the player's finishing move, so its events
// must mean the right thing to both handlers.
TEST_F(ContentFixture, KillingStrikesSignalStartBlowsAndEnd) {
    for (const char* c : Categories) {
        const AnimationClip& strike = Clip(std::string(c) + "Fatality");
        const auto fatality = Named(strike, "Fatality");
        // The size is asserted first because the lines below index the list. The three events must
        // come in time order with the values 1, 0, 2, and the single Speed event falls between the
        // first two.
        ASSERT_EQ(fatality.size(), 3u) << c;
        EXPECT_EQ(fatality[0]->intValue, 1) << c << ": start (revive offer, trails on)";
        EXPECT_EQ(fatality[1]->intValue, 0) << c << ": the killing blow";
        EXPECT_EQ(fatality[2]->intValue, 2) << c << ": the end (game over, belt gift)";
        EXPECT_LT(fatality[0]->time, fatality[1]->time);
        EXPECT_LT(fatality[1]->time, fatality[2]->time);
        EXPECT_LE(fatality[2]->time, strike.duration);
        const auto speed = Named(strike, "Speed");
        ASSERT_EQ(speed.size(), 1u) << c;
        EXPECT_FLOAT_EQ(speed[0]->floatValue, 1.0f) << c << ": the first blow lands";
        EXPECT_GT(speed[0]->time, fatality[0]->time);
        EXPECT_LT(speed[0]->time, fatality[1]->time);
        EXPECT_LE(strike.duration, 2.0f) << c << ": short";

        // The struck figure: no event that a fighter's handler would take for a blow or an ending.
        const AnimationClip& struck = Clip(std::string(c) + "FatalityGotHit");
        EXPECT_TRUE(Named(struck, "Fatality").empty()) << c;
        // The two clips' times are compared directly, as though both begin at the same moment. A
        // struck clip without Speed events passes.
        for (const EventKey* s : Named(struck, "Speed")) {
            EXPECT_GT(s->floatValue, 0.0f) << c;
            EXPECT_NE(s->floatValue, 1.0f) << c;
            EXPECT_GT(s->time, fatality[1]->time) << c << ": slow motion only after the killing blow";
        }
    }
}

TEST_F(ContentFixture, OnlyTheGiftClipCatches) {
    for (const auto& clip : library->Clips()) {
        // The spelling has to match the event name in the clip data exactly; a corrected spelling
        // in one place alone would find nothing.
        const auto cought = Named(*clip, "Cought");
        if (clip->name == "CatchingBox") {
            ASSERT_EQ(cought.size(), 1u);
            EXPECT_GT(cought[0]->time, 0.2f) << "after the gift has had time to fall";
            EXPECT_LT(cought[0]->time, clip->duration);
        } else {
            EXPECT_TRUE(cought.empty()) << clip->name;
        }
        // Both the strike and the GotHit clips carry this word in their names and have their own
        // rules in the test above. In the others, neither event may appear.
        if (clip->name.find("Fatality") == std::string::npos) {
            EXPECT_TRUE(Named(*clip, "Fatality").empty()) << clip->name;
            EXPECT_TRUE(Named(*clip, "Speed").empty()) << clip->name;
        }
    }
}

// Strikes fit the fighter's tenth-of-a-second dash and recover quickly.
TEST_F(ContentFixture, AttacksAreQuick) {
    for (const char* c : Categories)
        for (int n = 0; n < 4; ++n) {
            const AnimationClip& attack = Clip(std::string(c) + "Attack" + std::to_string(n));
            EXPECT_LE(attack.duration, 0.5f) << attack.name;
            EXPECT_GE(attack.mixIn, 0.0f) << attack.name;
            EXPECT_LE(attack.mixIn, 0.05f) << attack.name << ": snaps into the strike";
        }
}

// Posed world positions of every bone of a clip at a time.
std::vector<Vector2> PosedAt(const std::shared_ptr<const AnimationLibrary>& library, const std::string& clip, float time) {
    // A fresh state has no earlier pose to fade from, so the result is the clip alone. World
    // positions are valid only after Apply has set the local pose and UpdateWorldTransform has
    // run.
    AnimationState state(library);
    Skeleton skeleton(library->skeleton);
    // Played without looping, so a time equal to the duration holds the last pose. A looping entry
    // could wrap to the first pose there, and LoopsJoinWithoutAJump would compare the start with
    // itself.
    state.SetAnimation(0, clip, false);
    state.Update(time);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    std::vector<Vector2> out;
    for (const Bone& b : skeleton.Bones()) out.push_back(b.WorldPosition());
    return out;
}

TEST_F(ContentFixture, LoopsJoinWithoutAJump) {
    std::vector<std::string> loops = {"FistRun", "Run", "UnarmedIdle"};
    for (const char* c : Categories) loops.push_back(std::string(c) + "Idle");
    for (const std::string& name : loops) {
        const auto start = PosedAt(library, name, 0.0f);
        const auto end = PosedAt(library, name, Clip(name).duration);
        // Every bone is compared, so a jump in a single hand or foot is enough to fail, and the
        // message names the bone.
        for (std::size_t i = 0; i < start.size(); ++i)
            EXPECT_LT(Vector2::Distance(start[i], end[i]), 1e-3f) << name << " bone " << library->skeleton->bones[i].name;
    }
}

TEST_F(ContentFixture, StancesStandOnTheGround) {
    const SkeletonData& data = *library->skeleton;
    // Indexes from the skeleton data are used directly on PosedAt's result, so both must list the
    // bones in the same order.
    const auto ankleBack = static_cast<std::size_t>(data.FindBone("footBack"));
    const auto ankleFront = static_cast<std::size_t>(data.FindBone("footFront"));
    const auto head = static_cast<std::size_t>(data.FindBone("head"));
    std::vector<std::string> stances = {"UnarmedIdle", "Block0", "Block1"};
    for (const char* c : Categories) {
        stances.push_back(std::string(c) + "Idle");
        stances.push_back(std::string(c) + "Attack0");
    }
    for (const std::string& name : stances) {
        const auto pose = PosedAt(library, name, 0.0f);
        // Both ankle bones must lie between 0.04 and 0.06 in the first pose, so a stance that
        // floats or sinks by more than a hundredth fails.
        EXPECT_NEAR(pose[ankleBack].y, 0.05f, 0.01f) << name << ": the legs reach the floor";
        EXPECT_NEAR(pose[ankleFront].y, 0.05f, 0.01f) << name;
        EXPECT_GT(pose[head].y, 1.2f) << name << ": standing up";
    }
    // The whole figure is about 1.8 units tall standing.
    const auto stand = PosedAt(library, "UnarmedIdle", 0.0f);
    // The two offsets add 0.325 above the head bone, so the bone itself must stand between about
    // 1.395 and 1.555.
    EXPECT_NEAR(stand[head].y + 0.18f + 0.145f, 1.8f, 0.08f);
}

// Posing keeps what it computed while a bone's inputs stay, and computes the bones the leg and
// grip reaches turn once, after the reaches: a figure posed frame after frame must come out bit
// for bit as a fresh one given the same local values, reach mixes and mirroring.
TEST_F(ContentFixture, PosingFrameAfterFrameMatchesAFreshPose) {
    Skeleton posed(library->skeleton);
    AnimationState state(library);
    int frame = 0;
    for (const auto& clip : library->Clips()) {
        state.SetAnimation(0, clip->name, true); // cross-fades from the clip before
        for (int i = 0; i < 40; ++i, ++frame) {
            if (frame % 37 == 0) posed.SetFlipX(!posed.FlipX());
            // Some frames stand still: the kept transforms are used rather than recomputed.
            state.Update(i % 5 == 4 ? 0.0f : 1.0f / 60.0f);
            state.Apply(posed);
            std::vector<BoneLocal> locals;
            for (const Bone& b : posed.Bones()) locals.push_back(b.local);
            const std::vector<float> mix = posed.IkMix();
            posed.UpdateWorldTransform();

            Skeleton fresh(library->skeleton);
            for (std::size_t b = 0; b < locals.size(); ++b) fresh.Bones()[b].local = locals[b];
            fresh.IkMix() = mix;
            fresh.SetFlipX(posed.FlipX());
            fresh.UpdateWorldTransform();
            for (std::size_t b = 0; b < locals.size(); ++b) {
                const Bone& p = posed.Bones()[b];
                const Bone& f = fresh.Bones()[b];
                ASSERT_EQ(std::memcmp(&p.world, &f.world, sizeof(BoneTransform)), 0)
                    << clip->name << " frame " << i << ": bone " << p.data->name;
                ASSERT_EQ(std::memcmp(&p.local, &f.local, sizeof(BoneLocal)), 0)
                    << clip->name << " frame " << i << ": reach result of bone " << p.data->name;
            }
        }
    }
}

// A sample that starts its key search where the last one ended gives what a full search gives,
// whichever way time moves (forward frame by frame, wrapping round a loop, back), and from a
// cursor holding nonsense; so does one that shares a search among timelines keyed alike, and
// a clip never indexed for that (made by hand) is sampled timeline by timeline.
TEST_F(ContentFixture, SamplingFromACursorMatchesAFullSearch) {
    const PoseBuffer setup = SetupPose();
    int shared = 0;
    for (const auto& loaded : library->Clips()) {
        if (loaded->keyGrids.size() < loaded->boneTimelines.size()) ++shared;
        AnimationClip unindexed = *loaded;
        unindexed.keyGrids.clear();
        unindexed.boneTimelineGrid.clear();
        for (const AnimationClip* clip : {static_cast<const AnimationClip*>(loaded.get()), static_cast<const AnimationClip*>(&unindexed)}) {
            SampleCursor cursor;
            cursor.clip = clip;
            const std::size_t searches = clip->keyGrids.empty() ? clip->boneTimelines.size() : clip->keyGrids.size();
            cursor.keys.assign(searches + clip->ikTimelines.size(), 0);
            for (std::size_t i = 0; i < cursor.keys.size(); ++i) cursor.keys[i] = static_cast<int>(i % 4) * 1000 - 1001;
            std::vector<float> times;
            for (float t = -0.1f; t < clip->duration * 2.0f + 0.1f; t += 1.0f / 60.0f) times.push_back(std::fmod(t, clip->duration + 0.05f));
            for (float t : {clip->duration, 0.0f, clip->duration * 0.7f, clip->duration * 0.1f, 1e9f}) times.push_back(t);
            for (float t : times) {
                PoseBuffer full = setup, fromCursor = setup;
                SampleClip(*clip, t, full);
                SampleClip(*clip, t, fromCursor, cursor);
                ASSERT_EQ(std::memcmp(full.bones.data(), fromCursor.bones.data(), full.bones.size() * sizeof(BoneLocal)), 0)
                    << clip->name << (clip == &unindexed ? " (not indexed)" : "") << " at " << t;
                ASSERT_EQ(full.ikMix, fromCursor.ikMix) << clip->name << " at " << t;
            }
        }
    }
    EXPECT_GT(shared, 0) << "the fighter's clips key whole poses: their timelines share searches";
}

// A track that has finished fading into its clip, or was cleared and started on it afresh, shows
// that clip over the setup pose and nothing of the clip before it, though it reuses its pose
// buffer from frame to frame.
TEST_F(ContentFixture, AFinishedFadeShowsTheClipOverTheSetupPose) {
    const PoseBuffer setup = SetupPose();
    Skeleton skeleton(library->skeleton);
    AnimationState state(library);
    const auto& clips = library->Clips();
    for (std::size_t c = 0; c < clips.size(); ++c) {
        // Each clip after one that keys other bones (the library's order mixes them well).
        const AnimationClip& clip = *clips[(c * 7) % clips.size()];
        if (c % 2 == 1) state.ClearTrack(0); // no fade: the next clip cuts in
        TrackEntry* entry = state.SetAnimation(0, clip.name, true);
        ASSERT_NE(entry, nullptr);
        for (int frame = 0; frame < 30; ++frame) {
            state.Update(1.0f / 60.0f);
            state.Apply(skeleton);
        }
        PoseBuffer expected = setup;
        SampleClip(clip, entry->AnimationTime(), expected);
        for (std::size_t b = 0; b < expected.bones.size(); ++b)
            ASSERT_EQ(std::memcmp(&skeleton.Bones()[b].local, &expected.bones[b], sizeof(BoneLocal)), 0)
                << clip.name << ": bone " << skeleton.Bones()[b].data->name;
        for (std::size_t s = 0; s < expected.slotColors.size(); ++s) {
            EXPECT_EQ(skeleton.Slots()[s].color, expected.slotColors[s]) << clip.name;
            EXPECT_EQ(skeleton.Slots()[s].attachment, expected.slotAttachments[s]) << clip.name;
        }
        EXPECT_EQ(skeleton.IkMix(), expected.ikMix) << clip.name;
    }
}

} // namespace
