// The game's audio path on a real SDL audio device (SDL's dummy driver unless SDL_AUDIODRIVER
// says otherwise): what rendering the sound bank costs, and the mixer's CPU for one second of
// the background music with its layers moving plus 20 one-shots.
//
//   bench_audio [--seconds N]
//
// The mixer's share is the process's CPU time over N wall seconds while the main thread sleeps
// between cues (the dummy driver pulls samples at the real rate), so it includes SDL's thread.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr const char* OneShots[] = {"Fight/FistHit", "Fight/BladeHit", "Fight/FistMiss", "Fight/BladeMiss", "Coins/Collect"};

} // namespace

int main(int argc, char** argv) {
    double seconds = 1.0;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::max(0.2, std::atof(argv[i + 1]));
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Resources::ConfigureSearchRoots("");

    engine::AudioEngine audio;
    if (!audio.LoadBank("Sounds/SoundBank")) {
        std::fprintf(stderr, "bench_audio: the sound bank did not load\n");
        return 1;
    }
    std::string error;
    auto device = engine::SdlAudioBackend::Open(error);
    if (!device) {
        std::fprintf(stderr, "bench_audio: no audio device (%s)\n", error.c_str());
        return 1;
    }
    // Rendering: every event on its workers, as when the game opens the device.
    auto start = std::chrono::steady_clock::now();
    double cpu = CpuSeconds();
    audio.UseBackend(std::move(device));
    const double openWall = Since(start);
    audio.FinishLoading();
    const double renderWall = Since(start);
    const double renderCpu = CpuSeconds() - cpu;

    // Mixing: the music with its layers moving, and 20 one-shots spread over the span.
    engine::EventInstance music = audio.CreateInstance("Music/Background");
    music.Start();
    audio.Update();
    constexpr int Cues = 20;
    start = std::chrono::steady_clock::now();
    cpu = CpuSeconds();
    for (int i = 0; i < Cues; ++i) {
        music.SetParameter("Music", static_cast<float>(i) / Cues);
        music.SetParameter("Rain", static_cast<float>(i % 4) / 4.0f);
        audio.PlayOneShot(OneShots[i % std::size(OneShots)]);
        audio.Update();
        std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(seconds * (i + 1) / Cues)));
    }
    const double mixWall = Since(start);
    const double mixCpu = CpuSeconds() - cpu;
    music.Stop();

    std::printf("sound bank: opening the device %.1f ms, every event rendered after %.1f ms wall, %.1f ms CPU\n",
                openWall * 1e3, renderWall * 1e3, renderCpu * 1e3);
    std::printf("mixing %.2f s of the music (4 layers) and %d one-shots: %.2f ms CPU (%.2f %% of one core)\n", mixWall, Cues,
                mixCpu * 1e3, 100.0 * mixCpu / mixWall);
    return 0;
}
