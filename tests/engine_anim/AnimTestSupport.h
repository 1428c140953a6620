/*
 * Keeps a skeleton and its clips as JSON text in the code, so tests built on them need no asset
 * files, and offers both in parsed form along with a recorder of notifications. The clips refer to
 * bones, slots and the IK constraint by name, so the two texts have to change together. Event
 * times and durations are also the source of the sequences the state tests expect: moving L2 away
 * from 0.4 s, for example, changes what a 1.95 s run of Loop must log.
 */
#pragma once
// Small hand-made skeleton and clips for the animation tests.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"

namespace animtest {

// root -> arm (length 1, along +x) -> hand at the arm's end; one capsule slot and one sprite slot.
inline constexpr std::string_view SkeletonJson = R"({
  "name": "Test",
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "x": 0, "y": 1, "length": 1 },
    { "name": "hand", "parent": "arm", "x": 1 },
    { "name": "target", "parent": "root", "x": 1.2, "y": 1.2 },
    { "name": "upper", "parent": "root", "y": 2, "length": 1 },
    { "name": "lower", "parent": "upper", "x": 1, "length": 1 }
  ],
  "ik": [ { "name": "reach", "bones": ["upper", "lower"], "target": "target", "bendPositive": true, "mix": 0 } ],
  "slots": [
    { "name": "arm", "bone": "arm", "color": "#ff0000", "attachment": "limb",
      "attachments": { "limb": { "type": "capsule", "length": 1, "radius": 0.1 }, "thin": { "type": "capsule", "length": 1, "radius": 0.05 } } },
    { "name": "item", "bone": "hand", "attachment": "item", "attachments": { "item": { "type": "sprite", "rotation": 90 } } }
  ],
  "ragdoll": [
    { "bone": "arm", "radius": 0.1, "length": 1 },
    { "bone": "upper", "radius": 0.1, "length": 1 },
    { "bone": "lower", "radius": 0.1, "length": 1, "min": -90, "max": 90 }
  ]
})";

// Clips: "Swing" (1 s, events at 0, 0.25, 0.5 and 1), "Loop" (0.5 s, events at 0.1 and 0.4),
// "Still" (no events, 0.2 s), "Slow" (rotation keys with a stepped segment).
inline constexpr std::string_view ClipsJson = R"({
  "skeleton": "unused",
  "defaultMix": 0,
  "poses": {
    "down": { "arm": -90 },
    "up": { "arm": 90, "hand": { "x": 1, "y": 0 } },
    "wide": { "$base": "up", "arm": { "sx": 2 } }
  },
  "clips": {
    "Swing": { "keys": [ { "t": 0, "pose": "down" }, { "t": 1, "pose": "up" } ],
      "events": [ { "t": 0, "name": "start", "int": 7 }, { "t": 0.25, "name": "a" }, { "t": 0.5, "name": "b", "float": 1.5, "string": "x" },
                  { "t": 1, "name": "end" } ] },
    "Loop": { "duration": 0.5, "keys": [ { "t": 0, "pose": "down" }, { "t": 0.5, "pose": "down" } ],
      "events": [ { "t": 0.1, "name": "L1" }, { "t": 0.4, "name": "L2" } ] },
    "Still": { "duration": 0.2, "keys": [ { "t": 0, "set": { "arm": 45 } } ] },
    "Slow": { "keys": [ { "t": 0, "set": { "arm": 0 }, "curve": "stepped" }, { "t": 1, "set": { "arm": 100 } }, { "t": 2, "set": { "arm": 0 }, "curve": "smooth" }, { "t": 3, "set": { "arm": 100 } } ],
      "slots": { "arm": { "attachment": [[0, "limb"], [1.5, "thin"], [2.5, null]], "color": [[0, "#000000"], [1, "#ffffff"]] } } },
    "Wide": { "keys": [ { "t": 0, "pose": "wide" } ] },
    "Reach": { "keys": [ { "t": 0, "set": { "reach": 1 } } ] }
  }
})";

// Each call returns the same parsed object, so tests must treat it as shared; it throws if the
// text doesn't parse.
std::shared_ptr<const engine::SkeletonData> TestSkeleton();
std::shared_ptr<const engine::AnimationLibrary> TestLibrary();

// Records notifications as short strings: "start:Swing", "event:a", "complete:Loop", ...
struct Recorder {
    // Oldest first, in the order of delivery. Nothing here clears it, so a test that wants only
    // the latest entries empties it itself.
    std::vector<std::string> log;
    engine::AnimationState::Listener Listener();
    engine::Connection connection;
    // Only notifications sent after this call are logged, so attach before the first SetAnimation
    // to catch its start. The listener points back at this recorder: don't copy or move it once
    // attached.
    void Attach(engine::AnimationState& state) { connection = state.Connect(Listener()); }
};

} // namespace animtest
