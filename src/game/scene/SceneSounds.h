#pragma once
// Which sound-bank event plays each cue (scene data).
namespace Korvan {

class AudioManager;

void ChooseSoundEvents(AudioManager& audio);

} // namespace Korvan
