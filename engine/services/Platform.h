#pragma once
// Facts about where the game runs that the game's rules depend on: the platform kind (the game is
// desktop here, but android and ios can be chosen so their rules can be tried and tested) and whether
// this is a development build.
#include <optional>
#include <string_view>

namespace engine {

enum class PlatformKind { Desktop, Android, Ios };

struct PlatformFacts {
    PlatformKind kind = PlatformKind::Desktop;
    bool developmentBuild = false;

    bool isMobile() const { return kind != PlatformKind::Desktop; }
};

namespace platform {
const PlatformFacts& facts();
void set(PlatformFacts facts);
std::string_view name(PlatformKind kind);
// "desktop", "android" or "ios".
std::optional<PlatformKind> parse(std::string_view name);
}  // namespace platform

}  // namespace engine
