#pragma once
// Intrusive doubly linked list of enemies. An enemy is in at most one list at a time (the pool
// or one side), so it carries the links itself and moving it never allocates.
#include <cstddef>

namespace Korvan {

class Npc;
class NpcList;

struct NpcListNode {
    Npc* previous = nullptr; // towards the front (for a side list: nearer the fighter)
    Npc* next = nullptr;
    NpcList* list = nullptr; // the list holding the enemy, or none
};

class NpcList {
public:
    NpcList() = default;
    NpcList(const NpcList&) = delete;
    NpcList& operator=(const NpcList&) = delete;

    Npc* First() const { return first; }
    Npc* Last() const { return last; }
    int Count() const { return count; }
    bool Empty() const { return count == 0; }

    void AddFirst(Npc* npc);
    void AddLast(Npc* npc);
    // Removing an enemy that is not in this list does nothing.
    void Remove(Npc* npc);
    Npc* RemoveFirst();
    Npc* RemoveLast();
    bool Contains(const Npc* npc) const;

    static Npc* Next(const Npc* npc);
    static Npc* Previous(const Npc* npc);

private:
    Npc* first = nullptr;
    Npc* last = nullptr;
    int count = 0;
};

} // namespace Korvan
