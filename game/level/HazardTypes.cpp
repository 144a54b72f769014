/*
 * Puts component classes and one tween enum into the engine's type registry, each under a text
 * name given beside its C++ type. One call makes all the registrations and keeps no state of its
 * own. The name is a plain string, so renaming a class in C++ leaves its registered name as it
 * was, and the compiler cannot notice a misspelt one.
 */
#include "game/level/HazardTypes.h"

#include "engine/data/Reflect.h"
#include "game/core/OTween.h"
#include "game/level/Beam.h"
#include "game/level/BreakableObject.h"
#include "game/level/DoorManagers.h"
#include "game/level/InstantPowerStrike.h"
#include "game/level/KillBox.h"
#include "game/level/PowerStrikeEffect.h"
#include "game/level/Projectile.h"
#include "game/level/SlidingDoor.h"
#include "game/level/air_strike_movement.h"
#include "game/level/combat_within_distance.h"
#include "game/level/destroy_after.h"

namespace game {

void registerHazardTypes() {
    using engine::registerComponent;
    // The pairs are listed by hand: a curve added to EaseType has no name here until a pair is
    // added for it.
    engine::registerEnum<EaseType>("OTween.EaseType", {{"Linear", EaseType::Linear},
                                                       {"CubicIn", EaseType::CubicIn},
                                                       {"CubicOut", EaseType::CubicOut},
                                                       {"BounceIn", EaseType::BounceIn},
                                                       {"BounceOut", EaseType::BounceOut},
                                                       {"ElasticIn", EaseType::ElasticIn},
                                                       {"ElasticOut", EaseType::ElasticOut}});
    registerComponent<OTween>("OTween");
    registerComponent<BreakableObject>("BreakableObject");
    registerComponent<KillBox>("KillBox");
    // Only the concrete doors are registered. Their base SlidingDoor has a protected constructor
    // that wants an axis, so it cannot be created on its own.
    registerComponent<DoorHori>("DoorHori");
    registerComponent<DoorVert>("DoorVert");
    registerComponent<HoriDoorManager>("HoriDoorManager");
    registerComponent<VertDoorManager>("VertDoorManager");
    registerComponent<Projectile>("Projectile");
    registerComponent<ProjectileSpawnPos>("ProjectileSpawnPos");
    registerComponent<InstantPowerStrike>("InstantPowerStrike");
    registerComponent<PowerStrikeEffect>("PowerStrikeEffect");
    registerComponent<PowerStrikeFireball>("PowerStrikeFireball");
    registerComponent<air_strike_movement>("air_strike_movement");
    registerComponent<Beam>("Beam");
    registerComponent<BeamController>("BeamController");
    registerComponent<combat_within_distance>("combat_within_distance");
    registerComponent<destroy_after>("destroy_after");
}

}  // namespace game
