/*
 * Gives each cue of the audio manager the path of its sound-bank event, so call it before a cue is
 * played.
 */
#include "game/scene/SceneSounds.h"

#include "game/core/AudioManager.h"

namespace Korvan {

void ChooseSoundEvents(AudioManager& audio) {
    audio.backgroundSound = "Music/Background";
    audio.startingSound = "Run/Welcome";
    audio.startGongSound = "Run/Gong";
    // Fists and swords have separate hit and miss cues, so the sound tells both the weapon and the
    // outcome.
    audio.fistHitSound = "Fight/FistHit";
    audio.fistMissSound = "Fight/FistMiss";
    audio.swordHitSound = "Fight/BladeHit";
    audio.swordMissSound = "Fight/BladeMiss";
    audio.startFatalitySound = "Fight/FatalityStart";
    audio.endFatalitySound = "Fight/FatalityEnd";
    audio.coinCollectSound = "Coins/Collect";
    audio.thunderSound = "Weather/Thunder";
    // The gift cues differ by what was received: a belt, coins or an item.
    audio.gotItemBeltSound = "Gifts/Belt";
    audio.gotItemCoinSound = "Gifts/Coins";
    audio.gotItemItemSound = "Gifts/Item";
    audio.missionCompletedSound = "Menus/MissionCompleted";
    audio.itemScrollSound = "Menus/ItemScroll";
    audio.tapSound = "Menus/Tap";
}

} // namespace Korvan
