#pragma once
// Layers by name: 32 of them, the first five fixed, the rest added by content. A LayerMask selects a set
// of layers for queries.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int count = 32;
    static constexpr int Default = 0, Player = 1, Enemy = 2, DestroyableObject = 3, Environment = 4;

    // The layer's number, or nothing when no layer has that name.
    static std::optional<int> find(std::string_view name);
    // The layer's number, adding the layer when it is new; nothing when all 32 are taken.
    static std::optional<int> findOrAdd(std::string_view name);
    static const std::string& name(int layer);  // empty for an unused number
};

struct LayerMask {
    std::uint32_t bits = 0;

    static LayerMask all() { return {0xffffffffu}; }
    static LayerMask of(int layer) { return {1u << static_cast<unsigned>(layer)}; }
    static LayerMask of(std::initializer_list<std::string_view> names);
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    LayerMask operator|(LayerMask o) const { return {bits | o.bits}; }
    bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
