#pragma once
// One row of the leaderboard screen: rank, name, belt, best coin combo and best score.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "wire/LeaderboardRecords.h"

namespace engine {
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace Korvan {

class RankContainer : public engine::Component {
public:
    static constexpr engine::Color OwnRowColor = engine::Color(1.0f, 208.0f / 255.0f, 92.0f / 255.0f, 0.5f);
    static constexpr engine::Color OddRowColor = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
    static constexpr engine::Color EvenRowColor = engine::Color(1.0f, 1.0f, 1.0f, 15.0f / 255.0f);

    int index = 0;
    engine::Text* name = nullptr;
    engine::Text* rank = nullptr;
    engine::Text* score = nullptr;
    engine::Text* coinCombo = nullptr;
    engine::Text* eclipseBelt = nullptr;
    engine::Image* belt = nullptr;
    engine::Image* altBelt = nullptr;
    engine::Image* image = nullptr;
    engine::SceneObject* editTitle = nullptr;
    wire::PlayerData playerData;

    // Fills the row from its record; `index` is its position within the page.
    void Initialize(const wire::PlayerData& data, int indexValue);
};

} // namespace Korvan
