/*
 * Holds the current platform facts as one module-wide value, replaced by set and returned to its
 * defaults by the registered reset. A single table serves both directions between kinds and their
 * text.
 */
#include "engine/services/Platform.h"

#include <array>
#include <utility>

#include "engine/core/Resets.h"

namespace engine::platform {

namespace {
PlatformFacts current;
[[maybe_unused]] const bool registered = resets::add("platform facts", [] { current = {}; });
constexpr std::array<std::pair<std::string_view, PlatformKind>, 3> names = {
    {{"desktop", PlatformKind::Desktop}, {"android", PlatformKind::Android}, {"ios", PlatformKind::Ios}}};
}  // namespace

const PlatformFacts& facts() { return current; }

void set(PlatformFacts facts) { current = facts; }

std::string_view name(PlatformKind kind) {
    for (const auto& [n, k] : names)
        if (k == kind) return n;
    return "desktop";
}

// The match is exact, case included: "Android" gives nullopt.
std::optional<PlatformKind> parse(std::string_view text) {
    for (const auto& [n, k] : names)
        if (n == text) return k;
    return std::nullopt;
}

}  // namespace engine::platform
