/*
 * Plays a store's review flow in steps driven by Tick. RequestReviewFlow queues a task, the next
 * Tick completes it, LaunchReviewFlow takes the task's result and queues a card, and a later Tick
 * shows that card as a PlatformDialog. The card pointer is shared by Tick, AnswerCard and the
 * dialog's callbacks, and must be null again before another card can be built.
 */
#include "engine/platform/ReviewService.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PlatformDialog.h"
#include "engine/platform/Settings.h"

namespace engine {
namespace {

std::string Stars(int count) {
    std::string stars;
    for (int i = 0; i < count; ++i) stars += "\xE2\x98\x85"; // a black star
    return stars;
}

} // namespace

ReviewService::Answer ReviewService::AnswerFrom(const Settings& settings) {
    // An unset value grants silently; the comparison is case-sensitive, so "Granted" is granted
    // only after the warning.
    const std::string value = settings.GetString("reviewAnswer", "granted");
    if (value == "granted") return Answer::granted;
    if (value == "declined") return Answer::declined;
    if (value == "failed") return Answer::failed;
    if (value == "unavailable") return Answer::unavailable;
    Log::Warning("[Review] unknown reviewAnswer \"" + value + "\" (granted, declined, failed, unavailable); granting");
    return Answer::granted;
}

ReviewService::ReviewService(Answer answerValue, bool headlessValue) : answer(answerValue), headless(headlessValue) {}

ReviewService::~ReviewService() {
    if (card) card->onDismissed = nullptr;
}

std::shared_ptr<const ReviewService::Task> ReviewService::RequestReviewFlow() {
    // Thrown before the counter moves, so RequestCount leaves out requests made while unavailable.
    if (answer == Answer::unavailable) throw ReviewUnavailable("the review service is not available (reviewAnswer=unavailable)");
    ++requests;
    auto task = std::make_shared<Task>();
    open.push_back(task);
    return task;
}

void ReviewService::LaunchReviewFlow(const ReviewInfo& info) {
    // Ids handed out by Tick start at 1, so 0 marks a result taken from a task that has not
    // succeeded.
    if (info.id == 0) {
        Log::Warning("[Review] a review flow was launched without a review result; nothing shown");
        return;
    }
    // The store keeps its own quota: a declined flow ends without showing anything.
    if (answer == Answer::declined) return;
    ++cardsPending;
}

void ReviewService::AnswerCard(int stars) {
    if (!card) return;
    // Choices are numbered from 0: 4 stars presses choice 3, while 0 or anything outside 1 to 5
    // presses choice 5, "Not now".
    card->Choose(stars >= 1 && stars <= 5 ? static_cast<std::size_t>(stars - 1) : 5);
}

void ReviewService::Tick(Scene* scene) {
    for (auto& task : open) {
        task->complete = true;
        // The answer is read now, not when the request was made, so a SetAnswer in between decides
        // the outcome.
        task->successful = answer == Answer::granted || answer == Answer::declined;
        if (task->successful) task->info.id = nextId++;
    }
    open.clear();

    while (cardsPending > 0) {
        --cardsPending;
        ++cardsShown;
        // Counted but not drawn when a card is already open: two launches before one Tick raise
        // CardsShown by 2 and build one dialog.
        if (headless || !scene || card) {
            Log::Info("[Review] review card shown");
            continue;
        }
        std::vector<PlatformDialog::Choice> choices;
        for (int stars = 1; stars <= 5; ++stars)
            choices.push_back({Stars(stars), [this, stars] {
                                   // The dialog does not call onDismissed after a choice, so each
                                   // action has to clear the pointer itself.
                                   card = nullptr;
                                   lastChoice = "rated " + std::to_string(stars);
                                   Log::Info("[Review] the player rated the game " + std::to_string(stars) + " of 5");
                               }});
        choices.push_back({"Not now", [this] {
                               card = nullptr;
                               lastChoice = "not now";
                               Log::Info("[Review] the player answered not now");
                           }});
        card = PlatformDialog::Build(*scene, "ReviewCard", "Enjoying the game? Rate it", "", std::move(choices));
        // Covers a scene reload that destroys the card unanswered; LastChoice keeps its earlier
        // value.
        card->onDismissed = [this] { card = nullptr; };
    }
}

} // namespace engine
