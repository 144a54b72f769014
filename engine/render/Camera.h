#pragma once
// A perspective camera looking along its entity's forward (+z). The main camera is the first active
// camera tagged "MainCamera" or marked isMain. Screen points are in pixels of the render system's screen,
// origin bottom left; their z is the depth in front of the camera.
#include <array>

#include "engine/math/Geometry.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"

namespace engine {

template <class T>
class TypeBuilder;
class World;

struct Ray {
    Vec3 origin, direction;
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool isMain = false;

    static Camera* main(World& world);

    float aspect() const;  // of the screen
    // The six planes of the view volume, normals inward: left, right, bottom, top, near, far. Kept from one
    // call to the next while the camera's pose, lens and screen stay the same (movement asks several times
    // a frame).
    const std::array<Plane, 6>& viewPlanes() const;
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Ray screenPointToRay(Vec2 screen) const;

    void onActivate() override;
    void onDeactivate() override;
    static void reflect(TypeBuilder<Camera>& t);

private:
    struct PlaneCache {
        bool valid = false;
        Vec3 position;
        Quat rotation;
        float fieldOfView = 0, nearClip = 0, farClip = 0, aspect = 0;
        std::array<Plane, 6> planes{};
    };
    mutable PlaneCache planes_;
};

// Whether a box lies inside the planes or touches them (it may be reported for a box just outside a
// corner; never the other way round).
bool insideOrTouching(const std::array<Plane, 6>& planes, const Bounds& box);

}  // namespace engine
