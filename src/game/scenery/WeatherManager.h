#pragma once
// Chooses and runs the weather. This first form holds the active weather that the missions
// read; the weather itself is filled by later work.
#include "engine/core/Singleton.h"

namespace Korvan {

class WeatherManager : public engine::Singleton<WeatherManager> {
public:
    static constexpr int Clear = 0;
    static constexpr int Embers = 1;
    static constexpr int Rain = 2;
    static constexpr int Snow = 3;

    
    int activeWeather = Clear;

    // The live instance's weather; clear when there is none.
    static int ActiveWeather() { return instance ? instance->activeWeather : Clear; }
};

} // namespace Korvan
