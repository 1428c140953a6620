/*
 * Builds the one game scene in code: managers, camera, scenery, ground, interface, player and item
 * systems, and then the pointers between them. BuildGameScene runs the steps in order, because
 * each one hands on what the next ones need: Refs carries the managers and camera, GameUi the
 * widgets, and the fighter its head and figure. Enemies and stars are not placed here; they are
 * templates whose build functions run for a copy, and NpcManager receives the enemy one. Player
 * and enemy share BuildFighterBody, and differ in colour, sorting order and ragdoll gravity. The
 * pointers passed around are plain links, and none of this code deletes what they point to.
 */
#include "game/scene/GameScene.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/anim/BoneFollower.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRagdoll.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AudioManager.h"
#include "game/core/AutoPlay.h"
#include "game/core/BotDriver.h"
#include "game/core/CharacterManager.h"
#include "game/scoring/EndlessManager.h"
#include "game/scoring/ScoreTexts.h"
#include "game/core/HitMarkers.h"
#include "game/core/InputManager.h"
#include "game/core/MenuManager.h"
#include "game/core/Npc.h"
#include "game/core/NpcManager.h"
#include "game/core/ProgressLine.h"
#include "game/core/RRNSBot.h"
#include "game/scoring/RunTally.h"
#include "game/core/DemoFight.h"
#include "game/core/SceneManager.h"
#include "game/core/ScreenFade.h"
#include "game/core/StartBeltBadge.h"
#include "game/core/WorldOrigin.h"
#include "game/items/ItemSetup.h"
#include "game/items/StatManager.h"
#include "game/localization/LanguageManager.h"
#include "game/missions/MissionManager.h"
#include "game/online/LeaderboardsManager.h"
#include "game/persistence/ProgressCheckpoint.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/persistence/SaveNotice.h"
#include "engine/render/CameraRig.h"
#include "game/scene/GameOverUi.h"
#include "game/scene/GameUi.h"
#include "game/scene/MenuUi.h"
#include "game/scene/LeaderboardUi.h"
#include "game/scene/SceneArt.h"
#include "game/scene/SceneBehaviours.h"
#include "game/scene/SceneSounds.h"
#include "game/scene/SceneryScene.h"
#include "game/scene/ScoringUi.h"
#include "game/scene/StoryUi.h"
#include "game/scenery/AmbientLight.h"
#include "game/scenery/ObjectRepeater.h"
#include "game/scenery/RelativeText.h"
#include "game/scenery/TestMovement.h"
#include "game/scenery/TrainManager.h"
#include "game/scenery/WeatherManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MonetizationManager.h"
#include "game/story/GameOverTipManager.h"
#include "game/story/StoryManager.h"
#include "game/story/Tutorial.h"
#include "game/story/TutorialManager.h"

namespace Korvan {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector3;

constexpr const char* FighterAnimations = "Animations/Fighter";
// Height and depth come from CharacterManager, so the ground, the camera rig and the player are
// all placed from the same numbers that the fighter's own code uses.
constexpr float RoofY = CharacterManager::StandingY;
constexpr float FightZ = CharacterManager::StandingZ;
// One bit for each group, tested against a collider's mask. BuildGround sets no category of its
// own, so it relies on the collider's default matching this bit if bodies are to land on it.
constexpr std::uint16_t WorldCategory = 0x0001;
constexpr std::uint16_t RagdollCategory = 0x0002;
constexpr float RagdollGravityScale = 2.2f;

const Color PlayerColor = Color::FromBytes(240, 234, 224);
const Color EnemyColor = Color::FromBytes(30, 26, 36);

// Slot names must match exactly, since they are compared with the names in the skeleton data. A
// new worn slot has to be added here, or AddFigure paints it in the body colour.
bool IsItemSlot(const std::string& slot) {
    return slot == "hat" || slot == "weaponMain" || slot == "weaponOff" || slot == "weapon2h" || slot == "gift";
}

// Returns the component even when the animation data did not load, so callers get a pointer they
// can store but must ask IsValid before they touch the skeleton.
engine::SkeletonAnimation* AddFigure(SceneObject& object, Color bodyColor, int sortingOrder) {
    auto* figure = object.AddComponent<engine::SkeletonAnimation>();
    figure->animationPath = FighterAnimations;
    // Made now rather than at Awake, so the wiring below can look up slots and bones.
    figure->Initialize(FighterAnimations);
    figure->sortingOrder = sortingOrder;
    // The body takes the figure's colour; worn items keep theirs, which the game sets.
    if (figure->IsValid())
        for (engine::Slot& slot : figure->GetSkeleton().Slots())
            if (!IsItemSlot(slot.data->name)) slot.runtimeColor = bodyColor;
    return figure;
}

// Makes a child object that tracks one bone's position but not its rotation, so effects hung on it
// do not spin with a tumbling torso or head. If the figure is not valid, only the bone's name is
// stored, and the object still exists for callers to use.
SceneObject& Follower(engine::Scene& scene, SceneObject& parent, engine::SkeletonAnimation* figure, const char* bone) {
    SceneObject& object = scene.CreateObject(bone, &parent);
    auto* follower = object.AddComponent<engine::BoneFollower>();
    follower->followBoneRotation = false;
    if (figure && figure->IsValid()) follower->SetBone(figure, bone);
    else follower->boneName = bone;
    return object;
}

// The seed is fixed by the caller, and each system in a fighter gets its own number, so two
// systems sharing a preset, such as the two fatality sprays (13 and 14), do not start from the
// same random sequence.
engine::ParticleSystem* Particles(engine::Scene& scene, SceneObject& parent, const char* name,
                                  const engine::ParticlePreset& preset, unsigned seed) {
    SceneObject& object = scene.CreateObject(name, &parent);
    auto* system = object.AddComponent<engine::ParticleSystem>();
    system->Apply(preset);
    system->randomSeed = seed;
    return system;
}

// The body every fighter has: the figure in its colour, the ragdoll that takes over when the
// fighter falls, and objects that follow the torso and the head (blood and the hat's glow sit
// there). Pointers are owned by the root object.
struct FighterBody {
    engine::SkeletonAnimation* figure = nullptr;
    engine::SkeletonRagdoll* ragdoll = nullptr;
    SceneObject* torso = nullptr;
    SceneObject* head = nullptr;
};

// An empty ragdollGravity leaves the ragdoll's own default in place, as the player does; enemies
// pass 2.2. The figure must be added first, because the ragdoll and both followers are attached to
// it.
FighterBody BuildFighterBody(SceneObject& root, Color bodyColor, int sortingOrder, std::optional<float> ragdollGravity) {
    engine::Scene& scene = root.GetScene();
    FighterBody body;
    body.figure = AddFigure(root, bodyColor, sortingOrder);
    body.ragdoll = root.AddComponent<engine::SkeletonRagdoll>();
    body.ragdoll->skeletonAnimation = body.figure;
    // The dead land on the roof but pass through each other: a heap of bodies in the air costs
    // the physics far more than it shows.
    body.ragdoll->material.category = RagdollCategory;
    // The mask holds the world bit alone. For two bodies the test is 0x0002 & 0x0001 = 0, so they
    // ignore each other, while a collider in category 0x0001 still stops them.
    body.ragdoll->material.mask = WorldCategory;
    if (ragdollGravity) body.ragdoll->gravityScale = *ragdollGravity;
    body.torso = &Follower(scene, root, body.figure, "torso");
    body.head = &Follower(scene, root, body.figure, "head");
    return body;
}

// Builds the marker hidden (alpha 0) and stores it in the Npc. Its group and its image both refuse
// raycasts, so a marker under a finger does not swallow a tap meant for the game or a button.
void BuildHitMarker(engine::Scene& scene, SceneObject& enemy, Npc& npc) {
    // One object carries the group and the circle: a marker per enemy is a single layout node.
    SceneObject& marker = scene.CreateObject("HitMarker", &enemy);
    auto* rect = marker.AddComponent<engine::RectTransform>();
    rect->sizeDelta = {54.0f, 16.0f};
    auto* markers = marker.AddComponent<HitMarkers>();
    markers->cGroup = marker.AddComponent<engine::CanvasGroup>();
    markers->cGroup->blocksRaycasts = false;
    markers->cGroup->alpha = 0.0f;
    auto* circle = marker.AddComponent<engine::Image>();
    // Half of the 16 unit height, which rounds the 54 by 16 box into a pill.
    circle->cornerRadius = 8.0f;
    circle->color = HitMarkers::OutOfRangeColor;
    circle->outlineWidth = 2.0f;
    circle->outlineColor = Color(1, 1, 1, 0.35f);
    circle->raycastTarget = false;
    markers->circle = circle;
    auto* follow = marker.AddComponent<RelativeText>();
    follow->target = &enemy;
    follow->offset = {0.0f, -6.0f, 0.0f};
    follow->fullChase = true;
    markers->relativeText = follow;
    npc.hitMarkers = markers;
}

// Runs as the build function of EnemyTemplate, so it must depend on nothing but the root it is
// given. The slot pictures can be looked up at once because AddFigure has already initialised the
// skeleton.
void BuildEnemy(SceneObject& root) {
    engine::Scene& scene = root.GetScene();
    auto* npc = root.AddComponent<Npc>();
    // Heavy bodies: a blow throws them hard and they drop out of the picture soon after.
    const FighterBody body = BuildFighterBody(root, EnemyColor, 0, RagdollGravityScale);
    engine::SkeletonAnimation* figure = body.figure;
    npc->skeletonAnimation = figure;
    npc->ragdoll = body.ragdoll;
    npc->hatSprite = SlotPicture(figure, "hat");
    npc->weapon1Sprite = SlotPicture(figure, "weaponMain");
    npc->weapon2Sprite = SlotPicture(figure, "weaponOff");
    npc->weapon2hSprite = SlotPicture(figure, "weapon2h");
    npc->hatGlow = SlotPicture(figure, "hatGlow");

    SceneObject& torso = *body.torso;
    SceneObject& head = *body.head;
    npc->head = &head;
    npc->blood = Particles(scene, torso, "Blood", SceneArt::BloodSpray(), 11);
    npc->bloodBurst = Particles(scene, torso, "BloodBurst", SceneArt::BloodBurst(), 12);
    npc->fatalityBlood1 = Particles(scene, head, "FatalityBlood1", SceneArt::FatalityBlood(), 13);
    npc->fatalityBlood2 = Particles(scene, torso, "FatalityBlood2", SceneArt::FatalityBlood(), 14);
    npc->bloodTransform = &torso;
    npc->bloodBurstTransform = &torso;
    // The emitters' resting offsets and angles are read while they are still untouched. Code that
    // moves or turns the blood during a hit can then return to these values, so take them before
    // anything else changes the two objects.
    npc->bloodPos = npc->blood->Object().LocalPosition();
    npc->bloodBurstPos = npc->bloodBurst->Object().LocalPosition();
    npc->bloodRotation = npc->blood->Object().LocalEulerAngles();
    npc->bloodBurstRotation = npc->bloodBurst->Object().LocalEulerAngles();
    BuildHitMarker(scene, root, *npc);
    // Pooled enemies wait hidden; the spawner shows them.
    root.SetActive(false);
}

void BuildStar(SceneObject& root) {
    auto* star = root.AddComponent<engine::SpriteRenderer>();
    star->sprite = SceneArt::StarSprite();
    // Far below the enemies' 0 and the player's 5, so stars sort behind the fighters.
    star->sortingOrder = -90;
    star->sky = true;
}

// What the early builders make and the wiring needs later. botDriver stays null unless auto play
// is on, so test it before use; the other fields are filled by BuildManagers and BuildCamera, and
// BuildGameScene dereferences several of them without a check.
struct Refs {
    SceneManager* sceneManager = nullptr;
    NpcManager* npcManager = nullptr;
    TutorialManager* tutorialManager = nullptr;
    AudioManager* audioManager = nullptr;
    BotDriver* botDriver = nullptr;
    SceneObject* cameraRig = nullptr;
    SceneObject* mainCamera = nullptr;
    LanguageManager* languageManager = nullptr;
};

// The order of the AddComponent calls matters: some components use others while they are being
// created, and the frame order of SceneManager's parts follows from it too. Put a new manager
// after those it relies on.
void BuildManagers(engine::Scene& scene, Refs& refs) {
    SceneObject& managers = scene.CreateObject("Managers");
    // Localization first: the saved records hand it the language during their creation.
    refs.languageManager = managers.AddComponent<LanguageManager>();
    managers.AddComponent<SaveLoadManager>();
    managers.AddComponent<AnalyticsManager>();
    refs.sceneManager = managers.AddComponent<SceneManager>();
    // Its parts, right behind it: each frame runs the camera, the fade, the texts, the demo.
    refs.sceneManager->fade = managers.AddComponent<ScreenFade>();
    refs.sceneManager->scoreTexts = managers.AddComponent<ScoreTexts>();
    refs.sceneManager->demoFight = managers.AddComponent<DemoFight>();
    refs.sceneManager->beltBadge = managers.AddComponent<StartBeltBadge>();
    managers.AddComponent<MenuManager>();
    managers.AddComponent<InputManager>();
    refs.tutorialManager = managers.AddComponent<TutorialManager>();
    managers.AddComponent<StoryManager>();
    managers.AddComponent<EndlessManager>();
    refs.audioManager = managers.AddComponent<AudioManager>();
    ChooseSoundEvents(*refs.audioManager);
    auto* monetization = managers.AddComponent<MonetizationManager>();
    // A scene without an engine has no settings to read, so adsDisabled then keeps its own
    // default. With an engine, a missing setting counts as false.
    if (const engine::Engine* engine = scene.GetEngine())
        monetization->adsDisabled = engine->GetSettings().GetBool("advertsDisabled", false);
    managers.AddComponent<GameOverTipManager>();
    managers.AddComponent<MissionManager>();
    managers.AddComponent<StatManager>();
    managers.AddComponent<LeaderboardsManager>();
    // Outside auto play neither bot component exists, which is why BuildGameScene tests
    // refs.botDriver before giving it buttons.
    if (AutoPlayEnabled()) {
        refs.botDriver = managers.AddComponent<BotDriver>();
        managers.AddComponent<RRNSBot>();
    }
    refs.npcManager = managers.AddComponent<NpcManager>();
    managers.AddComponent<WorldOriginKeeper>();
    managers.AddComponent<ProgressCheckpoint>();
    // Added only when an engine is present and the setting is on; by default the line is absent.
    if (const engine::Engine* engine = scene.GetEngine(); engine && engine->GetSettings().GetBool(ProgressLine::Setting, false))
        managers.AddComponent<ProgressLine>();
}

// A strip at the foot of the screen over everything else, shown while progress cannot be saved.
void BuildSaveNotice(engine::Scene& scene) {
    using engine::UiFactory;
    using engine::UiPlace;
    engine::Canvas* canvas = UiFactory::CreateCanvas(scene, "SaveNoticeCanvas", {1280, 720}, 0.5f);
    // High enough to sort over the game's other canvases, so the warning stays readable on top of
    // menus and panels.
    canvas->sortingOrder = 1000;
    SceneObject& strip = UiFactory::CreateNode(canvas->Object(), "SaveNotice", UiPlace::At({0.5f, 0.0f}, {0, 14}, {760, 46}, {0.5f, 0.0f}));
    UiFactory::AddDecoration(strip, Color::FromBytes(150, 28, 24, 230), 10.0f, Color(0, 0, 0, 0.4f));
    SceneObject& text = UiFactory::CreateNode(strip, "Text", UiPlace::At({0.5f, 0.5f}, {0, 0}, {720, 38}));
    // The behaviour sits on the canvas rather than on the strip, so it can hide and show the strip
    // without switching itself off.
    auto* notice = canvas->Object().AddComponent<SaveNotice>();
    notice->banner = &strip;
    notice->label = UiFactory::AddLabel(text, "", 24.0f, engine::Text::Alignment::MiddleCenter, SceneArt::Paper, true);
}

// The rig carries the travel and the child camera carries the shake, so the two movements do not
// overwrite each other's position.
void BuildCamera(engine::Scene& scene, Refs& refs) {
    SceneObject& rig = scene.CreateObject("CameraRig");
    rig.SetPosition({0.0f, RoofY + 1.1f, SceneManager::MenuCameraZ});
    // The same 1.1 that lifts the rig above the roof in its starting position; change both
    // together, or the start and the base height disagree.
    rig.AddComponent<engine::CameraRig>()->baseHeight = 1.1f;
    SceneObject& main = scene.CreateObject("MainCamera", &rig);
    auto* camera = main.AddComponent<engine::Camera>();
    camera->fieldOfView = 54.0f;
    camera->backgroundColor = SceneArt::SkyTop;
    main.AddComponent<engine::CameraShaker>();
    refs.cameraRig = &rig;
    refs.mainCamera = &main;

}

SceneObject& BuildGround(engine::Scene& scene, engine::Component*& colliderOut) {
    SceneObject& ground = scene.CreateObject("Ground");
    // The box is one unit high and placed by its centre, so lowering it by 0.5 puts its top face
    // exactly at RoofY, where the fighters stand. Change the height and this offset together.
    ground.SetPosition({0.0f, RoofY - 0.5f, FightZ});
    auto* collider = ground.AddComponent<engine::Collider2D>();
    // Reaches 200 units to each side of the centre. The collider and the object both go to
    // SceneManager in the wiring.
    collider->size = {400.0f, 1.0f};
    collider->material.friction = 0.8f;
    colliderOut = collider;
    return ground;
}

// Adds CharacterManager before the body and then fills in its pointers. The chaser is an empty
// child of the player, handed out separately because the camera rig targets it rather than the
// player itself.
CharacterManager* BuildPlayer(engine::Scene& scene, SceneObject*& playerOut, SceneObject*& chaserOut) {
    SceneObject& player = scene.CreateObject("Player");
    player.SetPosition({0.0f, RoofY, FightZ});
    auto* fighter = player.AddComponent<CharacterManager>();
    // Sorting order 5 draws the player over the enemies, which use 0. No gravity is passed, so the
    // player's ragdoll falls at its default rate, unlike the heavy enemies.
    const FighterBody body = BuildFighterBody(player, PlayerColor, 5, std::nullopt);
    engine::SkeletonAnimation* figure = body.figure;
    fighter->skeletonAnimation = figure;
    fighter->ragdoll = body.ragdoll;
    // A looping idle pose, started only when the skeleton loaded; without data there is no clip to
    // find.
    if (figure->IsValid()) figure->SetAnimation(0, "FistIdle", true);

    SceneObject& torso = *body.torso;
    SceneObject& head = *body.head;
    fighter->head = &head;
    fighter->blood1 = Particles(scene, torso, "Blood1", SceneArt::BloodSpray(), 21);
    fighter->blood2 = Particles(scene, head, "Blood2", SceneArt::BloodBurst(), 22);

    SceneObject& chaser = scene.CreateObject("Chaser", &player);
    playerOut = &player;
    chaserOut = &chaser;
    return fighter;
}

} // namespace

// The static local is made on the first call and lives until the program ends, so the address
// stored in npcPrefab stays valid, and repeated calls return the same template.
const engine::Template& EnemyTemplate() {
    static const engine::Template enemy{"Enemy", BuildEnemy};
    return enemy;
}

// Held in the same way as the enemy template: one object, made on first use, shared by every
// caller.
const engine::Template& StarTemplate() {
    static const engine::Template star{"Star", BuildStar};
    return star;
}

// Creates first and wires second. Anything used in the wiring has to exist by then, and the item
// systems come last because they read from nearly everything before them. Call it once on a scene,
// since each call adds a full set of objects.
void BuildGameScene(engine::Scene& scene) {
    Refs refs;
    BuildManagers(scene, refs);
    BuildCamera(scene, refs);
    const SceneryParts scenery = BuildScenery(scene, *refs.cameraRig);
    engine::Component* groundCollider = nullptr;
    SceneObject& ground = BuildGround(scene, groundCollider);

    // The interface before the fighter: a tutorial prompt tapped in a frame strikes in that frame.
    const GameUi ui = BuildGameUi(scene);
    const ScoringUi scoring = BuildScoringUi(scene, ui);
    const GameOverUi gameOverUi = BuildGameOverUi(scene, ui);
    const MenuUi menus = BuildMenuUi(scene, ui, scoring.statisticsPanel);
    // Stays null when there is no LeaderboardsManager; the fallback near the end then has nothing
    // to offer, and the items may be left without an indicator.
    SceneObject* loadingIndicator = nullptr;
    if (auto* leaderboards = scene.FindComponent<LeaderboardsManager>())
        loadingIndicator = BuildLeaderboardUi(scene, *leaderboards, ui.menu ? &ui.menu->Object() : nullptr);

    SceneObject* playerObject = nullptr;
    SceneObject* chaser = nullptr;
    CharacterManager* fighter = BuildPlayer(scene, playerObject, chaser);
    // Needs the fighter's head, so it cannot move up to the other interface builders, which run
    // before the player exists.
    BuildStoryUi(*ui.canvas, fighter->head);

    // Root objects at the origin: the enemies' world and local positions are the same.
    SceneObject& pool = scene.CreateObject("EnemyPool");
    SceneObject& active = scene.CreateObject("Enemies");

    // Wiring.
    NpcManager& npcs = *refs.npcManager;
    npcs.npcPrefab = &EnemyTemplate();
    npcs.poolTransform = &pool;
    npcs.activeTransform = &active;
    npcs.uiTransform = ui.markers;
    npcs.bloodToggler = menus.blood;
    scenery.weather->weatherToggler = menus.weather;
    if (auto* menu = scene.FindComponent<MenuManager>()) menu->pauseButtonCanvasGroup = ui.pauseButtonGroup;
    if (auto* audio = scene.FindComponent<AudioManager>()) {
        audio->soundToggle = menus.sound;
        audio->musicToggle = menus.music;
    }
    fighter->npcManager = &npcs;

    SceneManager& sm = *refs.sceneManager;
    sm.headingAnim = ui.heading;
    sm.fadeAnim = ui.fader;
    sm.menu = ui.menu;
    sm.ambientLight = scenery.light;
    sm.playerObject = playerObject;
    sm.chaserObject = chaser;
    sm.trainManager = scenery.trainManager;
    sm.trainMover = scenery.trainMover;
    // The link runs both ways: SceneManager knows the train manager, and the train manager needs
    // the player that was only just built.
    scenery.trainManager->playerObject = playerObject;
    sm.groundCollider = groundCollider;
    sm.ground = &ground;
    sm.mover = scenery.mover;
    // The fade, the score texts, the demo and the belt badge are separate components on the
    // managers object. They were created without links, so each one gets its own targets here.
    sm.fade->mover = scenery.mover;
    sm.fade->treeRepeaters = scenery.treeRepeaters;
    sm.scoreTexts->scene = &sm;
    sm.scoreTexts->coinsText = ui.coinsText;
    sm.scoreTexts->pointsText = ui.pointsText;
    sm.demoFight->scene = &sm;
    sm.demoFight->playerObject = playerObject;
    sm.beltBadge->beltImage = ui.beltImage;
    sm.beltBadge->beltAltImage = ui.beltAltImage;
    sm.beltBadge->beltRadial = ui.beltRadial;
    sm.ui2 = ui.menus;
    sm.cam = refs.cameraRig->GetComponent<engine::CameraRig>();
    // The camera follows the chaser, not the player, so the framing can be shifted by moving the
    // chaser without moving the fighter.
    sm.cam->target = chaser;
    sm.mainCamTransform = refs.mainCamera;
    sm.shaker = refs.mainCamera->GetComponent<engine::CameraShaker>();
    sm.shakePreset = engine::ShakePreset{0.32f, 0.2f, 26.0f, 1.4f};
    sm.pauseButton = ui.pauseButton;

    TutorialManager& tutorial = *refs.tutorialManager;
    tutorial.tutorials = ui.tutorials;
    tutorial.tapLeft = ui.tapLeft;
    tutorial.tapRight = ui.tapRight;

    // Placed on the canvas object, which stays active, because the score group itself starts
    // switched off.
    ui.canvas->AddComponent<ScoreDisplay>()->group = ui.scoreGroup;
    BuildSaveNotice(scene);
    if (refs.botDriver) refs.botDriver->playButton = ui.playButton;

    // Last: the equipment reads the belt level from StoryManager at its start, so it comes after
    // the managers. The score group is left to ScoreDisplay, which fades it already.
    ItemSceneRefs items;
    items.player = playerObject;
    items.playerFigure = fighter->skeletonAnimation;
    items.languageManager = refs.languageManager;
    // Read from the player's figure instead of repeating the 5, so the items follow if the
    // player's order changes.
    items.figureSortingOrder = fighter->skeletonAnimation->sortingOrder;
    items.bossInfoCanvas = menus.bossInfo;
    // One indicator for everything that waits: the adverts' over the screens, else the board's.
    items.loadingObject = gameOverUi.loading;
    if (!items.loadingObject) items.loadingObject = loadingIndicator;
    const ItemSceneParts itemParts = AddItemSystems(scene, items);
    // The close button exists only after AddItemSystems has returned, so this cannot join the play
    // button's link above.
    if (refs.botDriver) refs.botDriver->giftCloseButton = itemParts.giftCloseButton;
}

} // namespace Korvan
