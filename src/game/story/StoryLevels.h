#pragma once
// The content of every belt exam: the cast of the coloured-belt levels and their dialogues.
// StoryManager::InstantiateSteps builds a level's steps from it.
#include <array>
#include <string_view>
#include <vector>

namespace Korvan {

struct StorySpeech {
    std::string_view key;  // language-table key of the line
    bool byPlayer = false; // else the opponent speaks
    float duration = 2.5f; // seconds after the last letter before the step moves on untapped
};

struct StoryCast {
    std::string_view speakerKey;
    std::string_view weapon;
    std::string_view hat;
    std::string_view runAnimation;
    std::string_view idleAnimation;
    std::vector<StorySpeech> dialogue;
};

class StoryLevels {
public:
    static constexpr int ColouredLevels = 16;
    // The cast of a coloured-belt level, 0 to 15.
    static const StoryCast& Cast(int level);
    // The top-belt lines: against the player's own copy, and against the champion's copy.
    static constexpr StorySpeech EgoSpeech{"level17Dialog1", false, 2.5f};
    static constexpr StorySpeech ChampionSpeech{"level18Dialog1", false, 2.5f};
};

} // namespace Korvan
