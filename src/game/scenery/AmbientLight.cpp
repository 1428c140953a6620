#include "game/scenery/AmbientLight.h"

#include "game/core/SceneManager.h"
#include "game/persistence/SaveLoadManager.h"

namespace Korvan {

void AmbientLight::Start() {
    if (SaveLoadManager::instance) t = SaveLoadManager::instance->playerData.ambientTime;
    if (SceneManager::instance) SceneManager::instance->MakeStars();
}

} // namespace Korvan
