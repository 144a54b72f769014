#pragma once
// Every tag, layer, named message and animation parameter the game's code uses, declared once and interned
// at start-up, so no hot path builds a name from a string and look-alike names sit side by side here.
// Preference keys live in game/meta/SavedKeys.h.
#include "engine/core/Name.h"

namespace game {

namespace tags {
inline const engine::Name Player{"Player"};
inline const engine::Name Enemy{"Enemy"};
inline const engine::Name Dead{"Dead"};
inline const engine::Name Ingamegui{"Ingamegui"};
inline const engine::Name level{"level"};
inline const engine::Name ads_obj{"ads_obj"};
inline const engine::Name JoyScript{"JoyScript"};
inline const engine::Name handle{"handle"};
inline const engine::Name PlayerHealthBar{"PlayerHealthBar"};
}  // namespace tags

// Named messages of the menus and of the loading panel every scene switches through.
namespace menu_messages {
inline const engine::Name Click{"Click"};
inline const engine::Name sprite_swap{"sprite_swap"};
inline const engine::Name sprite_swap2{"sprite_swap2"};
inline const engine::Name start_loading{"start_loading"};
inline const engine::Name start_loading_loaded{"start_loading_loaded"};
inline const engine::Name make_character_disable{"make_character_disable"};
inline const engine::Name make_character_enable{"make_character_enable"};
inline const engine::Name characters{"characters"};  // the tag of the preview stage of the character models
}  // namespace menu_messages

namespace layers {
inline constexpr const char* Player = "Player";
inline constexpr const char* Enemy = "Enemy";
inline constexpr const char* DestroyableObject = "DestroyableObject";
inline constexpr const char* Environment = "Environment";
inline constexpr const char* Default = "Default";
}  // namespace layers

// Methods reached by name: messages, delayed calls and the animation events the bridge passes on.
namespace messages {
inline const engine::Name Death{"Death"};
inline const engine::Name Ready{"Ready"};
inline const engine::Name CheckForHit{"CheckForHit"};
inline const engine::Name UpdateBossHealthBar{"UpdateBossHealthBar"};
inline const engine::Name HideOnDestroy{"HideOnDestroy"};
inline const engine::Name PlayMusic{"PlayMusic"};
inline const engine::Name Shake{"Shake"};
inline const engine::Name BeamOut{"BeamOut"};
inline const engine::Name destroy_me{"destroy_me"};
inline const engine::Name Show_Weapon{"Show_Weapon"};
inline const engine::Name Show_particles{"Show_particles"};
inline const engine::Name Show_Back_GUI{"Show_Back_GUI"};
inline const engine::Name Hide_GUI{"Hide_GUI"};
inline const engine::Name Start_Super_Sonic_Action{"Start_Super_Sonic_Action"};
// The sword's hooks: the animation events are Draw_Sword and UnDraw_Sword; the combat component answers
// Draw_Sword, Undraw_Sword (the weapon-button swap) and undraw (the event's way back).
inline const engine::Name Draw_Sword{"Draw_Sword"};
inline const engine::Name Undraw_Sword{"Undraw_Sword"};
inline const engine::Name undraw{"undraw"};
inline const engine::Name ShowSwordTrail{"ShowSwordTrail"};
inline const engine::Name showNinaParticles{"showNinaParticles"};
// The player's combat: sequences started and stopped by name.
inline const engine::Name KnockDownSequence{"KnockDownSequence"};
inline const engine::Name JumpKickInProgress{"JumpKickInProgress"};
inline const engine::Name levelfail{"levelfail"};
// The in-game interface shows its panel and the joystick again.
inline const engine::Name setActiveIngamePanel{"setActiveIngamePanel"};
// What the special moves ask of the in-game interface: hide its panel, start a button's cooldown, offer or
// withdraw the super-sonic button.
inline const engine::Name DeactiveIngamePanel{"DeactiveIngamePanel"};
inline const engine::Name Refresh_Hurricane{"Refresh_Hurricane"};
inline const engine::Name Refresh_Sword{"Refresh_Sword"};
inline const engine::Name EnableSuperSonicBtn{"EnableSuperSonicBtn"};
inline const engine::Name DisableSuperSonicBtn{"DisableSuperSonicBtn"};
}  // namespace messages

// Parameters of a unit's animation state machine.
namespace params {
inline const engine::Name isGrounded{"isGrounded"};
inline const engine::Name Falling{"Falling"};
inline const engine::Name JumpInProgress{"JumpInProgress"};
inline const engine::Name JumpKickActive{"JumpKickActive"};
inline const engine::Name MovementSpeed{"MovementSpeed"};
inline const engine::Name JumpUp{"JumpUp"};
inline const engine::Name reload_weapon{"reload_weapon"};
// The player's damage side.
inline const engine::Name Hit1{"Hit1"};
inline const engine::Name Hit2{"Hit2"};
inline const engine::Name Defend{"Defend"};
inline const engine::Name Death{"Death"};
inline const engine::Name KnockDown_Up{"KnockDown_Up"};
inline const engine::Name KnockDown_Down{"KnockDown_Down"};
inline const engine::Name KnockDown_End{"KnockDown_End"};
inline const engine::Name StandUp{"StandUp"};
}  // namespace params

}  // namespace game
