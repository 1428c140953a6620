#pragma once
// The desktop's review service: a local stand-in for a store's in-app review, answering as a
// store would, from the setting "reviewAnswer":
//   granted      the request succeeds and launching shows the card (default)
//   declined     the request succeeds, but launching ends without a card (the store's quota)
//   failed       the request completes without success
//   unavailable  asking for a request throws ReviewUnavailable
// A request completes on the next Tick, never inside the call. The card is a small dialog,
// "Enjoying the game? Rate it", with five stars and "Not now"; headless, where nobody can
// answer, it is counted as shown and left unanswered. The game is never told the answer.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class Scene;
class Settings;
class PlatformDialog;

class ReviewUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ReviewService {
public:
    enum class Answer { granted, declined, failed, unavailable };
    static Answer AnswerFrom(const Settings& settings);

    struct ReviewInfo {
        std::uint64_t id = 0;
    };
    class Task {
    public:
        bool IsComplete() const { return complete; }
        bool IsSuccessful() const { return successful; }
        // Meaningful once complete and successful.
        ReviewInfo GetResult() const { return info; }

    private:
        friend class ReviewService;
        bool complete = false;
        bool successful = false;
        ReviewInfo info;
    };

    ReviewService(Answer answer, bool headless);
    ~ReviewService();
    ReviewService(const ReviewService&) = delete;
    ReviewService& operator=(const ReviewService&) = delete;

    void SetAnswer(Answer value) { answer = value; }
    Answer GetAnswer() const { return answer; }

    std::shared_ptr<const Task> RequestReviewFlow();
    void LaunchReviewFlow(const ReviewInfo& info);

    // Completes requests, shows a launched card in `scene` (may be null).
    void Tick(Scene* scene);

    int RequestCount() const { return requests; }
    int CardsShown() const { return cardsShown; }
    bool CardOpen() const { return card != nullptr; }
    // The last answer on the card: "rated N" or "not now" (empty until one is given).
    const std::string& LastChoice() const { return lastChoice; }
    // Presses a card button as the player would: 1..5 stars, 0 for "Not now".
    void AnswerCard(int stars);

private:
    Answer answer;
    bool headless;
    std::vector<std::shared_ptr<Task>> open;
    std::uint64_t nextId = 1;
    int requests = 0;
    int cardsShown = 0;
    int cardsPending = 0;
    PlatformDialog* card = nullptr;
    std::string lastChoice;
};

} // namespace engine
