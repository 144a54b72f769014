#pragma once
// Something the frontend draws: a lit primitive of a size and colour at its entity's transform, or hidden.
// Showing and hiding is switching the component on and off.
#include "engine/data/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class Primitive { Box, Sphere, Capsule, Cylinder, Plane };

class MeshRenderer : public Component {
public:
    Primitive mesh = Primitive::Box;
    Vec3 size{1, 1, 1};  // in the entity's space, before its scale
    Vec3 offset;         // centre in the entity's space
    Color color = Color::white();
    // A blob shadow on the ground below it; content marks one part of each unit.
    bool castShadows = false;

    // The drawn shape's box in world space.
    Bounds bounds() const;

    void onActivate() override;
    void onDeactivate() override;
    static void reflect(TypeBuilder<MeshRenderer>& t);
};

}  // namespace engine
