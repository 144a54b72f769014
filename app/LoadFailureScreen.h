#pragma once
// A scene that cannot be played (a level without its player) is set aside in the window, and the reason
// stands in its place, so the player sees why instead of an empty level.
namespace engine {
class World;
}

namespace app {

void showLoadFailure(engine::World& world);

}  // namespace app
