#pragma once
// In-app update check; filled by later work.
namespace Korvan {

class AppUpdater {
public:
    static void Begin() {}
};

} // namespace Korvan
