/*
 * Polls the store's problem text on a timer and, when it changes, brings the log, the banner and
 * its label into line.
 */
#include "game/persistence/SaveNotice.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/localization/LanguageManager.h"

namespace Korvan {

void SaveNotice::Start() {
    if (banner) banner->SetActive(false);
    Check();
}

void SaveNotice::Update() {
    sinceCheck += engine::Time::UnscaledDeltaTime();
    if (sinceCheck < CheckInterval) return;
    sinceCheck = 0.0f;
    Check();
}

void SaveNotice::Check() {
    const std::string problem = GetEngine().Store().SaveProblem();
    // Only a changed text goes further, so a lasting problem is not logged again at each look.
    if (problem == shownProblem) return;
    if (problem.empty()) {
        engine::Log::Info("[SaveNotice] progress is being saved again");
    } else if (shownProblem.empty()) {
        engine::Log::Error("[SaveNotice] told the player that progress cannot be saved: " + problem);
    }
    // A switch from one problem to another is remembered here and keeps the banner up, but logs
    // nothing.
    shownProblem = problem;
    if (label && !problem.empty()) label->text = LanguageManager::Text(TextKey);
    if (banner) banner->SetActive(!problem.empty());
}

} // namespace Korvan
