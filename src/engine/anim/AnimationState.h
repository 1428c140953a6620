#pragma once
// Plays clips of an AnimationLibrary on tracks and poses a Skeleton.
//
//   state.SetAnimation(0, "FistAttack2", false);   // replaces track 0 at once
//   state.AddAnimation(0, "FistIdle", true, 0);     // starts when the attack completes
//
// Timing. Update(delta) advances every track by delta * TimeScale() * entry->timeScale seconds.
// A queued entry starts when the entry before it reaches the queued entry's delay (seconds of that
// entry's track time); time left over in the frame carries into the new entry, so a long frame
// runs through several clips in order.
//
// Notifications. Start, Interrupt, End, Complete and Event are queued while Update runs and
// delivered to the listeners after it, in the order they happened, so a listener may call back in
// (set or add animations, add or remove listeners). Outside Update, SetAnimation and AddAnimation
// deliver what they queued before returning.
//  - Event: every event key once per pass over its time (each loop of a looping clip is a pass),
//    in time order; a key at time 0 fires when its pass starts.
//  - Complete: each time a pass ends (the clip's duration is reached; for a looping clip, every loop).
//  - Interrupt then End: an entry was replaced by SetAnimation or by the next queued entry. Queued
//    entries dropped by SetAnimation get End alone.
// An entry replaced by SetAnimation fires no more events, even if its clip had keys left; when a
// listener replaces it, events of that entry still waiting in the same delivery are dropped too.
//
// Cross-fade. A new entry fades in from the pose last applied on its track over its mixDuration
// (the clip's mixIn or the library's default; 0 means a hard cut).
//
// Lifetime. A TrackEntry* stays valid until its End notification has been delivered.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Connection.h"

namespace engine {

class Skeleton;
class AnimationState;

class TrackEntry {
public:
    const AnimationClip& Animation() const { return *clip; }
    const std::string& Name() const { return clip->name; }
    int TrackIndex() const { return track; }
    bool Loop() const { return loop; }
    // Seconds of this entry's own time since it started (not wrapped for loops).
    float TrackTime() const { return trackTime; }
    // Position in the clip: wrapped for looping entries, held at the end otherwise.
    float AnimationTime() const;
    // A non-looping entry that reached its end (it stays current, holding the last pose).
    bool IsComplete() const { return !loop && trackTime >= clip->duration; }
    float Delay() const { return delay; }

    float timeScale = 1.0f;
    float mixDuration = 0.0f;
    // Notifications for this entry alone, called before the state's listeners.
    std::function<void(const struct AnimationNotification&)> listener;

private:
    friend class AnimationState;
    const AnimationClip* clip = nullptr;
    int track = 0;
    bool loop = false;
    float delay = 0.0f;
    float trackTime = 0.0f;
    bool started = false; // the first pass began (events at time 0 have been considered)
    bool ended = false;
    bool muted = false; // replaced while notifications were being delivered: drop its pending events
    TrackEntry* next = nullptr;
};

struct AnimationNotification {
    enum class Type { Start, Interrupt, End, Complete, Event };
    Type type = Type::Start;
    TrackEntry* entry = nullptr;
    const EventKey* event = nullptr; // Event only
};

class AnimationState {
public:
    using Listener = std::function<void(const AnimationNotification&)>;

    explicit AnimationState(std::shared_ptr<const AnimationLibrary> library);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const AnimationLibrary& Library() const { return *library; }
    bool HasAnimation(std::string_view name) const { return library->Find(name) != nullptr; }

    // Replaces the track's entry at once and drops what was queued after it. nullptr (logged)
    // when the clip does not exist; the track is then left as it was.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    // Queues after the track's last entry. delay > 0: seconds after that entry started (in its
    // time); delay <= 0: when it completes (for a looping entry, its next loop end) plus delay.
    // On an empty track the entry starts after delay seconds. nullptr (logged) for an unknown clip.
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
    TrackEntry* GetCurrent(int track) const;
    // Name of the clip on the track, empty when the track is empty.
    std::string_view CurrentName(int track) const;
    void ClearTrack(int track);
    void ClearTracks();

    void Update(float deltaSeconds);
    // Poses the skeleton's bones, slot colours and attachments (world transforms not computed).
    void Apply(Skeleton& skeleton);

    float TimeScale() const { return timeScale; }
    // Negative values count as 0.
    void SetTimeScale(float scale) { timeScale = scale < 0.0f ? 0.0f : scale; }

    // Notifications (start, event, complete, end, ...) go to the listener until the returned
    // connection ends; a listener removed while notifications are delivered gets no more.
    //   engine::Connection c = state.Connect([](const AnimationNotification& n) { ... });
    [[nodiscard]] Connection Connect(Listener listener);

private:
    void RemoveListener(int id);

    struct Track {
        TrackEntry* current = nullptr;
        PoseBuffer output;   // what this track produced last time it was applied
        PoseBuffer snapshot; // fade-in source
        SampleCursor cursor;
        // The clip whose sample over the setup pose output last held, unmixed: output then still
        // has the setup values wherever that clip has no timeline, and needs no fresh copy.
        const AnimationClip* sampledOverSetup = nullptr;
        bool hasOutput = false;
        bool mixing = false;
        float mixTime = 0.0f;
        float mixDuration = 0.0f;
    };

    TrackEntry* NewEntry(int track, const AnimationClip& clip, bool loop);
    Track& EnsureTrack(int track);
    void SetCurrent(int track, TrackEntry* entry, bool interrupt);
    void EndEntry(TrackEntry* entry, bool interrupted);
    void DropQueue(TrackEntry* entry);
    void Advance(TrackEntry* entry, float fromTime, float toTime);
    void Queue(AnimationNotification::Type type, TrackEntry* entry, const EventKey* event = nullptr);
    void Drain();
    void FillSetup(PoseBuffer& pose, const SkeletonData& data) const;

    std::shared_ptr<const AnimationLibrary> library;
    std::vector<Track> tracks;
    std::vector<std::unique_ptr<TrackEntry>> entries;
    std::vector<AnimationNotification> queue;
    struct ListenerSlot {
        int id;
        Listener call;
    };
    std::vector<ListenerSlot> listeners;
    int nextListenerId = 1;
    std::shared_ptr<const char> alive = std::make_shared<const char>(); // watched by the connections
    int updating = 0;
    bool draining = false;
    float timeScale = 1.0f;
    PoseBuffer setup;
};

} // namespace engine
