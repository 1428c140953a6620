/*
 * Pairs each Ranking with its column name and its Player field; the two switches must agree.
 */
#include "server/Storage.h"

namespace rrserver {

const char* RankingColumn(Ranking ranking) {
    switch (ranking) {
    case Ranking::BeltLevel: return "beltLevel";
    case Ranking::CoinCombo: return "coinCombo";
    case Ranking::Score: return "score";
    }
    // A value outside the enum falls back to score, here and in Value.
    return "score";
}

int Player::Value(Ranking ranking) const {
    switch (ranking) {
    case Ranking::BeltLevel: return beltLevel;
    case Ranking::CoinCombo: return coinCombo;
    case Ranking::Score: return score;
    }
    return score;
}

} // namespace rrserver
