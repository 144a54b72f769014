#include "app/PropSteering.h"

#include <algorithm>
#include <utility>

#include "engine/object/Entity.h"
#include "engine/object/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/world/World.h"

namespace app {

namespace {

constexpr float probeStep = 0.3f;    // how far ahead of the player a body counts as in the way
constexpr float edgeMargin = 0.05f;  // a corner is rounded a little past the body's edge, not on it
constexpr float floorTop = 0.2f;     // a body lower than this is floor underfoot, not something in the way
constexpr float headHeight = 1.9f;   // a body higher than this passes overhead

float& coordinateOf(engine::Vec2& p, int axis) { return axis == 0 ? p.x : p.y; }
float along(engine::Vec2 p, int axis) { return axis == 0 ? p.x : p.y; }

bool strictlyWithin(float v, float lo, float hi) { return v > lo && v < hi; }

bool covers(const engine::Rect& box, int axis, float v) {
    return strictlyWithin(v, along(box.min, axis), along(box.max(), axis));
}

bool covers(const engine::Rect& box, engine::Vec2 p) { return covers(box, 0, p.x) && covers(box, 1, p.y); }

// How far `v` lies inside the box along the axis, from its nearer edge.
float depthInside(const engine::Rect& box, int axis, float v) {
    return std::min(v - along(box.min, axis), along(box.max(), axis) - v);
}

float sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

}  // namespace

PropSteering::PropSteering(std::vector<engine::Rect> footprints, float clearance) : boxes_(std::move(footprints)) {
    for (engine::Rect& box : boxes_) {
        box.min -= engine::Vec2{clearance, clearance};
        box.size += engine::Vec2{2 * clearance, 2 * clearance};
    }
}

std::vector<engine::Rect> PropSteering::footprintsIn(const engine::World& world) {
    std::vector<engine::Rect> footprints;
    for (const engine::Collider* collider : world.findComponents<engine::Collider>()) {
        const int layer = collider->entity().layer();
        if (collider->isTrigger || !collider->enabled() || (layer != engine::Layers::Environment && layer != engine::Layers::DestroyableObject))
            continue;
        const engine::Bounds b = collider->bounds();
        if (b.max().y <= floorTop || b.min().y >= headHeight) continue;
        footprints.push_back(footprintOf(b));
    }
    return footprints;
}

engine::Rect PropSteering::footprintOf(const engine::Bounds& body) {
    return engine::Rect{{body.min().x, body.min().z}, {body.size().x, body.size().z}};
}

bool PropSteering::blocked(engine::Vec2 p) const {
    for (const engine::Rect& box : boxes_)
        if (covers(box, p)) return true;
    return false;
}

bool PropSteering::freeEdge(const engine::Rect& box, int axis, engine::Vec2 p, engine::Vec2 goal, float& edge) const {
    float low = along(box.min, axis) - edgeMargin;
    float high = along(box.max(), axis) + edgeMargin;
    // The edge on the goal's side first; with the goal level with the body, the nearer one.
    const float g = along(goal, axis), at = along(p, axis);
    const bool lowFirst = g <= along(box.min, axis) || (g < along(box.max(), axis) && at - low < high - at);
    if (!lowFirst) std::swap(low, high);
    for (float candidate : {low, high}) {
        engine::Vec2 corner = p;
        coordinateOf(corner, axis) = candidate;
        if (!blocked(corner)) {
            edge = candidate;
            return true;
        }
    }
    return false;
}

engine::Vec2 PropSteering::roundProps(engine::Vec2 p, engine::Vec2 heading, engine::Vec2 goal) const {
    engine::Vec2 h = heading;
    for (const engine::Rect& box : boxes_) {
        const bool touching = covers(box, p);
        // Going round a body that the goal lies in never gets there: walk on into it.
        if (covers(box, goal) || (!touching && !covers(box, p + h * probeStep))) continue;
        // The face the player meets: a side across or a face in depth (front or back), or a corner. One
        // already touching meets the face it is least far in from.
        const bool levelAcross = covers(box, 0, p.x), levelInDepth = covers(box, 1, p.y);
        const engine::Vec2 in = box.center() - p;  // into the body
        float edge = 0;
        if (touching ? depthInside(box, 0, p.x) < depthInside(box, 1, p.y) : levelInDepth) {
            // Walking into a side: round it in depth.
            if (h.x * in.x > 0 && freeEdge(box, 1, p, goal, edge)) h = {0, sign(edge - p.y)};
        } else if (touching || levelAcross) {
            // Walking into its front or back: go on across alone, or round it across when that is all.
            if (h.y * in.y <= 0)
                continue;
            else if (h.x != 0)
                h.y = 0;
            else if (freeEdge(box, 0, p, goal, edge))
                h = {sign(edge - p.x), 0};
        } else if (!covers(box, {p.x + h.x * probeStep, p.y})) {
            h.y = 0;  // at a corner: along the face that stays clear
        } else {
            h.x = 0;
        }
    }
    return h;
}

}  // namespace app
