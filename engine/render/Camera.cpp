/*
 * Works out what a perspective camera sees: its view volume as planes, and the conversion between
 * world and screen points. An active camera sits in the world's RenderSystem, whose list is
 * searched for the main camera and whose screen size gives the aspect. The projections work in the
 * camera's own space, scaled by the tangent of half the vertical field of view, and by that times
 * the aspect across the width.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/object/Entity.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
const Name kMainCamera{"MainCamera"};
}

void Camera::reflect(TypeBuilder<Camera>& t) {
    // The angle stays below 180 degrees because the tangent of its half grows without bound there.
    t.field("fieldOfView", &Camera::fieldOfView, engine::within(1.0, 179.0))
        .field("nearClipPlane", &Camera::nearClipPlane, engine::above(0.0))
        .field("farClipPlane", &Camera::farClipPlane, engine::above(0.0))
        .field("isMain", &Camera::isMain);
}

void Camera::onActivate() { RenderSystem::of(world()).add(*this); }

// The system holds a bare pointer, so the camera has to leave its list here.
void Camera::onDeactivate() { RenderSystem::of(world()).remove(*this); }

Camera* Camera::main(World& world) {
    RenderSystem* rs = world.service<RenderSystem>();
    if (!rs) return nullptr;
    // Cameras are listed in order of activation, so the earliest match wins; tag and flag rank
    // equally.
    for (Camera* c : rs->cameras())
        if (c->isMain || c->entity().compareTag(kMainCamera)) return c;
    return nullptr;
}

float Camera::aspect() const {
    const RenderSystem& rs = RenderSystem::of(world());
    return static_cast<float>(rs.screenWidth()) / static_cast<float>(rs.screenHeight());
}

// The reference points into the cache: a call after a change overwrites the same array, so copy it
// to keep it.
const std::array<Plane, 6>& Camera::viewPlanes() const {
    const Transform& t = entity().transform();
    const Quat r = t.rotation();
    const Vec3 p = t.position();
    const float a = aspect();
    PlaneCache& c = planes_;
    // Everything the planes depend on is compared here and stored below; a new input needs adding
    // in both places.
    if (c.valid && c.position == p && c.rotation == r && c.fieldOfView == fieldOfView && c.nearClip == nearClipPlane &&
        c.farClip == farClipPlane && c.aspect == a)
        return c.planes;
    const float tanV = std::tan(fieldOfView * mathf::deg2rad * 0.5f);
    const float tanH = tanV * a;
    auto plane = [&](Vec3 localNormal, Vec3 point) { return Plane::fromNormalAndPoint(r * localNormal.normalized(), point); };
    const Vec3 forward = r * Vec3::forward();
    // At 90 degrees and aspect 1 the left normal is (1, 0, 1), at right angles to the volume's
    // left edge direction (-1, 0, 1).
    c.planes = {plane({1, 0, tanH}, p), plane({-1, 0, tanH}, p), plane({0, 1, tanV}, p), plane({0, -1, tanV}, p),
                plane({0, 0, 1}, p + forward * nearClipPlane), plane({0, 0, -1}, p + forward * farClipPlane)};
    c.valid = true;
    c.position = p;
    c.rotation = r;
    c.fieldOfView = fieldOfView;
    c.nearClip = nearClipPlane;
    c.farClip = farClipPlane;
    c.aspect = a;
    return c.planes;
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const RenderSystem& rs = RenderSystem::of(this->world());
    const Transform& t = entity().transform();
    const Vec3 local = t.rotation().inverse() * (world - t.position());
    const float tanV = std::tan(fieldOfView * mathf::deg2rad * 0.5f);
    // Avoids dividing by zero level with the camera. Negative depths stay, so points behind it
    // come out mirrored and callers must check the returned z.
    const float depth = local.z == 0 ? 1e-6f : local.z;
    const float nx = local.x / (depth * tanV * aspect()), ny = local.y / (depth * tanV);
    return {(nx + 1) * 0.5f * static_cast<float>(rs.screenWidth()), (ny + 1) * 0.5f * static_cast<float>(rs.screenHeight()), local.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    const RenderSystem& rs = RenderSystem::of(world());
    const Transform& t = entity().transform();
    const float tanV = std::tan(fieldOfView * mathf::deg2rad * 0.5f);
    const float nx = screen.x / static_cast<float>(rs.screenWidth()) * 2 - 1;
    const float ny = screen.y / static_cast<float>(rs.screenHeight()) * 2 - 1;
    const Vec3 local{nx * screen.z * tanV * aspect(), ny * screen.z * tanV, screen.z};
    return t.position() + t.rotation() * local;
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    // Needs a near distance above zero, or this point falls on the camera and the ray has no
    // direction.
    const Vec3 nearPoint = screenToWorldPoint({screen.x, screen.y, nearClipPlane});
    const Vec3 origin = entity().transform().position();
    return {nearPoint, (nearPoint - origin).normalized()};
}

bool insideOrTouching(const std::array<Plane, 6>& planes, const Bounds& box) {
    const Vec3 lo = box.min(), hi = box.max();
    for (const Plane& p : planes) {
        // The corner furthest along the plane's normal.
        const Vec3 far{p.normal.x >= 0 ? hi.x : lo.x, p.normal.y >= 0 ? hi.y : lo.y, p.normal.z >= 0 ? hi.z : lo.z};
        // If even this corner is behind one plane, the whole box is; a distance of exactly 0
        // counts as touching.
        if (p.signedDistance(far) < 0) return false;
    }
    return true;
}

}  // namespace engine
