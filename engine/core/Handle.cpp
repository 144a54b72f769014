/*
 * Hands out slots from one growing table and reuses released ones, the latest first; slot 0 is
 * filled at the start so no handle gets it.
 */
#include "engine/core/Handle.h"

namespace engine {

std::vector<HandleTable::Slot>& HandleTable::slots() {
    static std::vector<Slot> s(1);
    return s;
}

std::vector<std::uint32_t>& HandleTable::freeList() {
    static std::vector<std::uint32_t> f;
    return f;
}

Handle HandleTable::acquire(Handled* target) {
    auto& s = slots();
    auto& f = freeList();
    std::uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.size());
        s.emplace_back();
    }
    s[index].target = target;
    return {index, s[index].generation};
}

void HandleTable::release(Handle h) {
    auto& s = slots();
    if (h.index == 0 || h.index >= s.size() || s[h.index].generation != h.generation) return;
    s[h.index].target = nullptr;
    // A handle {5, 1} released here no longer matches generation 2, so it stays empty when slot 5
    // is reused, and releasing it again does nothing.
    ++s[h.index].generation;
    freeList().push_back(h.index);
}

std::size_t HandleTable::liveCount() { return slots().size() - 1 - freeList().size(); }

}  // namespace engine
