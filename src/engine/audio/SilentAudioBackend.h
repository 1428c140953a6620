#pragma once
// The backend without a device: nothing is heard, everything is noted. Tests and headless runs
// read what played, in order, and the instances with their last layer gains.
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    struct Played {
        std::string event;
        int frame = 0;      // Time::FrameCount() when it played
        double time = 0.0;  // unscaled seconds
    };
    struct Instance {
        std::string event;
        bool playing = false;
        std::vector<float> layerGains;
    };
    // The most recent one-shots kept in Recent(); counts are kept for every event.
    static constexpr std::size_t RecentLimit = 4096;

    const char* Name() const override { return "silent"; }
    bool WantsSamples() const override { return false; }
    void Clear() override;
    void Load(int event, const EventDesc& description, std::shared_ptr<const RenderedSound> sound) override;
    bool IsLoaded(int event) const override;
    void PlayOneShot(int event) override;
    int StartInstance(int event) override;
    void SetLayerGains(int handle, std::span<const float> gains) override;
    void StopInstance(int handle) override;
    void SetPaused(bool isPaused) override { paused = isPaused; }

    // One-shots of this event since the backend was made (or Forget).
    int Count(const std::string& event) const;
    int TotalOneShots() const { return total; }
    const std::deque<Played>& Recent() const { return recent; }
    const std::vector<Instance>& Instances() const { return instances; }
    int PlayingInstances(const std::string& event) const;
    bool Paused() const { return paused; }
    // Starts the record afresh (the instances stay).
    void Forget();

private:
    std::vector<std::string> names; // by event number
    std::map<std::string, int, std::less<>> counts;
    std::deque<Played> recent;
    std::vector<Instance> instances;
    int total = 0;
    bool paused = false;
};

} // namespace engine
