#pragma once
// The names enemies use: animation parameters of the "EnemyUnit" controller, sounds, messages and the
// hit spark's template. The ones every unit shares are in game/core/Names.h.
#include "engine/core/Name.h"

namespace game::enemy_names {

namespace params {
inline const engine::Name Idle{"Idle"};
inline const engine::Name Hit1{"Hit1"};
inline const engine::Name Hit2{"Hit2"};
inline const engine::Name Defend{"Defend"};
inline const engine::Name KnockDown_Up{"KnockDown_Up"};
inline const engine::Name KnockDown_Down{"KnockDown_Down"};
inline const engine::Name KnockDown_End{"KnockDown_End"};
inline const engine::Name StandUp{"StandUp"};
inline const engine::Name GroundHit{"GroundHit"};
inline const engine::Name Death{"Death"};
inline const engine::Name isDead{"isDead"};
}  // namespace params

namespace sounds {
inline constexpr const char* EnemyDeath = "EnemyDeath";
inline constexpr const char* DefendHit = "DefendHit";
inline constexpr const char* Drop = "Drop";
inline constexpr const char* EnemyGroundPunchHit = "EnemyGroundPunchHit";
}  // namespace sounds

namespace messages {
inline const engine::Name SetZSpread{"SetZSpread"};
inline const engine::Name my_game_object{"my_game_object"};
}  // namespace messages

inline constexpr const char* HitEffect = "HitEffect";

}  // namespace game::enemy_names
