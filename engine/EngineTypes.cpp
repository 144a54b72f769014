/*
 * Ties string names to the engine's component, record, enum and flag types, using the registration
 * templates. One function makes all the calls in a single pass and keeps no state of its own here.
 * The physics bench runs it before registering its own component and before giving any entity a
 * component.
 */
#include "engine/EngineTypes.h"

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/services/AdNetworks.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Widgets.h"

namespace engine {

// C++ offers no list of its types or enumerators here, so each name is written out by hand. A new
// type or enumerator has to be added to this function as well; the compiler will not report one
// left out.
void registerEngineTypes() {
    using C = RigidbodyConstraints;
    // Flags rather than an enum, since constraints can be combined. The list has names for whole
    // groups beside the single axes, so FreezeRotation can be given as one name.
    registerFlags<C>("RigidbodyConstraints",
                     {{"None", C::None}, {"FreezePositionX", C::FreezePositionX}, {"FreezePositionY", C::FreezePositionY},
                      {"FreezePositionZ", C::FreezePositionZ}, {"FreezeRotationX", C::FreezeRotationX},
                      {"FreezeRotationY", C::FreezeRotationY}, {"FreezeRotationZ", C::FreezeRotationZ},
                      {"FreezePosition", C::FreezePosition}, {"FreezeRotation", C::FreezeRotation}, {"FreezeAll", C::FreezeAll}});
    // The string is independent of the class name: the physics bench registers Walker as
    // "BenchWalker". Renaming a class therefore leaves its registered name as it was until the
    // string is changed too.
    registerComponent<Rigidbody>("Rigidbody");
    registerComponent<CapsuleCollider>("CapsuleCollider");
    registerComponent<BoxCollider>("BoxCollider");
    registerComponent<SphereCollider>("SphereCollider");
    registerComponent<Animator>("Animator");
    registerEnum<Primitive>("Primitive", {{"Box", Primitive::Box}, {"Sphere", Primitive::Sphere}, {"Capsule", Primitive::Capsule},
                                          {"Cylinder", Primitive::Cylinder}, {"Plane", Primitive::Plane}});
    registerComponent<Camera>("Camera");
    // Registered as a record, unlike the components around it: a Material is plain data, not
    // something added to an entity.
    registerRecord<Material>("Material");
    registerComponent<MeshRenderer>("MeshRenderer");
    registerComponent<ParticleEmitter>("ParticleEmitter");

    registerEnum<ImageType>("ImageType", {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    registerEnum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
                                            {"Radial90", FillMethod::Radial90}, {"Radial180", FillMethod::Radial180},
                                            {"Radial360", FillMethod::Radial360}});
    using A = TextAnchor;
    // Three rows of three, top to bottom and left to right, which makes a missing anchor easy to
    // spot.
    registerEnum<A>("TextAnchor", {{"UpperLeft", A::UpperLeft}, {"UpperCenter", A::UpperCenter}, {"UpperRight", A::UpperRight},
                                   {"MiddleLeft", A::MiddleLeft}, {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
                                   {"LowerLeft", A::LowerLeft}, {"LowerCenter", A::LowerCenter}, {"LowerRight", A::LowerRight}});
    registerComponent<AudioSource>("AudioSource");
    registerComponent<AudioListener>("AudioListener");

    registerEnum<RewardOutcome>("RewardOutcome", {{"Completed", RewardOutcome::Completed}, {"Skipped", RewardOutcome::Skipped},
                                                  {"Failed", RewardOutcome::Failed}});
    registerEnum<AdSelection>("AdSelection", {{"Order", AdSelection::Order}, {"Percentages", AdSelection::Percentages}});
    // The ad settings are records too, and the enums listed just above them are registered first.
    registerRecord<AdNetworkSettings>("AdNetworkSettings");
    registerRecord<AdSettings>("AdSettings");

    registerEnum<CanvasRenderMode>("CanvasRenderMode", {{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                                                        {"ScreenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera}});
    registerComponent<Canvas>("Canvas");
    registerComponent<RectLayout>("RectLayout");
    registerComponent<Image>("Image");
    registerComponent<Text>("Text");
    registerComponent<Button>("Button");
    registerComponent<Slider>("Slider");
    registerComponent<Toggle>("Toggle");
    registerComponent<ScrollView>("ScrollView");
    registerComponent<PanelSwitch>("PanelSwitch");
    registerComponent<Panel>("Panel");
}

}  // namespace engine
