#pragma once
// Something the frontend draws: a lit primitive of a size and colour at its entity's transform, or hidden.
// Showing and hiding is switching the component on and off. Its surface is a material: the shared one
// named in content (`material`, an asset) or, once something asks for material(), a private copy of it.
#include <memory>
#include <string>

#include "engine/data/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "engine/render/Material.h"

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
    // A blob shadow on the ground below it, placed by the render system (props; units lay their own with a
    // blob-shadow component).
    bool castShadows = false;

    // The glow it lends to real-time global illumination; black: none.
    Color realtimeEmission = Color::black();
    std::string materialName;  // a "Material" asset shared by every renderer naming it; empty: a plain white one

    // The material drawn: the private copy when there is one, else the shared one.
    const Material& drawnMaterial() const { return *(material_ ? material_ : shared()); }
    std::shared_ptr<Material> sharedMaterial() const { return shared(); }
    // This renderer's own material: made on first use as a copy of the shared one, so changing it leaves the
    // other users of the shared material as they are.
    Material& material();
    bool hasPrivateMaterial() const { return material_ != nullptr; }

    // The drawn shape's box in world space.
    Bounds bounds() const;

    void onActivate() override;
    void onDeactivate() override;
    static void reflect(TypeBuilder<MeshRenderer>& t);

private:
    const std::shared_ptr<Material>& shared() const;
    mutable std::shared_ptr<Material> shared_;
    std::shared_ptr<Material> material_;
};

}  // namespace engine
