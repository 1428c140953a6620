#pragma once
// With the setting "progressLines" on, prints one line a second of unscaled play to standard
// output, flushed at once: "progress simulated_s=S coins=C kills=K", the live coin balance and
// the lifetime kills (the statistic plus the run still going). A script that kills the process
// compares these with what the store kept.
#include "engine/core/Component.h"

namespace Korvan {

class ProgressLine : public engine::Component {
public:
    static constexpr const char* Setting = "progressLines";

protected:
    void Update() override;

private:
    double nextLine = 1.0;
};

} // namespace Korvan
