#include "game/scene/SceneryScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/LightningBolt.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VectorPicture.h"
#include "game/core/CharacterManager.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneBehaviours.h"
#include "game/scene/SceneryArt.h"
#include "game/scenery/AmbientLight.h"
#include "game/scenery/BackgroundLayer.h"
#include "game/scenery/DayCycle.h"
#include "game/scenery/Jump.h"
#include "game/scenery/LockRotation.h"
#include "game/scenery/MountainGenerator.h"
#include "game/scenery/ObjectRepeater.h"
#include "game/scenery/PingPong.h"
#include "game/scenery/Rotater.h"
#include "game/scenery/SceneryRandom.h"
#include "game/scenery/StarField.h"
#include "game/scenery/TestMovement.h"
#include "game/scenery/TrainManager.h"
#include "game/scenery/UpAndDown.h"
#include "game/scenery/WeatherManager.h"

namespace Korvan {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector3;

constexpr float RoofY = CharacterManager::StandingY;
constexpr float TrainZ = -0.9f;
// Wide enough for the widest view at the farthest zoom, so a band that follows the camera
// never shows its ends.
constexpr float BandHalfWidth = 400.0f;
// Where the window panes sit on the wagon picture (see the scenery generator).
constexpr float WindowY = -0.57f;
constexpr float WagonLength = 3.08f;

std::shared_ptr<const engine::Sprite> Picture(const char* name) {
    return engine::VectorPicture::Load(std::string("Scenery/") + name);
}

engine::SpriteRenderer* AddSprite(SceneObject& object, const char* picture, int sortingOrder, bool lit, bool sky = false) {
    auto* sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite->sprite = Picture(picture);
    sprite->sortingOrder = sortingOrder;
    sprite->lit = lit;
    sprite->sky = sky;
    return sprite;
}

void BuildSky(engine::Scene& scene, SceneObject& rig, AmbientLight& light) {
    const DayCycle& cycle = DayCycle::Shipped();
    // The sky plane turns with the time of day: its top shows the hour's colours, and it
    // carries the sun and the moon round on opposite sides.
    SceneObject& plane = scene.CreateObject("SkyPlane", &rig);
    plane.SetLocalPosition({0.0f, SceneryArt::SkyCentreY, 95.0f});
    auto* disc = plane.AddComponent<engine::MeshRenderer>();
    disc->mesh = SceneryArt::SkyDisc(cycle);
    disc->sortingOrder = -100;
    disc->sky = true;
    light.skyPlane = &plane;

    struct Body {
        const char* name;
        const char* picture;
        const char* glow;
        float angle;
    };
    for (const Body& body : {Body{"Sun", "Sun", "SunGlow", 0.0f}, Body{"Moon", "Moon", "MoonGlow", 180.0f}}) {
        SceneObject& holder = scene.CreateObject(body.name, &plane);
        const float a = body.angle * 3.14159265f / 180.0f;
        holder.SetLocalPosition({-std::sin(a) * SceneryArt::SunRadius, std::cos(a) * SceneryArt::SunRadius, -17.0f});
        // Upright whatever the plane's tilt.
        holder.AddComponent<LockRotation>();
        SceneObject& glow = scene.CreateObject(std::string(body.name) + "Glow", &holder);
        glow.SetLocalPosition({0.0f, 0.0f, 0.1f});
        auto* glowSprite = AddSprite(glow, body.glow, -86, false, true);
        glowSprite->color = Color(1, 1, 1, 0);
        if (body.angle == 0.0f) {
            light.sunFlare = glowSprite;
            // The sun's rays turn slowly and its glow breathes, on unscaled time.
            glow.AddComponent<Rotater>()->speed = {0.0f, 0.0f, 4.0f};
            auto* pulse = glow.AddComponent<PingPong>();
            pulse->speed = 0.05f;
            pulse->minSize = 0.94f;
            pulse->maxSize = 1.06f;
        } else {
            light.moonFlare = glowSprite;
        }
        AddSprite(holder, body.picture, -85, false, true);
    }

    SceneObject& stars = scene.CreateObject("Stars", &rig);
    stars.SetLocalPosition({0.0f, 14.0f, 80.0f});
    auto* field = stars.AddComponent<StarField>();
    field->starPrefab = &StarTemplate();
    field->starCount = 150;
    field->starWidth = 75.0f;
    field->starHeight = 26.0f;
    light.stars = field;
}

// A layer that drifts against the world mover at `factor` of its speed.
SceneObject& Layer(engine::Scene& scene, SceneObject& parent, const char* name, Vector3 position, float factor,
                   SceneObject& mover) {
    SceneObject& layer = scene.CreateObject(name, &parent);
    layer.SetLocalPosition(position);
    auto* parallax = layer.AddComponent<BackgroundLayer>();
    parallax->mover = &mover;
    parallax->parallaxFactor = factor;
    return layer;
}

ObjectRepeater* Props(engine::Scene& scene, SceneObject& layer, const std::vector<const char*>& pictures, int count,
                      float minDist, float maxDist, float minY, float maxY, int sortingOrder, bool bob = false) {
    auto* repeater = layer.AddComponent<ObjectRepeater>();
    repeater->minDist = minDist;
    repeater->maxDist = maxDist;
    repeater->minYOffset = minY;
    repeater->maxYOffset = maxY;
    for (int i = 0; i < count; ++i) {
        SceneObject& prop = scene.CreateObject(std::string(layer.Name()) + std::to_string(i), &layer);
        const char* picture = pictures[static_cast<std::size_t>(i) % pictures.size()];
        if (bob) {
            // Floats a little up and down: on a child, so the repeater keeps the prop's own height.
            SceneObject& puff = scene.CreateObject("Puff", &prop);
            AddSprite(puff, picture, sortingOrder, true);
            auto* move = puff.AddComponent<UpAndDown>();
            move->speed = 0.2f + 0.05f * static_cast<float>(i % 3);
            move->minY = 0.0f;
            move->maxY = 0.8f;
        } else {
            AddSprite(prop, picture, sortingOrder, true);
        }
        repeater->objects.push_back(&prop);
    }
    return repeater;
}

void BuildBackdrop(engine::Scene& scene, SceneObject& mover, SceneryParts& parts) {
    // Far things follow the camera along x and drift only with the mover: their own parallax
    // against the fighter's dashes would be too small to see.
    SceneObject& far = scene.CreateObject("Backdrop");
    far.AddComponent<FollowCameraX>();

    SceneObject& clouds = Layer(scene, far, "Clouds", {0.0f, 0.0f, 70.0f}, 0.04f, mover);
    Props(scene, clouds, {"Cloud0", "Cloud1", "Cloud2"}, 7, 60.0f, 150.0f, 14.0f, 30.0f, -70, true);

    struct Range {
        const char* name;
        float z, factor, peakY, scale;
        int hills;
        Color color, base;
    };
    for (const Range& r : {Range{"Mountains", 62.0f, 0.03f, 13.0f, 2.2f, 9, Color::FromBytes(104, 112, 140), Color::FromBytes(70, 80, 104)},
                           Range{"Hills", 34.0f, 0.12f, 4.5f, 0.9f, 18, Color::FromBytes(86, 118, 78), Color::FromBytes(60, 84, 58)}}) {
        // The range starts well left of the view and is long enough for the layer's whole drift.
        SceneObject& layer = Layer(scene, far, r.name, {-110.0f, 0.0f, r.z}, r.factor, mover);
        SceneObject& range = scene.CreateObject("Range", &layer);
        range.SetLocalPosition({0.0f, r.peakY, 0.0f});
        auto* mountains = range.AddComponent<MountainGenerator>();
        mountains->numberOfHills = r.hills;
        mountains->scale = r.scale;
        mountains->material.color = r.color;
        mountains->material.baseColor = r.base;
        mountains->material.shadeDepth = 12.0f * r.scale;
        mountains->material.sortingOrder = -60;
    }

    struct Band {
        const char* name;
        float z, top;
        Color color;
    };
    for (const Band& b : {Band{"FieldFar", 22.0f, -0.4f, Color::FromBytes(104, 138, 82)},
                          Band{"FieldNear", 7.0f, -0.55f, Color::FromBytes(112, 146, 84)}}) {
        SceneObject& band = scene.CreateObject(b.name, &far);
        band.SetLocalPosition({0.0f, b.top, b.z});
        auto* mesh = band.AddComponent<engine::MeshRenderer>();
        mesh->mesh = SceneryArt::GroundBand(BandHalfWidth, 0.0f, 30.0f, b.color);
        mesh->sortingOrder = -50;
        mesh->lit = true;
    }
    SceneObject& bed = scene.CreateObject("TrackBed", &far);
    bed.SetLocalPosition({0.0f, RoofY, TrainZ + 0.35f});
    auto* bedMesh = bed.AddComponent<engine::MeshRenderer>();
    bedMesh->mesh = SceneryArt::TrackBed(BandHalfWidth);
    bedMesh->sortingOrder = -20;
    bedMesh->lit = true;

    // Props stand in the world and rush past: the layers follow the mover at full speed (the
    // far row a little slower, as if farther off), and the repeaters bring them round again.
    SceneObject& near = scene.CreateObject("Scenery");
    struct Row {
        const char* name;
        float z, y, factor;
        std::vector<const char*> pictures;
        int count;
        float minDist, maxDist, yJitter;
    };
    const Row rows[] = {
        {"Trees", 7.2f, -0.55f, 1.0f, {"Pine0", "Tree0", "Pine1", "Pine0", "Bush0"}, 9, 19.0f, 40.0f, 0.1f},
        {"Poles", 3.5f, -0.5f, 1.0f, {"Pole"}, 3, 15.0f, 22.0f, 0.0f},
        {"Forest", 21.8f, -0.4f, 0.85f, {"Pine0", "Pine1", "Tree0", "Pine1"}, 16, 30.0f, 58.0f, 0.15f},
        {"Bushes", 12.0f, -0.5f, 0.95f, {"Bush0", "Pine1"}, 6, 22.0f, 50.0f, 0.05f},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SceneObject& layer = Layer(scene, near, row.name, {0.0f, row.y, row.z}, row.factor, mover);
        parts.treeRepeaters[i] = Props(scene, layer, row.pictures, row.count, row.minDist, row.maxDist, 0.0f,
                                       row.yJitter, -40);
    }
}

SceneObject& Wagon(engine::Scene& scene, SceneObject& train, const std::string& name, float x) {
    SceneObject& wagon = scene.CreateObject(name, &train);
    // The lamps first: the train takes a wagon's first five children as its window lamps.
    for (int i = 0; i < Vagon::LampCount; ++i) {
        SceneObject& lamp = scene.CreateObject("Lamp" + std::to_string(i), &wagon);
        const float cx = -TrainManager::HalfSpacing - WagonLength * 0.5f + WagonLength * (static_cast<float>(i) + 0.5f) / 5.0f;
        lamp.SetLocalPosition({cx, WindowY, 0.0f});
        AddSprite(lamp, "WagonLamp", -9, false);
    }
    wagon.SetLocalPosition({x, 0.0f, 0.0f});
    AddSprite(wagon, "Wagon", -10, true);
    // Rails are never quite even.
    wagon.AddComponent<Jump>();
    return wagon;
}

void BuildTrain(engine::Scene& scene, SceneryParts& parts) {
    SceneObject& train = scene.CreateObject("Train");
    // It rolls in from the left while the scene opens; the state machine stops it on arrival.
    train.SetPosition({-5.0f, RoofY, TrainZ});
    auto* arrival = train.AddComponent<TestMovement>();
    arrival->move = true;
    parts.trainMover = arrival;

    // Wagons are placed by the right end of their slot, so the centre one sits under the fighter.
    SceneObject& centre = Wagon(scene, train, "Vagon", TrainManager::HalfSpacing);
    std::vector<SceneObject*> others;
    for (int i = 0; i < 6; ++i) others.push_back(&Wagon(scene, train, "Vagon" + std::to_string(i), 0.0f));
    SceneObject& head = scene.CreateObject("Locomotive", &train);
    AddSprite(head, "Locomotive", -10, true);
    head.AddComponent<TrainHead>();

    auto* manager = train.AddComponent<TrainManager>();
    manager->centerVagonObject = &centre;
    manager->trainVagonObjects = others;
    manager->trainHead = &head;
    manager->frontVagonObject = others.back();
    manager->SetEnabled(false);
    parts.trainManager = manager;
}

void BuildWeather(engine::Scene& scene, SceneryParts& parts) {
    SceneObject& root = scene.CreateObject("Weather");
    auto* weather = root.AddComponent<WeatherManager>();
    auto particles = [&scene, &root](const char* name, Vector3 at, const engine::ParticlePreset& preset, unsigned seed) {
        SceneObject& object = scene.CreateObject(name, &root);
        object.SetLocalPosition(at);
        auto* system = object.AddComponent<engine::ParticleSystem>();
        system->Apply(preset);
        system->randomSeed = seed;
        return system;
    };
    weather->rainSystem = particles("Rain", {2.0f, 10.5f, 2.5f}, SceneryArt::Rain(), 31);
    weather->dropSystem = particles("Drops", {0.0f, RoofY + 0.02f, TrainZ - 0.2f}, SceneryArt::RoofDrops(), 32);
    weather->emberSystem = particles("Embers", {3.0f, -2.5f, 3.0f}, SceneryArt::Embers(), 33);
    weather->snowSystem = particles("Snow", {3.0f, 9.5f, 3.0f}, SceneryArt::Snow(), 34);

    SceneObject& source = scene.CreateObject("LightningSource", &root);
    source.SetLocalPosition({-7.0f, 36.0f, 48.0f});
    SceneObject& dest = scene.CreateObject("LightningDest", &root);
    dest.SetLocalPosition({3.0f, 5.0f, 48.0f});
    SceneObject& boltObject = scene.CreateObject("Lightning", &root);
    auto* bolt = boltObject.AddComponent<engine::LightningBolt>();
    bolt->source = &source;
    bolt->destination = &dest;
    bolt->width = 0.22f;
    bolt->sortingOrder = -55;
    weather->lightningSource = &source;
    weather->lightningDest = &dest;
    weather->lightning = bolt;
    parts.weather = weather;
}

} // namespace

SceneryParts BuildScenery(engine::Scene& scene, SceneObject& cameraRig) {
    SceneryParts parts;
    SceneryRandom::Seed(engine::Random::LastSeed());
    const DayCycle& cycle = DayCycle::Shipped();

    SceneObject& lightObject = scene.CreateObject("AmbientLight");
    auto* light = lightObject.AddComponent<AmbientLight>();
    light->speed = cycle.speed;
    light->ambientLight = cycle.ambientLight;
    light->fog = cycle.fog;
    light->sunFlarePower = cycle.sunFlarePower;
    light->moonFlarePower = cycle.moonFlarePower;
    light->lightPower = cycle.lightPower;
    light->rotationCurve = cycle.rotationCurve;
    light->rainFog = cycle.rainFog;
    light->snowFog = cycle.snowFog;
    parts.light = light;

    // The world mover: how far the train has travelled. It runs on, and the state machine
    // brings it back before its numbers grow large.
    SceneObject& mover = scene.CreateObject("Mover");
    mover.SetPosition({0.0f, 3.0f, -10.0f});
    auto* travel = mover.AddComponent<TestMovement>();
    travel->move = true;
    travel->speed = 0.6f;
    parts.mover = &mover;

    BuildSky(scene, cameraRig, *light);
    BuildBackdrop(scene, mover, parts);
    BuildTrain(scene, parts);
    BuildWeather(scene, parts);
    return parts;
}

} // namespace Korvan
