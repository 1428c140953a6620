#pragma once
// A small first-in first-out queue of sides (-1 or +1) that never allocates. Requests beyond
// its capacity are dropped: nobody taps faster than a dash can use.
#include <array>

namespace Korvan {

class SideQueue {
public:
    static constexpr int Capacity = 32;

    int Count() const { return count; }
    bool Empty() const { return count == 0; }
    // False when full (the request is dropped).
    bool Enqueue(int side) {
        if (count == Capacity) return false;
        items[static_cast<std::size_t>((head + count) % Capacity)] = side;
        ++count;
        return true;
    }
    // The oldest request; 0 when empty.
    int Dequeue() {
        if (count == 0) return 0;
        const int side = items[static_cast<std::size_t>(head)];
        head = (head + 1) % Capacity;
        --count;
        return side;
    }
    int Peek(int index = 0) const {
        return index < count ? items[static_cast<std::size_t>((head + index) % Capacity)] : 0;
    }
    void Clear() {
        head = 0;
        count = 0;
    }

private:
    std::array<int, Capacity> items{};
    int head = 0;
    int count = 0;
};

} // namespace Korvan
