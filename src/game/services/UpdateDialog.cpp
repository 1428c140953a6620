/*
 * Draws an update question and a download bar that mirror the state of the update service. Awake
 * builds both once and leaves them hidden; Update then polls the service each frame, switches each
 * part on or off and refreshes its text. The buttons only pass the answer to the service, so the
 * question disappears when the service stops asking, not by the tap itself.
 */
#include "game/services/UpdateDialog.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/platform/AppUpdateService.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace Korvan {
namespace {

const engine::Color Backdrop{0.0f, 0.0f, 0.0f, 0.75f};
const engine::Color PanelColor = engine::Color::FromBytes(246, 246, 248);
const engine::Color Ink = engine::Color::FromBytes(32, 33, 36);
const engine::Color Accent = engine::Color::FromBytes(1, 135, 95);
constexpr float BarWidth = 420.0f;

} // namespace

engine::AppUpdateService& UpdateDialog::Service() const { return GetEngine().Updates(); }

void UpdateDialog::Awake() {
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas(GetScene(), "UpdateDialogCanvas");
    canvas->sortingOrder = SortingOrder;

    // The question, as a store would ask it (the store's own words, not the game's).
    engine::Image* dim = engine::UiFactory::CreateImage(canvas->Object(), "Question", {4000, 4000}, Backdrop);
    // The backdrop's object is the parent of the panel, so switching this one object shows or
    // hides the whole question.
    question = &dim->Object();
    engine::Image* panel = engine::UiFactory::CreatePanel(*question, "Panel", {620, 300}, PanelColor);
    engine::UiFactory::CreateText(panel->Object(), "Title", "Update available", 34, {560, 50}, {0, 100},
                                  engine::Text::Alignment::MiddleCenter, Ink);
    questionBody = engine::UiFactory::CreateText(panel->Object(), "Body", "", 22, {560, 90}, {0, 20},
                                                 engine::Text::Alignment::MiddleCenter, Ink);
    engine::Button* later = engine::UiFactory::CreateButton(panel->Object(), "NotNow", "Not now", {220, 60}, {-130, -95},
                                                            engine::Color::FromBytes(200, 202, 206));
    engine::Button* update =
        engine::UiFactory::CreateButton(panel->Object(), "Update", "Update", {220, 60}, {130, -95}, Accent);
    // Neither button hides the question here; Update does so once FlowAsking turns false, which
    // keeps the service the only owner of that state.
    later->onClick.AddListener([this] { Service().AnswerFlow(false); });
    update->onClick.AddListener([this] { Service().AnswerFlow(true); });
    question->SetActive(false);

    // The download's progress: a slim bar at the bottom that does not block the game.
    engine::Image* strip =
        engine::UiFactory::CreatePanel(canvas->Object(), "Progress", {480, 70}, PanelColor, {0, -300}, 12.0f);
    progress = &strip->Object();
    progressText = engine::UiFactory::CreateText(*progress, "Label", "", 18, {440, 26}, {0, 14},
                                                 engine::Text::Alignment::MiddleCenter, Ink);
    engine::UiFactory::CreateImage(*progress, "Track", {BarWidth, 10}, engine::Color::FromBytes(210, 212, 216), {0, -14});
    progressFill = engine::UiFactory::CreateImage(*progress, "Fill", {0, 10}, Accent, {-BarWidth / 2, -14});
    // With the pivot on its left edge and its position at -210, half the track's width of 420, the
    // fill grows to the right only. A centred pivot would make it grow both ways.
    progressFill->Object().GetComponent<engine::RectTransform>()->pivot = {0.0f, 0.5f};
    progress->SetActive(false);
}

void UpdateDialog::Update() {
    engine::AppUpdateService& service = Service();
    const bool asking = service.FlowAsking();
    // Compared first so that SetActive runs only on a change and not every frame.
    if (asking != question->ActiveSelf()) question->SetActive(asking);
    if (asking) {
        // Chosen anew on each asking frame, because one flow may be immediate and the next
        // flexible while the same panel serves both.
        questionBody->text = (service.AskingType() == engine::AppUpdateService::Immediate
                                  ? "A new version is needed to keep playing. It installs now."
                                  : "A new version is ready. It downloads while you play.");
    }
    const bool downloading = service.Downloading();
    if (downloading != progress->ActiveSelf()) progress->SetActive(downloading);
    if (downloading) {
        const int percent = service.DownloadPercent();
        progressText->text = "Downloading the update: " + std::to_string(percent) + "%";
        auto* rect = progressFill->Object().GetComponent<engine::RectTransform>();
        // Scales the track's width by the percentage: 50 percent gives 210, which reaches from the
        // left end to the middle, and 100 gives the full 420.
        rect->sizeDelta = {BarWidth * static_cast<float>(percent) / 100.0f, 10.0f};
    }
}

// The null check makes this answer false before Awake has built the objects.
bool UpdateDialog::QuestionShown() const { return question && question->ActiveSelf(); }
bool UpdateDialog::ProgressShown() const { return progress && progress->ActiveSelf(); }

} // namespace Korvan
