/*
 * Builds keyframe clips and plays them as named states on scene objects. The clip builders turn
 * typed keys into tracks of four floats sorted by time, which Length and Evaluate rely on. Play
 * selects a state and poses it at once; after that LateUpdate feeds frame time to Advance, which
 * moves the clock, wraps or ends the clip, and calls Apply to write the sampled values to the
 * targets. The playing pointer refers into the states vector, so whatever grows that vector must
 * look it up again.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Maps progress between two keys, 0..1, to a blend factor. EaseInOut joins two parabolas at the
// middle: 0.25 gives 0.125 and 0.75 gives 0.875. Step stays at 0, so the earlier key's value holds
// until the next key is reached.
float Ease(AnimatorClip::Curve curve, float t) {
    switch (curve) {
    case AnimatorClip::Curve::Linear: return t;
    case AnimatorClip::Curve::EaseIn: return t * t;
    case AnimatorClip::Curve::EaseOut: return 1.0f - (1.0f - t) * (1.0f - t);
    case AnimatorClip::Curve::EaseInOut: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case AnimatorClip::Curve::Step: return 0.0f;
    }
    return t;
}

AnimatorClip::Track MakeTrack(std::string path, AnimatorClip::Property property, AnimatorClip::Curve curve) {
    AnimatorClip::Track track;
    track.path = std::move(path);
    track.property = property;
    track.curve = curve;
    return track;
}

// Stable, so keys with equal times keep the order they were written in, which decides the value
// after a jump. Tracks added to a clip without these builders need the same ordering.
void SortKeys(AnimatorClip::Track& track) {
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const AnimatorClip::Key& a, const AnimatorClip::Key& b) { return a.time < b.time; });
}

} // namespace

// Position uses the first two of a key's four floats, and Apply reads them back by the same index;
// the rest stay 0.
AnimatorClip& AnimatorClip::Position(std::string path, std::initializer_list<VectorKey> keys, Curve curve) {
    Track track = MakeTrack(std::move(path), Property::Position, curve);
    for (const VectorKey& k : keys) track.keys.push_back({k.time, {k.value.x, k.value.y, 0, 0}});
    SortKeys(track);
    tracks.push_back(std::move(track));
    return *this;
}

AnimatorClip& AnimatorClip::Scale(std::string path, std::initializer_list<VectorKey> keys, Curve curve) {
    Track track = MakeTrack(std::move(path), Property::Scale, curve);
    for (const VectorKey& k : keys) track.keys.push_back({k.time, {k.value.x, k.value.y, 0, 0}});
    SortKeys(track);
    tracks.push_back(std::move(track));
    return *this;
}

AnimatorClip& AnimatorClip::Rotation(std::string path, std::initializer_list<FloatKey> keys, Curve curve) {
    Track track = MakeTrack(std::move(path), Property::Rotation, curve);
    for (const FloatKey& k : keys) track.keys.push_back({k.time, {k.value, 0, 0, 0}});
    SortKeys(track);
    tracks.push_back(std::move(track));
    return *this;
}

AnimatorClip& AnimatorClip::Alpha(std::string path, std::initializer_list<FloatKey> keys, Curve curve) {
    Track track = MakeTrack(std::move(path), Property::Alpha, curve);
    for (const FloatKey& k : keys) track.keys.push_back({k.time, {k.value, 0, 0, 0}});
    SortKeys(track);
    tracks.push_back(std::move(track));
    return *this;
}

AnimatorClip& AnimatorClip::Tint(std::string path, std::initializer_list<ColorKey> keys, Curve curve) {
    Track track = MakeTrack(std::move(path), Property::Color, curve);
    for (const ColorKey& k : keys) track.keys.push_back({k.time, {k.value.r, k.value.g, k.value.b, k.value.a}});
    SortKeys(track);
    tracks.push_back(std::move(track));
    return *this;
}

float AnimatorClip::Length() const {
    float length = 0.0f;
    for (const Track& track : tracks)
        if (!track.keys.empty()) length = std::max(length, track.keys.back().time);
    return length;
}

void AnimatorClip::Evaluate(const Track& track, float t, float out[4]) {
    if (track.keys.empty()) return;
    const Key* before = &track.keys.front();
    const Key* after = before;
    if (t <= track.keys.front().time) {
        after = before;
    } else if (t >= track.keys.back().time) {
        before = after = &track.keys.back();
    } else {
        for (std::size_t i = 0; i + 1 < track.keys.size(); ++i)
            if (t >= track.keys[i].time && t < track.keys[i + 1].time) {
                before = &track.keys[i];
                after = &track.keys[i + 1];
                break;
            }
    }
    const float span = after->time - before->time;
    // At or beyond the ends both pointers name the same key, so span is 0; the test avoids
    // dividing by it and yields that key's value.
    const float f = span > 0.0f ? Ease(track.curve, (t - before->time) / span) : 0.0f;
    for (int i = 0; i < 4; ++i) out[i] = before->value[i] + (after->value[i] - before->value[i]) * f;
}

void Animator::AddState(std::string name, AnimatorClip clip, std::string next) {
    AddState(std::move(name), std::make_shared<const AnimatorClip>(std::move(clip)), std::move(next));
}

void Animator::AddState(std::string name, std::shared_ptr<const AnimatorClip> clip, std::string next) {
    // Copied before the vector can grow, because playing would dangle after a reallocation and its
    // name could no longer be read.
    const std::string playingName = playing ? playing->name : std::string();
    for (State& s : states)
        if (s.name == name) {
            // Replacing in place keeps the state's address, so playing stays valid and a running
            // state goes on with the new clip from its current time.
            s.clip = std::move(clip);
            s.next = std::move(next);
            return;
        }
    states.push_back({std::move(name), std::move(clip), std::move(next)});
    // The vector may have moved: find the playing state again.
    playing = playingName.empty() ? nullptr : Find(playingName);
}

const Animator::State* Animator::Find(std::string_view name) const {
    for (const State& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animator::HasState(std::string_view name) const { return Find(name) != nullptr; }

// A state whose clip is null is treated like an unknown one, and whatever was playing carries on.
void Animator::Play(std::string_view name, float normalizedTime) {
    const State* state = Find(name);
    if (!state || !state->clip) {
        Log::Warning("[Animator] " + Object().Name() + " has no state \"" + std::string(name) + "\"");
        return;
    }
    playing = state;
    current = state->name;
    const float length = state->clip->Length();
    time = std::clamp(normalizedTime, 0.0f, 1.0f) * length;
    // A clip of length 0 that does not loop is finished right away. Moving on to the next state is
    // left to Advance.
    finished = !state->clip->loop && time >= length;
    playFrame = Time::FrameCount();
    Apply();
}

// The targets keep the pose last applied. With playing cleared, the next OnEnable can start the
// default state again.
void Animator::Stop() {
    playing = nullptr;
    current.clear();
    finished = false;
}

float Animator::NormalizedTime() const {
    if (!playing || !playing->clip) return 0.0f;
    const float length = playing->clip->Length();
    // A clip without length counts as complete, which also avoids dividing by zero.
    return length > 0.0f ? time / length : 1.0f;
}

// A state still playing from before the object was disabled keeps its time and is not restarted.
void Animator::OnEnable() {
    if (!playing && !defaultState.empty()) Play(defaultState);
}

void Animator::LateUpdate() {
    if (!playing) return;
    // The frame Play was called in already shows the state's first frame.
    if (playFrame == Time::FrameCount()) return;
    const float delta = updateMode == UpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    Advance(delta);
}

void Animator::Advance(float delta) {
    if (!playing || !playing->clip) return;
    const AnimatorClip& clip = *playing->clip;
    const float length = clip.Length();
    time += delta * speed;
    if (clip.loop) {
        // fmod keeps the sign of its first argument, so time is raised to 0 first. With length
        // 0.5, a time of 0.55 wraps to 0.05, and exactly 0.5 wraps to 0.
        time = length > 0.0f ? std::fmod(std::max(time, 0.0f), length) : 0.0f;
    } else if (time >= length) {
        const float over = time - length;
        time = length;
        finished = true;
        if (!playing->next.empty() && Find(playing->next)) {
            // Poses the ending state at its last key first, since the next state may not animate
            // the same properties and would otherwise leave them short of their final values.
            Apply();
            const std::string next = playing->next;
            Play(next);
            if (over > 0.0f && playing) {
                // Play has just marked this frame as already shown; clearing the mark lets a
                // LateUpdate later in the same frame advance the state.
                playFrame = -1;
                // Passes on the time left over so chained states lose none. It is divided by speed
                // because Advance multiplies again: at length 0.25 and speed 2, a time of 0.40
                // leaves 0.15, passed on as 0.075 seconds.
                Advance(over / (speed != 0.0f ? speed : 1.0f));
            }
            return;
        }
    }
    Apply();
}

// Targets are looked up on every call, so a missing descendant is skipped now and picked up once
// it exists. Tracks run in order, and a later one overwrites an earlier one on the same property.
void Animator::Apply() {
    if (!playing || !playing->clip) return;
    for (const AnimatorClip::Track& track : playing->clip->tracks) {
        SceneObject* target = track.path.empty() ? &Object() : Object().Find(track.path);
        if (!target) continue;
        float v[4] = {0, 0, 0, 0};
        AnimatorClip::Evaluate(track, time, v);
        switch (track.property) {
        case AnimatorClip::Property::Position: {
            // Only x and y are animated; z is read back and kept, as it is for scale.
            const Vector3 p = target->LocalPosition();
            target->SetLocalPosition({v[0], v[1], p.z});
            break;
        }
        case AnimatorClip::Property::Scale: {
            const Vector3 s = target->LocalScale();
            target->SetLocalScale({v[0], v[1], s.z});
            break;
        }
        case AnimatorClip::Property::Rotation: {
            const Vector3 e = target->LocalEulerAngles();
            target->SetLocalEulerAngles({e.x, e.y, v[0]});
            break;
        }
        case AnimatorClip::Property::Alpha:
            // The canvas group takes precedence, and the graphic's own alpha is then left alone.
            if (CanvasGroup* group = target->GetComponent<CanvasGroup>())
                group->alpha = v[0];
            else if (Graphic* graphic = target->GetComponent<Graphic>())
                graphic->color.a = v[0];
            break;
        case AnimatorClip::Property::Color:
            if (Graphic* graphic = target->GetComponent<Graphic>()) graphic->color = {v[0], v[1], v[2], v[3]};
            break;
        }
    }
}

} // namespace engine
