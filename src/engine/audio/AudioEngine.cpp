#include "engine/audio/AudioEngine.h"

namespace engine {

void AudioEngine::Update() {}

} // namespace engine
