#pragma once
// Where the window's blob shadows lie: the render system asks this probe, at the end of each frame and
// before drawing, for the top of the level's ground ("Environment") below each caster.
namespace engine {
class World;
}

namespace app {

void probeShadowsOnGround(engine::World& world);

}  // namespace app
