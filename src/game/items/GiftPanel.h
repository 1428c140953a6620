#pragma once
// The gift: a box falls into the fighter's hands, and when they close on it ("Cought", the catch)
// the panel opens showing what was won, a weapon or a hat (new or a duplicate), the next belt,
// or coins. Closing the panel lets the fight go on, or completes the story level after a belt.
// ItemManager forwards GotItem, GotCoin, CloseGotItem and Caught here; what is won is worn and
// saved through it. Scene references are set by the item setup; any may be unset.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/math/Vector2.h"

namespace engine {
class SkeletonAnimation;
class SpriteRenderer;
class CanvasGroup;
class Animator;
class Image;
class Text;
class TrackEntry;
struct EventKey;
struct Sprite;
} // namespace engine

namespace Korvan {

class HeldWeapons;
class Item;
class ItemManager;

class GiftPanel : public engine::Component {
public:
    static constexpr const char* CatchEventName = "Cought";

    // Scene references.
    ItemManager* items = nullptr;
    HeldWeapons* weapons = nullptr;
    engine::SkeletonAnimation* skeleton = nullptr; // the fighter's figure, which catches the box
    engine::CanvasGroup* gotItem = nullptr;        // the panel
    engine::Animator* radialOpenAnim = nullptr;
    engine::Image* gotWeaponImage = nullptr;
    engine::Image* gotHatImage = nullptr;
    engine::Image* gotBeltImage = nullptr;
    engine::Image* gotBeltAltImage = nullptr;
    engine::Text* gotWeaponText = nullptr;
    engine::Text* gotHatText = nullptr;
    engine::Text* gotBeltText = nullptr;
    engine::Text* youEarnedText = nullptr;
    engine::Text* weaponDuplicateText = nullptr;
    engine::Text* hatDuplicateText = nullptr;
    engine::SpriteRenderer* droppingItem = nullptr; // the falling box's picture
    engine::Image* coinRenderer = nullptr;          // the coin of a coin gift, drawn over the panel
    std::shared_ptr<const engine::Sprite> beltSprite;       // loaded at start when unset
    std::shared_ptr<const engine::Sprite> beltStripeSprite; // loaded at start when unset

    // The panel's state; set here only, read anywhere.
    bool gotItemOpen = false;
    bool isLastItemBelt = false; // the last gift was a belt
    bool isDuplicate = false;    // the last item gift was owned already
    bool endStory = false;       // closing the panel completes the story level

    // A random weapon or hat among those open at the belt level (owned ones included).
    void GotItem();
    // type 1 a weapon, any other value a hat; with isBelt the next belt (type and id unused).
    void GotItem(int type, const std::string& id, bool isBelt);
    void GotCoin(int amount);
    void CloseGotItem();
    // The hands close on the gift: the panel opens and the item is worn and saved. The figure's
    // "Cought" event calls it; a figure without that animation may call it directly.
    void Caught();

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Where and how the panel shows one kind of item.
    struct Shelf {
        engine::Image* image;
        engine::Text* name;
        engine::Text* duplicate;
        const char* picturePrefix;
        engine::Vector2 box; // canvas units
        float dropAngle;     // the falling box's tilt, degrees
    };
    // Owns a won item, or counts a duplicate, and shows it; true for a duplicate.
    bool Present(Item& item, const Shelf& shelf, const std::string& typeLine);
    void GotBelt(bool catching);
    void Subscribe();
    void OnSkeletonEvent(engine::TrackEntry& entry, const engine::EventKey& event);
    void ShowGiftPanel();
    void UpdateCoin(float dt);
    void UpdateGiftPanel(float dt);

    engine::Connection eventConnection;
    bool started = false; // Start has run: the figure is wired and events may be taken
};

} // namespace Korvan
