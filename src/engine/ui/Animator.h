#pragma once
// Plays named states on user-interface objects. A state is a short clip of keyframed tracks:
// position (the anchored position), scale, rotation about z, alpha (the object's canvas group,
// else its graphic's colour alpha) and colour (its graphic's colour). A track acts on the
// animator's object or on a descendant named by a '/' path.
//
//   AnimatorClip show("Show");
//   show.Scale("", {{0.0f, {0.85f, 0.85f}}, {0.25f, {1, 1}}}, AnimatorClip::Curve::EaseOut)
//       .Alpha("", {{0.0f, 0.0f}, {0.2f, 1.0f}});
//   animator->AddState("Show", std::move(show));
//   animator->Play("Show");
//   if (animator->IsPlaying("Show") && animator->IsFinished()) ...
//
// States advance in LateUpdate on unscaled time by default, so menus animate while the game's
// time scale is 0. Play restarts the state and applies its first frame at once; a state that
// does not loop holds its last frame when done, or moves on to its `next` state.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class AnimatorClip {
public:
    enum class Property { Position, Scale, Rotation, Alpha, Color };
    // From a key to the next one.
    enum class Curve { Linear, EaseIn, EaseOut, EaseInOut, Step };

    struct Key {
        float time = 0.0f;
        float value[4] = {0, 0, 0, 0};
    };
    struct Track {
        std::string path; // "" is the animator's own object
        Property property = Property::Alpha;
        Curve curve = Curve::Linear;
        std::vector<Key> keys; // by time
    };
    struct FloatKey {
        float time;
        float value;
    };
    struct VectorKey {
        float time;
        Vector2 value;
    };
    struct ColorKey {
        float time;
        engine::Color value;
    };

    explicit AnimatorClip(std::string clipName = {}, bool looping = false) : name(std::move(clipName)), loop(looping) {}

    std::string name;
    bool loop = false;
    std::vector<Track> tracks;

    AnimatorClip& Position(std::string path, std::initializer_list<VectorKey> keys, Curve curve = Curve::Linear);
    AnimatorClip& Scale(std::string path, std::initializer_list<VectorKey> keys, Curve curve = Curve::Linear);
    AnimatorClip& Rotation(std::string path, std::initializer_list<FloatKey> keys, Curve curve = Curve::Linear);
    AnimatorClip& Alpha(std::string path, std::initializer_list<FloatKey> keys, Curve curve = Curve::Linear);
    AnimatorClip& Tint(std::string path, std::initializer_list<ColorKey> keys, Curve curve = Curve::Linear);

    // The time of the last key.
    float Length() const;
    // The track's value at time t (clamped to its keys).
    static void Evaluate(const Track& track, float t, float out[4]);
};

class Animator : public Component {
public:
    enum class UpdateMode { UnscaledTime, ScaledTime };

    UpdateMode updateMode = UpdateMode::UnscaledTime;
    float speed = 1.0f;
    std::string defaultState; // played when the animator is enabled and nothing plays

    // next: the state that follows when this one (not looping) ends; "" holds the last frame.
    void AddState(std::string name, AnimatorClip clip, std::string next = {});
    void AddState(std::string name, std::shared_ptr<const AnimatorClip> clip, std::string next = {});
    bool HasState(std::string_view name) const;

    // Starts a state from normalizedTime (0..1 of its length). An unknown state is logged and
    // nothing changes.
    void Play(std::string_view name, float normalizedTime = 0.0f);
    void Stop();
    const std::string& CurrentState() const { return current; }
    bool IsPlaying(std::string_view name) const { return !current.empty() && current == name; }
    // The current state does not loop and has reached its end.
    bool IsFinished() const { return finished; }
    float StateTime() const { return time; }
    float NormalizedTime() const;
    // Advances by delta seconds and applies the pose (LateUpdate does this each frame).
    void Advance(float delta);

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct State {
        std::string name;
        std::shared_ptr<const AnimatorClip> clip;
        std::string next;
    };
    const State* Find(std::string_view name) const;
    void Apply();

    std::vector<State> states;
    std::string current;
    const State* playing = nullptr;
    float time = 0.0f;
    bool finished = false;
    int playFrame = -1;
};

} // namespace engine
