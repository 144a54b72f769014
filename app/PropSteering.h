#pragma once
// What the bot makes of the scene's solid bodies: their footprints on the floor (a point is (world x,
// world z)) and the walk that goes round one standing in the way, as a person steers in depth round a
// crate instead of pushing against it.
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Vec.h"

namespace engine {
class World;
}

namespace app {

class PropSteering {
public:
    // Footprints grown by `clearance`: a player's centre outside them keeps its body clear of the props.
    PropSteering(std::vector<engine::Rect> footprints, float clearance);
    // The footprints of the solid bodies on the Environment and DestroyableObject layers that stand above
    // the floor: the props (those that break too) and the walls round it (the front wall has no renderer, but it stands at the bottom edge of the
    // screen, which a player sees as the end of the floor).
    static std::vector<engine::Rect> footprintsIn(const engine::World& world);
    static engine::Rect footprintOf(const engine::Bounds& body);

    // A centre at `p` would touch a body.
    bool blocked(engine::Vec2 p) const;
    // The way to walk from `p` towards `goal`, each of x and z -1, 0 or +1 as `heading` says, turned round
    // a body that heading walks into: along its face when the heading runs along it too, otherwise round
    // its free corner on the goal's side (in depth round a side, across round a front or back). A body
    // with no free corner (a wall) leaves the heading as it was.
    engine::Vec2 roundProps(engine::Vec2 p, engine::Vec2 heading, engine::Vec2 goal) const;

private:
    // The coordinate (axis 0: x, 1: z) just past the edge of `box` that gets round it on the way to
    // `goal`, or nothing when both edges are blocked.
    bool freeEdge(const engine::Rect& box, int axis, engine::Vec2 p, engine::Vec2 goal, float& edge) const;

    std::vector<engine::Rect> boxes_;
};

}  // namespace app
