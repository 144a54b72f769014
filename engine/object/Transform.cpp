/*
 * Derives world placement by recursing through the parents on each call, and turns world values
 * back into local ones for the setters. Writes end in the local setters, which also raise the
 * version.
 */
#include "engine/object/Transform.h"

#include "engine/object/Entity.h"

namespace engine {

namespace {
Vec3 divide(Vec3 a, Vec3 b) {
    // An axis scaled to zero has no inverse, so it maps to 0 instead of infinity or NaN.
    auto safe = [](float v, float d) { return d == 0.0f ? 0.0f : v / d; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
}  // namespace

Transform* Transform::parent() const {
    Entity* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    // Scale, then rotate, then move; the inverse undoes these in reverse order. Unrotated at x =
    // 10 with scale 2, local x = 1 becomes 12, and back (12 - 10) / 2 = 1.
    return position() + rotation() * Vec3::scale(lossyScale(), local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    return divide(rotation().inverse() * (world - position()), lossyScale());
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vec3::scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(Quat world) {
    const Transform* p = parent();
    // rotation() puts the parent on the left, so its inverse must also multiply from the left to
    // cancel.
    setLocalRotation(p ? p->rotation().inverse() * world : world);
}

void Transform::lookAt(Vec3 worldTarget, Vec3 up) {
    const Vec3 dir = worldTarget - position();
    // A target at the transform's own position gives no direction, so the rotation stays as it
    // was.
    if (dir.sqrLength() > 0) setRotation(Quat::lookRotation(dir, up));
}

}  // namespace engine
