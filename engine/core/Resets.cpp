/*
 * Keeps the resets in a list built on first use, so static initialisers can call add() in any
 * order before runAll() walks it.
 */
#include "engine/core/Resets.h"

#include <utility>
#include <vector>

namespace engine::resets {

namespace {
struct Entry {
    std::string group;
    std::function<void()> reset;
};
std::vector<Entry>& entries() {
    static std::vector<Entry> e;
    return e;
}
}  // namespace

bool add(std::string group, std::function<void()> reset) {
    entries().push_back({std::move(group), std::move(reset)});
    return true;
}

void runAll() {
    for (auto& e : entries()) e.reset();
}

}  // namespace engine::resets
