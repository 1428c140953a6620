#include "game/scene/GameScene.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/render/RenderSystem.h"
#include "game/localization/LanguageManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/scene/PlaceholderFighter.h"

namespace Korvan {

void DisableDebugLogsInRelease() {
#ifdef NDEBUG
    engine::Log::SetFilter(engine::Log::Level::Error);
#endif
}

void BuildGameScene(engine::Scene& scene) {
    // Localization first: the saved records hand it the language during their creation.
    engine::SceneObject& managers = scene.CreateObject("Managers");
    managers.AddComponent<LanguageManager>();
    managers.AddComponent<SaveLoadManager>();

    engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetLocalPosition({0.0f, 1.6f, -10.0f});
    auto* camera = cameraObject.AddComponent<engine::Camera>();
    camera->fieldOfView = 34.0f;
    camera->backgroundColor = engine::Color::FromBytes(24, 28, 52);

    engine::SceneObject& ground = scene.CreateObject("Ground");
    ground.SetLocalPosition({0.0f, -0.05f, 0.0f});
    auto* groundSprite = ground.AddComponent<engine::SpriteRenderer>();
    groundSprite->size = {40.0f, 0.1f};
    groundSprite->color = engine::Color::FromBytes(70, 60, 80);

    engine::SceneObject& player = scene.CreateObject("Player");
    auto* body = player.AddComponent<engine::SpriteRenderer>();
    body->size = {0.5f, 1.8f};
    body->sortingOrder = 10;
    auto* fighter = player.AddComponent<PlaceholderFighter>();
    fighter->body = body;

    scene.GetEngine()->Render().SetOverlayColor(engine::Color(0.05f, 0.0f, 0.15f, 0.18f));
}

std::map<std::string, std::string> GameSummary() { return {}; }

} // namespace Korvan
