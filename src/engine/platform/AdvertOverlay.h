#pragma once
// The advert service's full-screen advert: our own art over everything else in the scene, with
// the countdown and then a close button; a rewarded advert can be left early (no reward).
// Built and destroyed by AdvertService::Tick; it only shows the advert and forwards the
// player's buttons to the service.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/platform/AdvertService.h"

namespace engine {

class Button;
class Text;

class AdvertOverlay : public Component {
public:
    // Drawn above every game canvas.
    static constexpr int SortingOrder = 30000;

    static AdvertOverlay* Build(Scene& scene, AdvertService& service, AdvertFormat format, std::uint64_t showId);

    Text* countdown = nullptr;
    Button* closeButton = nullptr;
    Button* skipButton = nullptr;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    friend class AdvertService;
    AdvertService* service = nullptr; // cleared by the service when it lets go first
    std::uint64_t showId = 0;
    AdvertFormat format = AdvertFormat::interstitial;
};

} // namespace engine
