/*
 * Simulates an advert provider with a state per format, one advert on screen and a queue of
 * delayed callbacks. Public calls change state at once but put their events in the queue, and Tick
 * delivers those that are due. Tick then lets the automatic viewer act and creates or removes the
 * age dialog and overlay to match the state. Loading needs a successful initialisation, which may
 * itself wait for the age answer, and showing needs a loaded advert. All waits are measured in
 * real time.
 */
#include "engine/platform/AdvertService.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/AdvertAgeDialog.h"
#include "engine/platform/AdvertOverlay.h"
#include "engine/platform/Settings.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

const char* ToString(AdvertFormat format) { return format == AdvertFormat::rewarded ? "rewarded" : "interstitial"; }

AdvertService::Config AdvertService::ConfigFrom(const Settings& settings, bool headless, std::uint32_t seed) {
    Config config;
    config.seed = seed;
    config.automaticViewer = headless;
    const float fill = settings.GetFloat("advertFillRate", 1.0f);
    if (!(fill >= 0.0f && fill <= 1.0f))
        Log::Warning("[Adverts] advertFillRate must lie between 0 and 1; using " + std::string(fill < 0.0f ? "0" : "1"));
    // Out of range values go to the nearest end: -0.5 becomes 0 and 1.7 becomes 1.
    config.fillRate = std::clamp(fill >= 0.0f ? fill : 0.0f, 0.0f, 1.0f);
    // Headless runs wait for nothing unless a setting asks them to.
    const auto seconds = [&](const char* key, double windowDefault) {
        const float fallback = headless ? 0.0f : static_cast<float>(windowDefault);
        const float value = settings.GetFloat(key, fallback);
        if (value < 0.0f || value > 600.0f) {
            Log::Warning(std::string("[Adverts] ") + key + " must lie between 0 and 600 seconds; using the default");
            // Unlike the fill rate, a bad duration is not clamped: 700 for advertLoadSeconds gives
            // 1.5 in a window and 0 headless.
            return static_cast<double>(fallback);
        }
        return static_cast<double>(value);
    };
    config.loadSeconds = seconds("advertLoadSeconds", 1.5);
    config.advertSeconds = seconds("advertSeconds", 5.0);

    std::istringstream steps(settings.GetString("advertFail"));
    for (std::string step; std::getline(steps, step, ',');) {
        // Spaces are removed and empty steps skipped, so "init, load," sets the same two flags as
        // "init,load".
        step.erase(std::remove(step.begin(), step.end(), ' '), step.end());
        if (step.empty()) continue;
        if (step == "init") config.failInit = true;
        else if (step == "load") config.failLoad = true;
        else if (step == "open") config.failOpen = true;
        else Log::Warning("[Adverts] unknown advertFail step \"" + step + "\" (init, load, open)");
    }
    const std::string ending = settings.GetString("advertEnding", "watch");
    if (ending == "skip") config.ending = Config::Ending::skip;
    else if (ending == "missed") config.ending = Config::Ending::missed;
    else if (ending != "watch") Log::Warning("[Adverts] unknown advertEnding \"" + ending + "\" (watch, skip, missed); watching");
    const std::string network = settings.GetString("advertNetwork", "local");
    config.network = network.empty() ? "local" : network;
    // Nobody can answer a dialog headless.
    config.ageDialog = settings.GetBool("advertAgeDialog", !headless);
    return config;
}

AdvertService::AdvertService(Config configValue) : config(std::move(configValue)), fillRandom(config.seed) {}

AdvertService::~AdvertService() {
    // The scene holds the overlay and may outlive the service, so the overlay's pointer back is
    // cut here; its OnDestroy would otherwise call a destroyed object.
    if (overlay) overlay->service = nullptr;
    if (ageDialog) ageDialog->onDismissed = nullptr;
}

void AdvertService::Queue(double delay, std::function<void()> fire) {
    // The order number separates entries with equal due times and tells Tick which entries were
    // there before it began.
    pending.push_back({Time::RealtimeExact() + delay, nextOrder++, std::move(fire)});
}

void AdvertService::Initialize() {
    const std::string kept = store ? store->GetString(AgeAnswerKey, "") : "";
    // Anything but the two known answers counts as unanswered, including the empty result when
    // there is no store.
    if (config.ageDialog && kept != "under16" && kept != "16plus") {
        // Asked by Tick once a scene is there to show it in.
        askAge = true;
        return;
    }
    QueueInitialized();
}

void AdvertService::AnswerAgeDialog(bool underAge) {
    if (ageDialog) ageDialog->Answer(underAge);
}

void AdvertService::AgeAnswered(bool underAge) {
    ageDialog = nullptr;
    // Must be cleared along with the pointer, or the next Tick would build the dialog again.
    askAge = false;
    Log::Info(std::string("[Adverts] age answered: ") + (underAge ? "under 16; adverts are not personalised" : "16 or older"));
    if (store) {
        store->SetString(AgeAnswerKey, underAge ? "under16" : "16plus");
        store->Flush();
    }
    QueueInitialized();
}

void AdvertService::QueueInitialized() {
    Queue(0.0, [this] {
        if (config.failInit) {
            initializedOk = false;
            initialized.Invoke(false, "initialisation failed (advertFail=init)");
        } else {
            // Set on delivery, not when Initialize is called, so a Load made in between still
            // fails. It is set before the event so that a handler can start loading straight away.
            initializedOk = true;
            initialized.Invoke(true, "");
        }
    });
}

void AdvertService::Load(AdvertFormat format) {
    Slot& slot = slots[Index(format)];
    if (!initializedOk) {
        Queue(0.0, [this, format] { Events(format).loadFailed.Invoke("the service is not initialised"); });
        return;
    }
    if (slot.state != SlotState::empty) return;
    ++slot.loadRequests;
    slot.state = SlotState::loading;
    // The outcome is drawn at the request and kept until delivery. Draws start at 0 and must be
    // below the rate, so a rate of 0 never fills and 0.25 fills about one load in four.
    slot.willFill = !config.failLoad && std::uniform_real_distribution<float>(0.0f, 1.0f)(fillRandom) < config.fillRate;
    Queue(config.loadSeconds, [this, format] {
        Slot& s = slots[Index(format)];
        // A Discard during the wait empties the slot; if it is still empty now, the delivery ends
        // without an event.
        if (s.state != SlotState::loading) return;
        if (s.willFill) {
            s.state = SlotState::loaded;
            s.events.loaded.Invoke();
        } else {
            // The state changes before the event, so a handler that calls Load again finds the
            // slot empty and is not ignored.
            s.state = SlotState::empty;
            s.events.loadFailed.Invoke(config.failLoad ? "load failed (advertFail=load)" : "no fill");
        }
    });
}

bool AdvertService::IsLoaded(AdvertFormat format) const { return slots[Index(format)].state == SlotState::loaded; }

void AdvertService::Discard(AdvertFormat format) { slots[Index(format)].state = SlotState::empty; }

void AdvertService::Show(AdvertFormat format) {
    Slot& slot = slots[Index(format)];
    auto fail = [this, format](std::string error) {
        Queue(0.0, [this, format, error] { Events(format).openFailed.Invoke(error); });
    };
    // Checked before the slot is touched, so an advert refused here stays loaded for later. The
    // simulated open failure below comes after the slot is emptied and does use the advert up.
    if (showing.active) return fail("another advert is on screen");
    if (slot.state != SlotState::loaded) return fail("no advert is loaded");
    slot.state = SlotState::empty; // an advert is shown once
    if (config.failOpen) return fail("the advert could not be shown (advertFail=open)");
    showing = {true, format, Time::RealtimeExact() + config.advertSeconds, false, nextShowId++};
    ++slot.shown;
    Queue(0.0, [this, format] { Events(format).opened.Invoke(); });
}

double AdvertService::SecondsLeft() const {
    if (!showing.active) return 0.0;
    return std::max(0.0, showing.closableAt - Time::RealtimeExact());
}

void AdvertService::Close() {
    if (!showing.active) return;
    // With time left, only a rewarded advert can end; for an interstitial the call does nothing.
    if (SecondsLeft() <= 0.0) End(true);
    else if (showing.format == AdvertFormat::rewarded) End(false);
}

void AdvertService::End(bool watchedToEnd) {
    const AdvertFormat format = showing.format;
    // Ends the show at once, so a handler of the events below may already show another advert.
    showing.active = false;
    if (config.ending == Config::Ending::missed) {
        Log::Info("[Adverts] the advert ended without callbacks (advertEnding=missed)");
    } else {
        if (watchedToEnd && format == AdvertFormat::rewarded) Queue(0.0, [this] { Events(AdvertFormat::rewarded).earned.Invoke(); });
        Queue(0.0, [this, format] { Events(format).closed.Invoke(); });
    }
    // Queued last with the same zero delay, so it follows earned and closed. It is outside the
    // branch because the game must regain focus even when the callbacks are missed.
    Queue(0.0, [this] {
        if (onAdvertScreenGone) onAdvertScreenGone();
    });
}

void AdvertService::OverlayGone(std::uint64_t showId) {
    overlay = nullptr;
    // The scene went away under the advert (a reload): it ends unwatched.
    if (showing.active && showing.id == showId) End(false);
}

void AdvertService::Tick(Scene* scene) {
    const double now = Time::RealtimeExact();
    // One at a time, earliest first: a handler may queue more or call back in. What a handler
    // queues waits for the next frame, so a handler that answers a failure with a new load
    // (which fails at once) cannot spin inside one frame.
    const std::uint64_t queuedBefore = nextOrder;
    for (;;) {
        auto due = pending.end();
        // Picks the earliest due time, then the lowest number: entry 7 due at 101.2 fires before
        // entry 3 due at 101.5, but after it if both are due at 101.5.
        for (auto it = pending.begin(); it != pending.end(); ++it)
            if (it->order < queuedBefore && it->due <= now &&
                (due == pending.end() || it->due < due->due || (it->due == due->due && it->order < due->order)))
                due = it;
        if (due == pending.end()) break;
        // Moved out and erased before the call, because a handler that queues more can reallocate
        // the vector and invalidate the iterator.
        std::function<void()> fire = std::move(due->fire);
        pending.erase(due);
        fire();
    }

    // Even an advert shown and ended within this Tick reports opened before closed, as Show queued
    // its event first.
    if (showing.active && config.automaticViewer) {
        // The automatic viewer leaves early at once, or watches until the advert may close.
        if (config.ending == Config::Ending::skip && showing.format == AdvertFormat::rewarded) End(false);
        else if (now >= showing.closableAt) End(true);
    }

    if (askAge && !ageDialog && scene) {
        // The request flag stays set until an answer arrives, so a dismissed dialog is built again
        // by a later Tick that has a scene.
        ageDialog = AdvertAgeDialog::Build(*scene, privacy.ageDialog, [this](bool underAge) { AgeAnswered(underAge); });
        // A scene reload takes the dialog along; the next scene asks again.
        ageDialog->onDismissed = [this] { ageDialog = nullptr; };
    }

    if (showing.active && !overlay && scene) {
        overlay = AdvertOverlay::Build(*scene, *this, showing.format, showing.id);
    } else if (!showing.active && overlay) {
        AdvertOverlay* gone = overlay;
        overlay = nullptr;
        // Cleared before Destroy, so that the overlay's OnDestroy does not report a removal the
        // service made itself.
        gone->service = nullptr;
        gone->GetScene().Destroy(gone->Object());
    }
}

} // namespace engine
