/*
 * Keeps the first and last pointers, the count and each enemy's own node in step. Membership is
 * read from node.list, so no operation walks the list.
 */
#include "game/core/NpcList.h"

#include "game/core/Npc.h"

namespace Korvan {

void NpcList::AddFirst(Npc* npc) {
    if (!npc) return;
    if (npc->node.list) npc->node.list->Remove(npc);
    // Written only after the removal above, which clears the node and may change first.
    npc->node = {nullptr, first, this};
    if (first) first->node.previous = npc;
    first = npc;
    if (!last) last = npc;
    ++count;
}

void NpcList::AddLast(Npc* npc) {
    if (!npc) return;
    if (npc->node.list) npc->node.list->Remove(npc);
    npc->node = {last, nullptr, this};
    if (last) last->node.next = npc;
    last = npc;
    if (!first) first = npc;
    ++count;
}

void NpcList::Remove(Npc* npc) {
    if (!npc || npc->node.list != this) return;
    NpcListNode& n = npc->node;
    (n.previous ? n.previous->node.next : first) = n.next;
    (n.next ? n.next->node.previous : last) = n.previous;
    // Sets node.list back to null, so removing twice lowers the count once.
    n = {};
    --count;
}

Npc* NpcList::RemoveFirst() {
    // On an empty list npc is null, which Remove ignores.
    Npc* npc = first;
    Remove(npc);
    return npc;
}

Npc* NpcList::RemoveLast() {
    Npc* npc = last;
    Remove(npc);
    return npc;
}

bool NpcList::Contains(const Npc* npc) const { return npc && npc->node.list == this; }

Npc* NpcList::Next(const Npc* npc) { return npc ? npc->node.next : nullptr; }

Npc* NpcList::Previous(const Npc* npc) { return npc ? npc->node.previous : nullptr; }

} // namespace Korvan
