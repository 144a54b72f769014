#pragma once
// Tables indexed by level number. Levels past a table's end play with its last entry, so a level added
// after the tables were written reads nothing that is not there.
#include <algorithm>
#include <vector>

namespace game {

// The entry for `level`, or nullptr when the table is empty.
template <class T>
const T* levelEntry(const std::vector<T>& table, int level) {
    if (table.empty()) return nullptr;
    const auto last = static_cast<int>(table.size()) - 1;
    return &table[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

}  // namespace game
