#include "game/items/ItemManager.h"

#include <algorithm>

#include "engine/anim/BoneFollower.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VectorPicture.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"
#include "game/items/PictureScale.h"
#include "game/items/StatManager.h"
#include "game/items/WeaponTrail.h"
#include "game/localization/LanguageManager.h"
#include "game/localization/TextKeys.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/scenery/AmbientLight.h"
#include "game/story/StoryManager.h"

namespace Korvan {
namespace {

constexpr float CoinGrowth[3] = {42.0f, 42.0f, 6.3f};
constexpr float CoinFullScale[3] = {14.0f, 14.0f, 2.1f};
constexpr float PanelFadeRate = 3.0f;
constexpr float CoinGiftPictureSize = 250.0f;
// Where the gift panel shows its picture, canvas units.
constexpr engine::Vector2 WeaponBox{440.0f, 210.0f};
constexpr engine::Vector2 HatBox{230.0f, 230.0f};
constexpr engine::Vector2 BeltBox{300.0f, 220.0f};

std::string Text(std::string_view key) { return LanguageManager::Text(key); }

void SetText(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}

void SetShown(engine::Component* component, bool shown) {
    if (component) component->Object().SetActive(shown);
}

// One more duplicate won, copied into the player record (the caller saves it).
void CountDuplicate() {
    StatManager::Add(StatManager::DuplicateItemsWon, 1);
    StatManager::Save();
}

} // namespace

void ShowPanelPicture(engine::Image* image, const std::string& path, const std::shared_ptr<const engine::Sprite>& sprite,
                      engine::Vector2 box) {
    if (!image) return;
    // Drawn again at the size it is shown, so a small dagger is as sharp as a long spear.
    std::shared_ptr<const engine::Sprite> shown = sprite;
    if (sprite && sprite->size.x > 0.0f) {
        if (auto scaled = ScaledPicture(path, FitScale(*sprite, box.x, box.y))) shown = scaled;
    }
    image->sprite = shown;
    if (engine::RectTransform* rect = image->Rect())
        rect->SetSize(shown ? shown->size * shown->pixelsPerUnit : engine::Vector2{});
}

std::array<bool, ItemManager::SlotCount> HeldSlots(const WeaponCategory& category) {
    if (category.twoHanded) return {false, false, true};
    if (category.dualWield) return {true, true, false};
    return {false, true, false};
}

void DressFigure(engine::Skeleton& skeleton, const Weapon* weapon, const Hat* hat) {
    const std::array<bool, ItemManager::SlotCount> held =
        weapon && weapon->category ? HeldSlots(*weapon->category) : std::array<bool, ItemManager::SlotCount>{};
    for (std::size_t i = 0; i < held.size(); ++i) {
        skeleton.SetAttachmentSprite(ItemManager::WeaponSlotNames[i], held[i] ? weapon->sprite : nullptr);
        skeleton.SetSlotHidden(ItemManager::WeaponSlotNames[i], !held[i]);
    }
    skeleton.SetAttachmentSprite(ItemManager::HatSlotName, hat ? hat->sprite : nullptr);
    skeleton.SetSlotHidden(ItemManager::HatSlotName, hat == nullptr);
}

int ItemManager::BeltLevel() {
    if (StoryManager::instance) return StoryManager::instance->level;
    if (SaveLoadManager::instance) return SaveLoadManager::instance->playerData.storyLevel;
    return 0;
}

std::string ItemManager::LevelToBeltString(int level) { return Text(Belts::Key(level)); }

// --- lifecycle -------------------------------------------------------------------------------

void ItemManager::OnEnable() {
    // Before Start the figure is not wired yet; Start subscribes.
    if (started) Subscribe();
}

void ItemManager::OnDisable() { Unsubscribe(); }

void ItemManager::OnDestroy() { Unsubscribe(); }

void ItemManager::Subscribe() {
    if (eventConnection.Connected() || !skeleton) return;
    eventConnection = skeleton->SubscribeEvents(
        [this](engine::TrackEntry& entry, const engine::EventKey& event) { OnSkeletonEvent(entry, event); });
}

void ItemManager::Unsubscribe() {
    eventConnection.Disconnect();
}

void ItemManager::LoadCatalogue() {
    ItemCatalogue::Services services;
    services.store = &GetEngine().Store();
    services.loadPicture = [](const std::string& path) { return engine::VectorPicture::Load(path); };
    services.localize = [](const std::string& key) { return LanguageManager::Text(key); };
    services.beltLevel = &ItemManager::BeltLevel;
    std::string error;
    if (!catalogue.LoadResource(std::move(services), error)) {
        const std::string message = std::string("[ItemManager] cannot start: the item catalogue \"") +
                                    ItemCatalogue::ResourcePath + "\" " +
                                    (error.rfind("the resource", 0) == 0 ? "is missing" : "is broken: " + error);
        engine::Log::Error(message);
        throw ItemConfigError(message);
    }
    for (const Weapon* weapon : catalogue.weaponsById.InOrder())
        if (!weapon->sprite) engine::Log::Error("[ItemManager] no picture for the weapon " + weapon->id);
    for (const Hat* hat : catalogue.hatsById.InOrder())
        if (!hat->sprite) engine::Log::Error("[ItemManager] no picture for the hat " + hat->id);
}

void ItemManager::Start() {
    // The coin goes over everything else on the panel.
    if (coinRenderer)
        if (engine::RectTransform* rect = coinRenderer->Rect()) rect->SetAsLastSibling();
    started = true;
    Subscribe();

    LoadCatalogue();
    if (!beltSprite) beltSprite = engine::VectorPicture::Load(BeltPicture);
    if (!beltStripeSprite) beltStripeSprite = engine::VectorPicture::Load(BeltStripePicture);

    SaveLoadManager* save = SaveLoadManager::instance;
    catalogue.allItemsBought = save && save->playerData.allItemsBought;

    const std::string weaponId = save ? save->playerData.currentWeaponString : "fist0";
    const std::string hatId = save ? save->playerData.currentHatString : "hat0";
    currentWeapon = catalogue.FindWeapon(weaponId);
    currentHat = catalogue.FindHat(hatId);
    // A saved id the catalogue does not know cannot be worn; the defaults stand in for it.
    if (!currentWeapon) {
        engine::Log::Warning("[ItemManager] the saved weapon \"" + weaponId + "\" is not in the catalogue; wearing fist0");
        currentWeapon = catalogue.FindWeapon("fist0");
    }
    if (!currentHat) {
        engine::Log::Warning("[ItemManager] the saved hat \"" + hatId + "\" is not in the catalogue; wearing hat0");
        currentHat = catalogue.FindHat("hat0");
    }

    CheckIfCurrentItemsOwned();
    for (WeaponTrail* trail : weaponTrails) {
        if (!trail) continue;
        trail->Init();
        trail->color = trailColor;
    }
    EquipCurrentWeapon(false);
    EquipCurrentHat(false);
    if (currentWeapon && currentWeapon->id == "fist0" && currentHat && currentHat->id == "hat0")
        PlayFigure("UnarmedIdle", true);
    UpdateBelt();
}

// --- equipment -------------------------------------------------------------------------------

void ItemManager::CheckIfCurrentItemsOwned() {
    if (!currentHat || !currentHat->IsOwned()) {
        if (previousHat && previousHat->IsOwned()) {
            currentHat = previousHat;
        } else {
            currentHat = catalogue.FindHat("hat0");
            previousHat = currentHat;
        }
    }
    if (!currentWeapon || !currentWeapon->IsOwned()) {
        if (previousWeapon && previousWeapon->IsOwned()) {
            currentWeapon = previousWeapon;
        } else {
            currentWeapon = catalogue.FindWeapon("fist0");
            previousWeapon = currentWeapon;
        }
    }
}

void ItemManager::PlayFigure(const std::string& name, bool loop) {
    if (skeleton && skeleton->IsValid()) skeleton->SetAnimation(0, name, loop);
}

void ItemManager::StopTrails() {
    for (WeaponTrail* trail : weaponTrails)
        if (trail && trail->Object().ActiveSelf()) trail->StopSmoothly(0.0f);
}

void ItemManager::SetGlowFactor(float factor) {
    glowFactor = factor;
    if (AmbientLight::instance) AmbientLight::instance->glowFactor = factor;
}

void ItemManager::ShowSlot(int slot, const Weapon& weapon) {
    const auto i = static_cast<std::size_t>(slot);
    slotShown[i] = true;
    if (skeleton && skeleton->IsValid()) {
        skeleton->GetSkeleton().SetAttachmentSprite(WeaponSlotNames[i], weapon.sprite);
        skeleton->GetSkeleton().SetSlotHidden(WeaponSlotNames[i], dropped);
    }
    if (engine::SpriteRenderer* renderer = weaponSpriteRenderers[i]) {
        renderer->Object().SetActive(true);
        renderer->sprite = weapon.sprite;
        renderer->SetEnabled(dropped);
    }
    const engine::Vector2 middle = (weapon.startPos + weapon.endPos) * 0.5f;
    if (engine::SpriteRenderer* glow = weaponGlows[i]) glow->Object().SetLocalPosition({middle.x, middle.y, 0.0f});
    if (WeaponTrail* trail = weaponTrails[i]) {
        trail->startPoint = weapon.startPos;
        trail->endPoint = weapon.endPos;
        trail->Init();
    }
}

void ItemManager::HideSlot(int slot) {
    const auto i = static_cast<std::size_t>(slot);
    slotShown[i] = false;
    if (skeleton && skeleton->IsValid()) skeleton->GetSkeleton().SetSlotHidden(WeaponSlotNames[i], true);
    if (engine::SpriteRenderer* renderer = weaponSpriteRenderers[i]) renderer->Object().SetActive(false);
}

void ItemManager::EquipCurrentWeapon(bool save) {
    StopTrails();
    const std::string idle = GetIdleString();
    if (skeleton && skeleton->IsValid() && skeleton->CurrentAnimation(0) != idle) PlayFigure(idle, true);
    SetGlowFactor(0.4f);
    if (currentWeapon && currentWeapon->category) {
        if (currentWeapon->category->DualWielding()) SetGlowFactor(0.2f);
        const std::array<bool, SlotCount> held = HeldSlots(*currentWeapon->category);
        for (int slot = 0; slot < SlotCount; ++slot) {
            if (held[static_cast<std::size_t>(slot)])
                ShowSlot(slot, *currentWeapon);
            else
                HideSlot(slot);
        }
    }
    StopTrails();
    if (save && currentWeapon && SaveLoadManager::instance) {
        SaveLoadManager::instance->playerData.currentWeaponString = currentWeapon->id;
        SavePlayer();
    }
    for (engine::SpriteRenderer* glow : weaponGlows)
        if (glow) glow->color = engine::Color(1, 1, 1, glowFactor);
}

void ItemManager::EquipCurrentHat(bool save) {
    if (!currentHat) return;
    if (skeleton && skeleton->IsValid()) {
        skeleton->GetSkeleton().SetAttachmentSprite(HatSlotName, currentHat->sprite);
        skeleton->GetSkeleton().SetSlotHidden(HatSlotName, false);
    }
    if (hatRenderer) hatRenderer->sprite = currentHat->sprite;
    if (save && SaveLoadManager::instance) {
        SaveLoadManager::instance->playerData.currentHatString = currentHat->id;
        SavePlayer();
    }
}

void ItemManager::SavePlayer() {
    if (SaveLoadManager::instance) SaveLoadManager::instance->SavePlayerData();
}

std::string ItemManager::GetIdleString() const {
    return (currentWeapon && currentWeapon->category ? currentWeapon->category->id : std::string("Fist")) + "Idle";
}

std::string ItemManager::GetAttackString(int comboIndex) const {
    return (currentWeapon && currentWeapon->category ? currentWeapon->category->id : std::string("Fist")) + "Attack" +
           std::to_string(comboIndex);
}

engine::Vector2 ItemManager::GetImpactVector(int comboNo) const {
    if (!currentWeapon || !currentWeapon->category || currentWeapon->category->hitVectors.empty()) return {};
    const auto& vectors = currentWeapon->category->hitVectors;
    const int index = engine::Mathf::Clamp(comboNo, 0, static_cast<int>(vectors.size()) - 1);
    const HitVector& v = vectors[static_cast<std::size_t>(index)];
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

void ItemManager::ToggleTrails(bool on) {
    for (WeaponTrail* trail : weaponTrails) {
        if (!trail) continue;
        engine::SceneObject* parent = trail->Object().Parent();
        if (parent && !parent->ActiveInHierarchy()) continue;
        if (on)
            trail->StartTrail();
        else if (trail->Object().ActiveSelf())
            trail->StopSmoothly(0.5f);
    }
}

// --- thrown off and put back -----------------------------------------------------------------

void ItemManager::DropItems(engine::Vector2 impactVector) {
    if (!currentWeapon || !currentWeapon->category) return;
    const WeaponCategory& category = *currentWeapon->category;
    const auto throwSlot = [&](int slot, float spinSign) {
        const auto i = static_cast<std::size_t>(slot);
        engine::Rigidbody2D* body = rigidBodies[i];
        const float r1 = engine::Random::Range(-1.0f, 1.0f);
        const float r2 = engine::Random::Range(-1.0f, 1.0f);
        const int spin = engine::Random::Range(50, 200);
        if (!body) return;
        body->Object().SetParent(nullptr, true);
        body->SetSimulated(true);
        body->SetVelocity(impactVector + engine::Vector2{r1, r2});
        body->SetAngularVelocity(spinSign * static_cast<float>(spin));
    };
    dropped = true;
    if (!category.twoHanded) {
        throwSlot(1, 1.0f);
        if (category.dualWield) throwSlot(0, -1.0f);
    } else {
        throwSlot(2, -1.0f);
    }
    // The loose copies take over from the figure's slots while they fly.
    for (int slot = 0; slot < SlotCount; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        if (!slotShown[i]) continue;
        if (skeleton && skeleton->IsValid()) skeleton->GetSkeleton().SetSlotHidden(WeaponSlotNames[i], true);
        if (engine::SpriteRenderer* renderer = weaponSpriteRenderers[i]) renderer->SetEnabled(true);
    }
}

void ItemManager::RecoverItems() {
    const bool twoHanded = currentWeapon && currentWeapon->category && currentWeapon->category->twoHanded;
    for (int slot = 0; slot < SlotCount; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        engine::Rigidbody2D* body = rigidBodies[i];
        if (!body || !itemParents[i]) continue;
        body->SetSimulated(false);
        body->Object().SetParent(itemParents[i], false);
        const bool heldInBothHands = twoHanded && slot == 2;
        body->Object().SetLocalPosition({heldInBothHands ? HeldTwoHandedX : 0.0f, 0.0f, 0.0f});
        body->Object().SetLocalEulerAngles({0.0f, 0.0f, heldInBothHands ? HeldTwoHandedAngle : 0.0f});
    }
    dropped = false;
    for (int slot = 0; slot < SlotCount; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        if (skeleton && skeleton->IsValid())
            skeleton->GetSkeleton().SetSlotHidden(WeaponSlotNames[i], !slotShown[i]);
        if (engine::SpriteRenderer* renderer = weaponSpriteRenderers[i]) renderer->SetEnabled(false);
    }
}

// --- gifts -----------------------------------------------------------------------------------

void ItemManager::GotItem() {
    const int kind = engine::Random::Range(1, 3);
    const int level = BeltLevel();
    std::vector<std::string> candidates;
    if (kind == 1) {
        for (const Weapon* weapon : catalogue.weaponsById.InOrder())
            if (weapon->id != "fist0" && (weapon->unlockLevel <= 0 || weapon->unlockLevel <= level))
                candidates.push_back(weapon->id);
    } else {
        for (const Hat* hat : catalogue.hatsById.InOrder())
            if (hat->id != "hat0" && (hat->unlockLevel <= 0 || hat->unlockLevel <= level)) candidates.push_back(hat->id);
    }
    if (candidates.empty()) {
        engine::Log::Warning("[ItemManager] no item to give");
        return;
    }
    const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
    GotItem(kind, candidates[static_cast<std::size_t>(pick)], false);
}

void ItemManager::GotItem(int type, const std::string& id, bool isBelt) {
    Weapon* giftWeapon = nullptr;
    Hat* giftHat = nullptr;
    if (!isBelt) {
        if (type == 1)
            giftWeapon = catalogue.FindWeapon(id);
        else
            giftHat = catalogue.FindHat(id);
        if (!giftWeapon && !giftHat) {
            engine::Log::Warning("[ItemManager] no item \"" + id + "\" to give");
            return;
        }
    }

    isLastItemBelt = false;
    isDuplicate = false;
    if (SceneManager::instance) SceneManager::instance->gettingItem = true;
    CloseItemMenu();
    StopTrails();
    if (NpcManager::instance) NpcManager::instance->PauseAll();

    for (int slot = 0; slot < SlotCount; ++slot) HideSlot(slot);
    SetShown(droppingItem, true);
    SetShown(gotWeaponImage, false);
    SetShown(gotHatImage, false);
    SetShown(gotBeltImage, false);
    // The catch comes from the animation: it must run even if the fighter was frozen, and a figure
    // without it catches at once rather than leaving the gift hanging.
    bool catching = false;
    if (skeleton && skeleton->IsValid()) {
        skeleton->SetTimeScale(1.0f);
        catching = skeleton->SetAnimation(0, "CatchingBox", false) != nullptr;
    }

    if (!isBelt) {
        endStory = false;
        SetText(youEarnedText, Text("youEarned"));
        if (droppingItem) droppingItem->color = engine::Color::White();
        if (giftWeapon) {
            previousWeapon = currentWeapon;
            currentWeapon = giftWeapon;
            if (!giftWeapon->IsOwned()) {
                SetText(weaponDuplicateText, Text("new"));
                giftWeapon->Own();
            } else {
                CountDuplicate();
                isDuplicate = true;
                SetText(weaponDuplicateText, Text("duplicate"));
            }
            ShowPanelPicture(gotWeaponImage, ItemCatalogue::WeaponPicturePrefix + giftWeapon->id, giftWeapon->sprite, WeaponBox);
            SetShown(gotWeaponImage, true);
            if (droppingItem) {
                droppingItem->sprite = giftWeapon->sprite;
                droppingItem->Object().SetLocalEulerAngles({0.0f, 0.0f, -45.0f});
            }
            SetText(gotWeaponText, giftWeapon->GetName() + "\n<color=#ffffff><size=24>" +
                                       Text(WeaponTypeKey(giftWeapon->category->categoryName)) + "</size></color>");
            if (isDuplicate) currentWeapon = previousWeapon;
        } else {
            previousHat = currentHat;
            currentHat = giftHat;
            if (!giftHat->IsOwned()) {
                SetText(hatDuplicateText, Text("new"));
                giftHat->Own();
            } else {
                CountDuplicate();
                isDuplicate = true;
                SetText(hatDuplicateText, Text("duplicate"));
            }
            ShowPanelPicture(gotHatImage, ItemCatalogue::HatPicturePrefix + giftHat->id, giftHat->sprite, HatBox);
            SetShown(gotHatImage, true);
            if (droppingItem) {
                droppingItem->sprite = giftHat->sprite;
                droppingItem->Object().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
            }
            SetText(gotHatText, giftHat->GetName() + "\n<color=#ffffff><size=24>" + Text("hat") + "</size></color>");
            if (isDuplicate) currentHat = previousHat;
        }
        SetShown(droppingItem, true);
        SavePlayer();
        if (!catching) Caught();
        return;
    }

    isLastItemBelt = true;
    const int level = BeltLevel();
    const int colorIndex = std::clamp(level, 0, Belts::TopColorIndex);
    const engine::Color color = beltColors[static_cast<std::size_t>(colorIndex)];
    if (droppingItem) {
        droppingItem->sprite = beltSprite;
        droppingItem->Object().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        droppingItem->color = color;
    }
    ShowPanelPicture(gotBeltImage, BeltPicture, beltSprite, BeltBox);
    if (gotBeltImage) gotBeltImage->color = color;
    SetShown(gotBeltImage, true);
    ShowPanelPicture(gotBeltAltImage, BeltStripePicture, beltStripeSprite, BeltBox);
    SetShown(gotBeltAltImage, level != 0 && Belts::Striped(colorIndex));

    const bool noChampion = !SaveLoadManager::instance || SaveLoadManager::instance->playerData.nightSentinelData.empty() ||
                            SaveLoadManager::instance->playerData.nightSentinelData[0].empty();
    if (level < Belts::EclipseLevel && !(level == Belts::BlackLevel && noChampion)) {
        SetText(youEarnedText, Text("youEarned"));
        SetText(gotBeltText, engine::TextFormat::Format(Text("colorBelt"), LevelToBeltString(colorIndex + 1)));
    } else {
        SetText(youEarnedText, Text("congratulations"));
        SetText(gotBeltText, Text("youAreNightSentinel"));
    }
    endStory = true;
    if (!catching) Caught();
}

void ItemManager::OnSkeletonEvent(engine::TrackEntry& /*entry*/, const engine::EventKey& event) {
    static const engine::EventId Catch = engine::EventId::Of(CatchEventName);
    if (event.id == Catch) Caught();
}

void ItemManager::ShowGiftPanel() {
    gotItemOpen = true;
    if (gotItem) {
        gotItem->alpha = 0.0f;
        gotItem->Object().SetActive(true);
    }
    if (radialOpenAnim && radialOpenAnim->HasState("radialOpen")) radialOpenAnim->Play("radialOpen");
}

void ItemManager::Caught() {
    if (AudioManager::instance) {
        if (isLastItemBelt) AudioManager::instance->GotItemBeltSound();
        else AudioManager::instance->GotItemItemSound();
    }
    ShowGiftPanel();
    SetShown(droppingItem, false);
    EquipCurrentWeapon(true);
    EquipCurrentHat(true);
}

void ItemManager::GotCoin(int amount) {
    if (AudioManager::instance) AudioManager::instance->GotItemCoinSound();
    endStory = false;
    if (SceneManager::instance) SceneManager::instance->gettingItem = true;
    SetShown(coinRenderer, true);
    const Hat* empty = catalogue.FindHat("hat0");
    if (gotWeaponImage) {
        gotWeaponImage->sprite = empty ? empty->sprite : nullptr;
        if (engine::RectTransform* rect = gotWeaponImage->Rect()) rect->SetSize({CoinGiftPictureSize, CoinGiftPictureSize});
    }
    SetShown(gotWeaponImage, true);
    SetShown(gotHatImage, false);
    SetShown(gotBeltImage, false);
    SetText(youEarnedText, Text("youEarned"));
    SetText(gotWeaponText, std::to_string(amount) + Text("coinsSuffixLetter"));
    SetText(weaponDuplicateText, "");
    ShowGiftPanel();
}

void ItemManager::CloseGotItem() {
    if (SceneManager::instance) SceneManager::instance->gettingItem = false;
    gotItemOpen = false;
    SetShown(droppingItem, false);
    if (NpcManager::instance) NpcManager::instance->ContinueAll();
    if (gotItem && gotItem->Object().ActiveInHierarchy() && radialOpenAnim && radialOpenAnim->HasState("radialClose"))
        radialOpenAnim->Play("radialClose");
    if (SceneManager* scene = SceneManager::instance; scene && scene->menu) {
        const char* state = scene->currentState == SceneManager::State::gameOver ? "menuGameOver" : "menuOpen";
        if (scene->menu->HasState(state)) scene->menu->Play(state);
    }
    if (endStory && StoryManager::instance) StoryManager::instance->LevelCompleted();
}

// --- belt ------------------------------------------------------------------------------------

void ItemManager::UpdateBelt() {
    engine::SkeletonAnimation* followed = skeleton;
    engine::SceneObject* parent = nullptr;
    if (kungfuBelt) {
        if (kungfuBelt->boneFollower && kungfuBelt->boneFollower->skeletonAnimation)
            followed = kungfuBelt->boneFollower->skeletonAnimation;
        parent = kungfuBelt->Object().Parent();
        GetScene().Destroy(kungfuBelt->Object());
        kungfuBelt = nullptr;
    }
    if (!beltPrefab) return;
    if (!parent && followed) parent = &followed->Object();
    engine::SceneObject& made = GetScene().Instantiate(*beltPrefab, parent);
    kungfuBelt = made.GetComponent<KungfuBelt>();
    if (!kungfuBelt) {
        engine::Log::Warning("[ItemManager] the belt template has no KungfuBelt");
        return;
    }
    if (kungfuBelt->boneFollower && followed) {
        const std::string bone = kungfuBelt->boneFollower->boneName;
        kungfuBelt->boneFollower->SetBone(followed, bone);
    }
    const int level = BeltLevel();
    if (level == 0) {
        made.SetActive(false);
        return;
    }
    made.SetActive(true);
    const int c = Belts::WornColorIndex(level);
    const engine::Color main = beltColors[static_cast<std::size_t>(c)];
    kungfuBelt->SetMainColor(main);
    kungfuBelt->SetAltColor(Belts::Striped(c) ? Belts::StripeColor() : main);
}

// --- per frame -------------------------------------------------------------------------------

void ItemManager::UpdateCoin(float dt) {
    if (!coinRenderer) return;
    engine::SceneObject& coin = coinRenderer->Object();
    engine::Vector3 scale = coin.LocalScale();
    if (gotItemOpen) {
        if (skeleton) skeleton->SetTimeScale(1.0f);
        engine::Time::SetTimeScale(1.0f);
        if (!coin.ActiveSelf()) return;
        if (scale.x < CoinFullScale[0]) {
            scale = {scale.x + CoinGrowth[0] * dt, scale.y + CoinGrowth[1] * dt, scale.z + CoinGrowth[2] * dt};
            if (scale.x >= CoinFullScale[0]) scale = {CoinFullScale[0], CoinFullScale[1], CoinFullScale[2]};
            coin.SetLocalScale(scale);
        }
    } else if (coin.ActiveSelf()) {
        scale = {scale.x - CoinGrowth[0] * dt, scale.y - CoinGrowth[1] * dt, scale.z - CoinGrowth[2] * dt};
        if (scale.x <= 0.0f) {
            coin.SetLocalScale({0.0f, 0.0f, 0.0f});
            coin.SetActive(false);
        } else {
            coin.SetLocalScale(scale);
        }
    }
}

void ItemManager::UpdateGiftPanel(float dt) {
    if (!gotItem) return;
    if (gotItemOpen) {
        if (gotItem->alpha < 1.0f) gotItem->alpha = std::min(1.0f, gotItem->alpha + PanelFadeRate * dt);
    } else if (gotItem->Object().ActiveSelf()) {
        if (gotItem->alpha > 0.0f) gotItem->alpha -= PanelFadeRate * dt;
        if (gotItem->alpha <= 0.0f) {
            gotItem->alpha = 0.0f;
            gotItem->Object().SetActive(false);
        }
    }
}

void ItemManager::Update() {
    // The displays and the panel are interface: they move on real time, paused or not.
    const float dt = engine::Time::UnscaledDeltaTime();
    const SceneManager* scene = SceneManager::instance;
    const StoryManager* story = StoryManager::instance;
    const bool introDone = story && story->introCompleted;
    // The score display fades itself (ScoreDisplay); the opponent's display is faded here.
    const bool showBoss = scene && scene->gameStarted && !scene->isEndless && introDone;
    if (bossInfoCanvas) bossInfoCanvas->FadeShown(showBoss, dt);
    UpdateCoin(dt);
    UpdateItemMenu(dt);
    UpdateGiftPanel(dt);
}

} // namespace Korvan
