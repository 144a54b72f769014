#include "engine/EngineTypes.h"

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void registerEngineTypes() {
    using C = RigidbodyConstraints;
    registerFlags<C>("RigidbodyConstraints",
                     {{"None", C::None}, {"FreezePositionX", C::FreezePositionX}, {"FreezePositionY", C::FreezePositionY},
                      {"FreezePositionZ", C::FreezePositionZ}, {"FreezeRotationX", C::FreezeRotationX},
                      {"FreezeRotationY", C::FreezeRotationY}, {"FreezeRotationZ", C::FreezeRotationZ},
                      {"FreezePosition", C::FreezePosition}, {"FreezeRotation", C::FreezeRotation}, {"FreezeAll", C::FreezeAll}});
    registerComponent<Rigidbody>("Rigidbody");
    registerComponent<CapsuleCollider>("CapsuleCollider");
    registerComponent<BoxCollider>("BoxCollider");
    registerComponent<SphereCollider>("SphereCollider");
    registerComponent<Animator>("Animator");
    registerEnum<Primitive>("Primitive", {{"Box", Primitive::Box}, {"Sphere", Primitive::Sphere}, {"Capsule", Primitive::Capsule},
                                          {"Cylinder", Primitive::Cylinder}, {"Plane", Primitive::Plane}});
    registerComponent<Camera>("Camera");
    registerComponent<MeshRenderer>("MeshRenderer");
}

}  // namespace engine
