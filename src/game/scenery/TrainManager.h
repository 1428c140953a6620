#pragma once
// Keeps the wagons under the fighter and recycles them; filled by later work.
#include "engine/core/Singleton.h"

namespace Korvan {

class TrainManager : public engine::Singleton<TrainManager> {
public:
};

} // namespace Korvan
