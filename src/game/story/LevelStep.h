#pragma once
// The steps a story level is scripted with. The runner (StoryManager) calls Start() once when a
// step becomes current and Update() once per frame from the next frame on, until it returns
// true. Times are unscaled engine seconds, so a paused game does not hold a level up; only the
// object movement advances by scaled frame time. Two constructors act while the queue is built:
// the summon step spawns its opponent and the tip step names it on the boss bar.
//
// Borrowed scene objects (skeletons, targets, the opponent) live as long as the scene; a step
// given none of them does what it can and says so in the log.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
class SkeletonAnimation;
} // namespace engine

namespace Korvan {

class Npc;

class LevelStep {
public:
    virtual ~LevelStep() = default;
    float startTime = 0.0f;
    virtual void Start();
    // True when the step is done.
    virtual bool Update();

protected:
    static float Now();
};

class LevelStep_Wait : public LevelStep {
public:
    explicit LevelStep_Wait(float durationIn) : duration(durationIn) {}
    float duration;
    void Start() override;
    bool Update() override;
};

class LevelStep_Animation : public LevelStep {
public:
    LevelStep_Animation(engine::SkeletonAnimation* skeletonIn, std::string animationNameIn, bool loopIn, float durationIn, bool flipIn)
        : skeleton(skeletonIn), animationName(std::move(animationNameIn)), loop(loopIn), duration(durationIn), flip(flipIn) {}
    engine::SkeletonAnimation* skeleton;
    std::string animationName;
    bool loop;
    float duration;
    bool flip;
    void Start() override;
    bool Update() override;
};

class LevelStep_CameraFocus : public LevelStep {
public:
    LevelStep_CameraFocus(engine::SceneObject* target1In, engine::SceneObject* target2In, engine::Vector3 targetPositionIn,
                          engine::Vector3 offsetIn)
        : target1(target1In), target2(target2In), targetPosition(targetPositionIn), offset(offsetIn) {}
    engine::SceneObject* target1;
    engine::SceneObject* target2;
    engine::Vector3 targetPosition;
    engine::Vector3 offset;
    engine::SceneObject* chaser = nullptr;
    void Start() override;
    bool Update() override;
};

class LevelStep_NpcEdit : public LevelStep {
public:
    static constexpr int OwnCopyHits = 500;
    static constexpr float MaxSpeed = 5.5f;

    LevelStep_NpcEdit(Npc* npcIn, int levelIn, float speedIn) : npc(npcIn), level(levelIn), speed(speedIn) {}
    Npc* npc;
    int level;
    float speed;
    void Start() override;
    bool Update() override;

    // Hit sides added to the opponent of a level (the champion's copy above level 15).
    static int HitCount(int level);
    // The opponent's running speed at a level.
    static float SpeedFor(int level);
};

class LevelStep_ObjectMovement : public LevelStep {
public:
    LevelStep_ObjectMovement(engine::SceneObject* objectToMoveIn, float durationIn, bool deactivateWhenCompleteIn)
        : objectToMove(objectToMoveIn), duration(durationIn), deactivateWhenComplete(deactivateWhenCompleteIn) {}
    engine::SceneObject* objectToMove;
    float duration;
    bool deactivateWhenComplete;
    engine::Vector3 targetPosition, originalPosition, step;
    float elapsedTime = 0.0f;
    void Start() override;
    bool Update() override;
};

class LevelStep_Speech : public LevelStep {
public:
    LevelStep_Speech(std::string textIn, engine::SceneObject* targetObjectIn, float durationIn, bool timedIn)
        : text(std::move(textIn)), targetObject(targetObjectIn), duration(durationIn), timed(timedIn) {}
    std::string text;
    engine::SceneObject* targetObject;
    float duration;
    bool timed;
    bool textEnded = false;
    void Start() override;
    bool Update() override;
};

class LevelStep_SummonNpc : public LevelStep {
public:
    // Spawns the opponent at once when isMiniboss is set (the later steps refer to it).
    LevelStep_SummonNpc(engine::Color color, int side, float waitTime, float scale, bool isMiniboss, std::string weaponString,
                        std::string hatString);
    engine::Color color;
    int side;
    float waitTime;
    float scale;
    bool isMiniboss;
    std::string weaponString;
    std::string hatString;
    engine::Vector3 summonPos;
    Npc* miniBoss = nullptr;
    void Start() override;
    bool Update() override;
};

class LevelStep_Tip : public LevelStep {
public:
    // A non-empty text names the opponent on the boss bar at once, without its "#" markers.
    LevelStep_Tip(std::string text, bool open, float duration, bool timed);
    std::string text;
    bool open;
    float duration;
    bool timed;
    void Start() override;
    bool Update() override;
};

// The right border of the view on the fighting plane (world x).
float StoryRightEdge();

} // namespace Korvan
