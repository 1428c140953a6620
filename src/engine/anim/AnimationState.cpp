/*
 * Plays clips on numbered tracks in two phases: Update moves time forward and Apply turns the
 * result into a pose. A track's current entry heads a chain of queued entries linked by next,
 * while the entries vector owns them. State changes only append notifications; Drain delivers them
 * once no update is running, then frees the ended entries. Apply layers the tracks in index order,
 * each starting from the pose of the one below, and keeps a track's output because its next fade
 * starts from there.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

// A pathological frame (hours long on a short loop) must not stall the game.
constexpr long MaxPassesPerUpdate = 100000;

BoneLocal MixBone(const BoneLocal& a, const BoneLocal& b, float t) {
    return {a.rotation + Mathf::DeltaAngle(a.rotation, b.rotation) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
            a.scaleX + (b.scaleX - a.scaleX) * t, a.scaleY + (b.scaleY - a.scaleY) * t};
}

} // namespace

// With a duration of 2, a track time of 5 gives 2 for a one-shot and 1 for a loop; at exactly 4
// the loop is back at 0. A loop without length returns before fmod would divide by zero.
float TrackEntry::AnimationTime() const {
    const float d = clip->duration;
    if (!loop) return std::min(trackTime, d);
    if (d <= 0.0f) return 0.0f;
    return std::fmod(trackTime, d);
}

AnimationState::AnimationState(std::shared_ptr<const AnimationLibrary> animationLibrary) : library(std::move(animationLibrary)) {
    FillSetup(setup, *library->skeleton);
}

AnimationState::~AnimationState() = default;

void AnimationState::FillSetup(PoseBuffer& pose, const SkeletonData& data) const {
    pose.bones.clear();
    for (const BoneData& b : data.bones) pose.bones.push_back(b.setup);
    pose.slotColors.clear();
    pose.slotAttachments.clear();
    for (const SlotData& s : data.slots) {
        pose.slotColors.push_back(s.color);
        pose.slotAttachments.push_back(s.setupAttachment);
    }
    pose.ikMix.clear();
    for (const IkConstraintData& c : data.ikConstraints) pose.ikMix.push_back(c.setupMix);
}

// Growing the vector can move the tracks and invalidate Track references taken earlier. SetCurrent
// calls this again while its caller holds one, which works because the track exists by then.
AnimationState::Track& AnimationState::EnsureTrack(int track) {
    if (static_cast<int>(tracks.size()) <= track) tracks.resize(static_cast<std::size_t>(track) + 1);
    return tracks[static_cast<std::size_t>(track)];
}

// Entries are allocated one by one, so the raw pointers in tracks, next links and notifications
// survive growth of the vector.
TrackEntry* AnimationState::NewEntry(int track, const AnimationClip& clip, bool loop) {
    auto entry = std::make_unique<TrackEntry>();
    entry->clip = &clip;
    entry->track = track;
    entry->loop = loop;
    entries.push_back(std::move(entry));
    return entries.back().get();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks.size())) return nullptr;
    return tracks[static_cast<std::size_t>(track)].current;
}

std::string_view AnimationState::CurrentName(int track) const {
    const TrackEntry* e = GetCurrent(track);
    return e ? std::string_view(e->Name()) : std::string_view();
}

void AnimationState::Queue(AnimationNotification::Type type, TrackEntry* entry, const EventKey* event) {
    queue.push_back({type, entry, event});
}

// The ended flag keeps End to one per entry. Muting happens only while Drain is delivering; in an
// ordinary update, events the entry passed before it was replaced still go out.
void AnimationState::EndEntry(TrackEntry* entry, bool interrupted) {
    if (!entry || entry->ended) return;
    if (interrupted) Queue(AnimationNotification::Type::Interrupt, entry);
    entry->ended = true;
    entry->muted = draining;
    Queue(AnimationNotification::Type::End, entry);
}

void AnimationState::DropQueue(TrackEntry* entry) {
    TrackEntry* n = entry ? entry->next : nullptr;
    if (entry) entry->next = nullptr;
    while (n) {
        TrackEntry* after = n->next;
        n->next = nullptr;
        EndEntry(n, false);
        n = after;
    }
}

// Queues the old entry's End before the new entry's Start. The fade source is the last applied
// output, so cutting in halfway through a fade continues from the blended pose. mixDuration is
// copied here: a queued entry's value can change until it takes over, but later changes leave the
// running fade alone.
void AnimationState::SetCurrent(int track, TrackEntry* entry, bool interrupt) {
    Track& t = EnsureTrack(track);
    TrackEntry* old = t.current;
    if (old) EndEntry(old, interrupt);
    t.current = entry;
    t.mixDuration = entry->mixDuration;
    t.mixTime = 0.0f;
    t.mixing = t.hasOutput && t.mixDuration > 0.0f;
    if (t.mixing) t.snapshot = t.output;
    Queue(AnimationNotification::Type::Start, entry);
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const AnimationClip* clip = library->Find(name);
    if (!clip || track < 0) {
        Log::Warning("[Animation] no animation \"" + std::string(name) + "\" in " + library->skeleton->name);
        return nullptr;
    }
    Track& t = EnsureTrack(track);
    DropQueue(t.current);
    TrackEntry* entry = NewEntry(track, *clip, loop);
    // Read before SetCurrent replaces t.current, because the lookup takes both the outgoing and
    // the incoming clip.
    entry->mixDuration = library->MixDuration(t.current ? &t.current->Animation() : nullptr, *clip);
    SetCurrent(track, entry, true);
    if (updating == 0) Drain();
    return entry;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    const AnimationClip* clip = library->Find(name);
    if (!clip || track < 0) {
        Log::Warning("[Animation] no animation \"" + std::string(name) + "\" in " + library->skeleton->name);
        return nullptr;
    }
    Track& t = EnsureTrack(track);
    TrackEntry* last = t.current;
    while (last && last->next) last = last->next;
    TrackEntry* entry = NewEntry(track, *clip, loop);
    entry->mixDuration = library->MixDuration(last ? &last->Animation() : nullptr, *clip);
    if (!last) {
        // The entry becomes current and its Start is queued right away; Update then counts the
        // delay down while its track time stays 0.
        entry->delay = std::max(delay, 0.0f);
        SetCurrent(track, entry, false);
    } else {
        // Turns a relative delay into a track time of the last entry. A 2 s loop at track time 5
        // ends next at 2 * (2 + 1) = 6, so a delay of -0.5 gives 5.5. A 2 s one-shot already at 3
        // uses 3 as its end.
        if (delay <= 0.0f) {
            const float d = last->Animation().duration;
            float end = d;
            if (d <= 0.0f) end = last->trackTime;
            else if (last->loop) end = d * (std::floor(last->trackTime / d) + 1.0f);
            else end = std::max(d, last->trackTime);
            delay = std::max(end + delay, 0.0f);
        }
        entry->delay = delay;
        last->next = entry;
    }
    if (updating == 0) Drain();
    return entry;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks.size())) return;
    Track& t = tracks[static_cast<std::size_t>(track)];
    DropQueue(t.current);
    EndEntry(t.current, false);
    t.current = nullptr;
    t.mixing = false;
    t.hasOutput = false;
    if (updating == 0) Drain();
}

void AnimationState::ClearTracks() {
    // Holds back the Drain inside ClearTrack, so listeners run after the last track is cleared and
    // not between two of them.
    ++updating;
    for (int i = 0; i < static_cast<int>(tracks.size()); ++i) ClearTrack(i);
    --updating;
    if (updating == 0) Drain();
}

// Fires the events and completions an entry passes going from fromTime to toTime (track time).
void AnimationState::Advance(TrackEntry* entry, float fromTime, float toTime) {
    const AnimationClip& clip = entry->Animation();
    const float d = clip.duration;
    const bool inclusive = !entry->started; // the very first update reaches time 0
    entry->started = true;
    // A step excludes its start and includes its end, so a key on the border fires once: at 0.5 it
    // fires in the step from 0.25 to 0.5, not in the one from 0.5 to 0.75.
    auto passed = [&](float at) { return (at > fromTime || (inclusive && at >= fromTime)) && at <= toTime; };

    if (!entry->loop || d <= 0.0f) {
        for (const EventKey& e : clip.events)
            if (passed(e.time)) Queue(AnimationNotification::Type::Event, entry, &e);
        if (passed(d)) Queue(AnimationNotification::Type::Complete, entry);
        return;
    }
    // With d = 2, a step from 3.5 to 6.5 walks passes 1 to 3: a key at 1 fires at 5, and Complete
    // at 4 and 6. A pass that begins exactly on toTime is included, so its key at 0 follows the
    // Complete of the pass before.
    long pass = fromTime <= 0.0f ? 0 : static_cast<long>(std::floor(fromTime / d));
    const long lastPass = static_cast<long>(std::floor(toTime / d));
    for (long n = 0; pass <= lastPass && n < MaxPassesPerUpdate; ++pass, ++n) {
        const float start = static_cast<float>(pass) * d;
        for (const EventKey& e : clip.events)
            if (passed(start + e.time)) Queue(AnimationNotification::Type::Event, entry, &e);
        if (passed(start + d)) Queue(AnimationNotification::Type::Complete, entry);
    }
}

void AnimationState::Update(float deltaSeconds) {
    ++updating;
    const float delta = std::max(deltaSeconds, 0.0f) * timeScale;
    for (int index = 0; index < static_cast<int>(tracks.size()); ++index) {
        Track& t = tracks[static_cast<std::size_t>(index)];
        TrackEntry* entry = t.current;
        if (!entry) continue;
        if (t.mixing) {
            // The fade ignores the entry's own timeScale, so a slowed or paused entry still fades
            // in at the normal pace.
            t.mixTime += delta;
            if (t.mixTime >= t.mixDuration) t.mixing = false;
        }
        float remaining = delta;
        // Delay of an entry put on an empty track.
        if (entry->delay > 0.0f && !entry->started) {
            // The delay counts in the entry's own time. With delay 0.5, timeScale 2 and 0.4 s
            // left, 0.8 covers it and (0.8 - 0.5) / 2 = 0.15 s remains for playing.
            const float scaled = remaining * entry->timeScale;
            if (scaled < entry->delay) {
                entry->delay -= scaled;
                continue;
            }
            remaining = entry->timeScale > 0.0f ? (scaled - entry->delay) / entry->timeScale : 0.0f;
            entry->delay = 0.0f;
        }
        for (int guard = 0; guard < 1000; ++guard) {
            const float step = remaining * entry->timeScale;
            TrackEntry* next = entry->next;
            if (next && entry->trackTime + step >= next->delay) {
                // At track time 0.9 with a next delay of 1, 0.25 s left and timeScale 1, the old
                // entry plays 0.1 and the new one gets 0.15. A delay already passed gives 0.
                // Advance runs before SetCurrent so that the old entry's last events precede its
                // Interrupt and End.
                const float until = std::max(next->delay - entry->trackTime, 0.0f);
                Advance(entry, entry->trackTime, entry->trackTime + until);
                entry->trackTime += until;
                remaining = entry->timeScale > 0.0f ? std::max(remaining - until / entry->timeScale, 0.0f) : 0.0f;
                entry->next = nullptr;
                // An entry that takes over with no time left is not yet started, so a delay kept
                // on it would make the next Update wait again.
                next->delay = 0.0f;
                SetCurrent(index, next, true);
                entry = next;
                continue;
            }
            // Nothing happens while no time passes, not even the events at time 0.
            if (step > 0.0f) Advance(entry, entry->trackTime, entry->trackTime + step);
            entry->trackTime += step;
            break;
        }
    }
    --updating;
    if (updating == 0) Drain();
}

void AnimationState::Apply(Skeleton& skeleton) {
    PoseBuffer* base = &setup;
    for (Track& t : tracks) {
        if (!t.current) continue;
        const AnimationClip& clip = t.current->Animation();
        // A fresh copy is needed above another track, whose pose may have changed, and after
        // another clip or a fade, which may leave values this clip doesn't overwrite.
        if (base != &setup || t.sampledOverSetup != &clip) t.output = *base;
        SampleClip(clip, t.current->AnimationTime(), t.output, t.cursor);
        const bool mixed = t.mixing && t.mixDuration > 0.0f;
        t.sampledOverSetup = base == &setup && !mixed ? &clip : nullptr;
        if (mixed) {
            // Blends the whole pose, even where the clip has no timeline. The snapshot stays fixed
            // while output is rewritten by each Apply. Attachments are not blended: the new ones
            // show from the start of the fade.
            const float a = Mathf::Clamp01(t.mixTime / t.mixDuration);
            for (std::size_t i = 0; i < t.output.bones.size(); ++i)
                t.output.bones[i] = MixBone(t.snapshot.bones[i], t.output.bones[i], a);
            for (std::size_t i = 0; i < t.output.slotColors.size(); ++i)
                t.output.slotColors[i] = Color::Lerp(t.snapshot.slotColors[i], t.output.slotColors[i], a);
            for (std::size_t i = 0; i < t.output.ikMix.size(); ++i)
                t.output.ikMix[i] = t.snapshot.ikMix[i] + (t.output.ikMix[i] - t.snapshot.ikMix[i]) * a;
        }
        t.hasOutput = true;
        base = &t.output;
    }
    auto& bones = skeleton.Bones();
    auto& slots = skeleton.Slots();
    const std::size_t boneCount = std::min(bones.size(), base->bones.size());
    for (std::size_t i = 0; i < boneCount; ++i) bones[i].local = base->bones[i];
    const std::size_t slotCount = std::min(slots.size(), base->slotColors.size());
    for (std::size_t i = 0; i < slotCount; ++i) {
        slots[i].color = base->slotColors[i];
        slots[i].attachment = base->slotAttachments[i];
    }
    auto& mix = skeleton.IkMix();
    for (std::size_t i = 0; i < std::min(mix.size(), base->ikMix.size()); ++i) mix[i] = base->ikMix[i];
}

Connection AnimationState::Connect(Listener listener) {
    const int id = nextListenerId++;
    listeners.push_back({id, std::move(listener)});
    return Connection(alive, [this, id] { RemoveListener(id); });
}

void AnimationState::RemoveListener(int id) {
    // Erasing during delivery would shift the slots under Drain's index and skip a listener, so
    // the call is only emptied then.
    for (auto& l : listeners)
        if (l.id == id) l.call = nullptr; // compacted after delivery
    if (!draining)
        listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [](const ListenerSlot& l) { return !l.call; }),
                        listeners.end());
}

void AnimationState::Drain() {
    // Nothing queued: nothing to deliver, and nothing waits to be freed (an entry ends with a
    // queued End; a listener removed outside a delivery goes at once).
    if (draining || queue.empty()) return;
    draining = true;
    // Notifications queued by listeners go out in this same run, after those already waiting; a
    // nested Drain returns at once.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const AnimationNotification n = queue[i]; // the queue may grow while we deliver
        using Type = AnimationNotification::Type;
        if (n.entry && n.entry->muted && (n.type == Type::Event || n.type == Type::Complete)) continue;
        if (n.entry && n.entry->listener) {
            auto call = n.entry->listener; // the entry's listener may replace itself
            call(n);
        }
        for (std::size_t l = 0; l < listeners.size(); ++l)
            if (listeners[l].call) {
                // Copied because the callback may connect a listener, which can move the slots, or
                // remove itself, which empties the stored function.
                auto call = listeners[l].call;
                call(n);
            }
    }
    queue.clear();
    draining = false;
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [](const ListenerSlot& l) { return !l.call; }),
                    listeners.end());
    // Entries whose End has been delivered are freed now.
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const std::unique_ptr<TrackEntry>& e) { return e->ended; }),
                  entries.end());
}

} // namespace engine
