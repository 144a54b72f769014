/*
 * Keeps one process-wide table of layer names, where a name's index is its layer number and an
 * empty string marks a free slot. Content claims slots through findOrAdd, masks turn names into
 * bits through find, and a registered reset frees all but the fixed slots.
 */
#include "engine/object/Layers.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Resets.h"

namespace engine {

namespace {
// The order must match the numbered constants in Layers, since the position here becomes the layer
// number.
constexpr std::array<const char*, 5> fixedLayers{"Default", "Player", "Enemy", "DestroyableObject", "Environment"};

// A function-local static is built on first use, so code running during static initialisation can
// already call this.
std::array<std::string, Layers::count>& names() {
    static std::array<std::string, Layers::count> n{fixedLayers[0], fixedLayers[1], fixedLayers[2], fixedLayers[3], fixedLayers[4]};
    return n;
}

// Layers added by content belong to that content: a fresh run or test starts with the fixed five only.
[[maybe_unused]] const bool registered = resets::add("layers", [] {
    auto& n = names();
    for (std::size_t i = fixedLayers.size(); i < n.size(); ++i) n[i].clear();
});
}  // namespace

std::optional<int> Layers::find(std::string_view name) {
    const auto& n = names();
    // Free slots are skipped, so an empty name finds nothing instead of the first free slot.
    for (int i = 0; i < count; ++i)
        if (!n[static_cast<std::size_t>(i)].empty() && n[static_cast<std::size_t>(i)] == name) return i;
    return std::nullopt;
}

std::optional<int> Layers::findOrAdd(std::string_view name) {
    // Looking up first keeps a name from taking two slots. New names fill the lowest free one, so
    // the first added after a reset gets 5.
    if (auto found = find(name)) return found;
    if (name.empty()) return std::nullopt;
    auto& n = names();
    for (int i = 0; i < count; ++i) {
        auto& slot = n[static_cast<std::size_t>(i)];
        if (slot.empty()) {
            slot = std::string(name);
            return i;
        }
    }
    return std::nullopt;
}

const std::string& Layers::name(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= count) return none;
    return names()[static_cast<std::size_t>(layer)];
}

LayerMask LayerMask::of(std::initializer_list<std::string_view> layerNames) {
    LayerMask m;
    for (auto n : layerNames) {
        // Player and Enemy, layers 1 and 2, give bits 2 | 4 = 6. An unknown name is logged and
        // adds no bit; the other names still count.
        if (auto l = Layers::find(n))
            m.bits |= 1u << static_cast<unsigned>(*l);
        else
            log::error("unknown layer '" + std::string(n) + "' in a layer mask");
    }
    return m;
}

}  // namespace engine
