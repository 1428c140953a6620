/*
 * Notes calls in memory where a device backend would make sound. Load ties an event number to a
 * name; PlayOneShot and StartInstance look that name up and ignore numbers that have none.
 * Instance handles are indices into `instances`, where stopped entries stay, so a handle keeps its
 * meaning until Clear.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/core/Time.h"

namespace engine {

// The one-shot record survives this; Forget resets that part. Handles given out earlier no longer
// match their instances.
void SilentAudioBackend::Clear() {
    names.clear();
    instances.clear();
}

void SilentAudioBackend::Load(int event, const EventDesc& description, std::shared_ptr<const RenderedSound> /*sound*/) {
    if (event < 0) return;
    // Gaps are filled with empty names, which IsLoaded reads as not loaded: loading 3 first leaves
    // 0 to 2 unloaded.
    if (names.size() <= static_cast<std::size_t>(event)) names.resize(static_cast<std::size_t>(event) + 1);
    names[static_cast<std::size_t>(event)] = description.name;
}

bool SilentAudioBackend::IsLoaded(int event) const {
    return event >= 0 && static_cast<std::size_t>(event) < names.size() && !names[static_cast<std::size_t>(event)].empty();
}

void SilentAudioBackend::PlayOneShot(int event) {
    if (!IsLoaded(event)) return;
    const std::string& name = names[static_cast<std::size_t>(event)];
    ++counts[name];
    ++total;
    recent.push_back({name, Time::FrameCount(), Time::UnscaledTimeExact()});
    // Drops only the oldest entry; `counts` and `total` still include it.
    if (recent.size() > RecentLimit) recent.pop_front();
}

int SilentAudioBackend::StartInstance(int event) {
    if (!IsLoaded(event)) return -1;
    instances.push_back({names[static_cast<std::size_t>(event)], true, {}});
    return static_cast<int>(instances.size()) - 1;
}

void SilentAudioBackend::SetLayerGains(int handle, std::span<const float> gains) {
    if (handle < 0 || static_cast<std::size_t>(handle) >= instances.size()) return;
    instances[static_cast<std::size_t>(handle)].layerGains.assign(gains.begin(), gains.end());
}

void SilentAudioBackend::StopInstance(int handle) {
    if (handle < 0 || static_cast<std::size_t>(handle) >= instances.size()) return;
    instances[static_cast<std::size_t>(handle)].playing = false;
}

int SilentAudioBackend::Count(const std::string& event) const {
    const auto it = counts.find(event);
    return it == counts.end() ? 0 : it->second;
}

int SilentAudioBackend::PlayingInstances(const std::string& event) const {
    int playing = 0;
    for (const Instance& instance : instances)
        if (instance.playing && instance.event == event) ++playing;
    return playing;
}

void SilentAudioBackend::Forget() {
    counts.clear();
    recent.clear();
    total = 0;
}

} // namespace engine
