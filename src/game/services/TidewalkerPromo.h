#pragma once
// Promotion of the sibling game at the start screen; filled by later work.
namespace Korvan {

class TidewalkerPromo {
public:
    static void Begin() {}
};

} // namespace Korvan
