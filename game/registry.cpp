/*
 * Builds the table of names through which content refers to the game's own types. One function
 * registers the engine's types, then goes through the game's areas in turn, giving records,
 * components, enums and state behaviours a text name, and leaves some groups to helper functions.
 * The text is separate from the C++ identifier: renaming a class leaves content working, while
 * changing the text cuts content off from the type. Fields and methods are not listed here but in
 * the classes' own reflect functions, as in IngameGui and GameOverScrn.
 */
#include "game/registry.h"

#include "engine/EngineTypes.h"
#include "engine/animation/BehaviourRegistry.h"
#include "engine/data/Reflect.h"
#include "game/ads/AdTypes.h"
#include "game/audio/AudioPause.h"
#include "game/audio/AudioPlayer.h"
#include "game/audio/GameManager1.h"
#include "game/audio/ParticleSound.h"
#include "game/audio/PlaySFXOnStart.h"
#include "game/audio/Sounds_Manager_NEW.h"
#include "game/audio/music_sound_on_off.h"
#include "game/audio/music_value.h"
#include "game/audio/play_fx.h"
#include "game/audio/sound_value.h"
#include "game/audio/sprite_switch.h"
#include "game/core/DamageObject.h"
#include "game/decor/DecorUiTypes.h"
#include "game/core/GameSettings.h"
#include "game/core/HealthBar.h"
#include "game/core/HealthSystem.h"
#include "game/core/health_bar_controller.h"
#include "game/core/StateMachineFunctions.h"
#include "game/core/UnitAnimator.h"
#include "game/core/UnitState.h"
#include "game/decor/DecorFxTypes.h"
#include "game/enemies/AreaColliderTrigger.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyWave.h"
#include "game/enemies/EnemyWaveSystem.h"
#include "game/enemies/Fade_Manager_F.h"
#include "game/enemies/GameManager.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/TimeToLive.h"
#include "game/input/ControlTypes.h"
#include "game/input/InputManager.h"
#include "game/input/Control_Switcher.h"
#include "game/input/HandPointer.h"
#include "game/input/UIButton.h"
#include "game/input/UIJoystick.h"
#include "game/input/continous_clicked.h"
#include "game/level/CamShake.h"
#include "game/level/CameraFollow.h"
#include "game/level/CameraFollowRotate.h"
#include "game/level/CameraShake.h"
#include "game/level/HazardTypes.h"
#include "game/level/LevelInit.h"
#include "game/level/array_start_pos.h"
#include "game/level/camerarotate.h"
#include "game/level/follow.h"
#include "game/level/game_starter.h"
#include "game/level/look_at_player.h"
#include "game/level/time_controller.h"
#include "game/meta/LevelSelectionScroll.h"
#include "game/meta/ScrollRectSnap_CS.h"
#include "game/meta/ScrollRectSnap_vertical.h"
#include "game/level/CamSlowMotionDelay.h"
#include "game/level/Slow_This_Object.h"
#include "game/level/TimeControllerSwordAttack.h"
#include "game/level/slowMotionManager.h"
#include "game/level/time_controller_for_freez.h"
#include "game/meta/UIManager.h"
#include "game/meta/analytics_types.h"
#include "game/meta/Weapon_selection.h"
#include "game/meta/characer_selection_env.h"
#include "game/meta/character_selection.h"
#include "game/meta/character_selection_player_anim.h"
#include "game/meta/character_selection_player_movement.h"
#include "game/meta/characters_lock_unlock.h"
#include "game/meta/clip_size_controller.h"
#include "game/meta/fake_loading.h"
#include "game/meta/game_data.h"
#include "game/meta/guns.h"
#include "game/meta/inventory.h"
#include "game/meta/level_selection_locking.h"
#include "game/meta/loading_text.h"
#include "game/meta/legacy_onscreen_store.h"
#include "game/meta/legacy_store_data.h"
#include "game/meta/main_menu_1.h"
#include "game/meta/mission_sel_locking.h"
#include "game/meta/preloadingscene.h"
#include "game/meta/purchase_meta.h"
#include "game/meta/show_values.h"
#include "game/meta/store_selection.h"
#include "game/player/HealthPickup.h"
#include "game/promo/Get_Data_From_Server.h"
#include "game/player/PlayerCombat.h"
#include "game/player/PlayerMovement.h"
#include "game/player/Weapon.h"
#include "game/player/WeaponPickup.h"
#include "game/player/rotate_weapon.h"
#include "game/player/weapon_equip.h"
#include "game/ui/GameOverScrn.h"
#include "game/ui/IngameGui.h"
#include "game/ui/header_panel.h"
#include "game/ui/store_item_controller.h"
#include "game/ui/timer_counter.h"

namespace game {

// No flag here stops a second run: a repeated call goes through every registration again, so the
// header's promise rests on the registration functions accepting a name they already hold.
// Anything added here has to tolerate a repeat too.
void registerGameTypes() {
    using engine::registerComponent;
    using engine::registerRecord;
    // Engine types go in ahead of the game's, whose components derive from engine::Component and
    // hold references to engine types such as Text and Entity in their fields. Keep this call
    // first.
    engine::registerEngineTypes();
    registerUnitTypes();

    // Unit model.
    registerRecord<DamageObject>("DamageObject");
    // A record is plain data rather than something attached to an entity, so it takes
    // registerRecord; registerComponent is for classes built on engine::Component.
    registerRecord<GameSettings>("GameSettings");
    registerComponent<UnitState>("UnitState");
    // IngameGui looks this component up by type, on the player to give health and across the world
    // to find a living boss.
    registerComponent<HealthSystem>("HealthSystem");
    registerComponent<HealthBar>("HealthBar");
    registerComponent<health_bar_controller>("health_bar_controller");
    registerComponent<UnitAnimator>("UnitAnimator");
    // A state behaviour belongs to the animation side's registry, so it does not go through
    // registerComponent.
    engine::registerStateBehaviour<StateMachineFunctions>("StateMachineFunctions");

    // Input.
    registerComponent<InputManager>("InputManager");
    // IngameGui::findTouchControls searches the world for UIJoystick and Control_Switcher by type,
    // because the touch controls are spawned from a template of their own. Content can name the
    // two only by the texts given here.
    registerComponent<UIJoystick>("UIJoystick");
    registerComponent<UIButton>("UIButton");
    registerComponent<Control_Switcher>("Control_Switcher");
    registerComponent<HandPointer>("HandPointer");
    registerComponent<continous_clicked>("continous_clicked");

    // Player.
    registerComponent<PlayerMovement>("PlayerMovement");
    registerComponent<PlayerCombat>("PlayerCombat");
    registerRecord<Weapon>("Weapon");
    registerComponent<WeaponPickup>("WeaponPickup");
    registerComponent<HealthPickup>("HealthPickup");
    registerComponent<weapon_equip>("weapon_equip");
    registerComponent<rotate_weapon>("rotate_weapon");

    // Enemies.
    engine::registerEnum<ENEMYTACTIC>("ENEMYTACTIC", {{"ENGAGE", ENEMYTACTIC::ENGAGE},
                                                      {"KEEPCLOSEDISTANCE", ENEMYTACTIC::KEEPCLOSEDISTANCE},
                                                      {"KEEPMEDIUMDISTANCE", ENEMYTACTIC::KEEPMEDIUMDISTANCE},
                                                      {"KEEPFARDISTANCE", ENEMYTACTIC::KEEPFARDISTANCE},
                                                      {"STANDSTILL", ENEMYTACTIC::STANDSTILL}});
    // Each row pairs a text with the enumerator it stands for, so CLOSERANGE in content means
    // RANGE::CLOSERANGE. A value added to the enum needs a row here before content can name it.
    engine::registerEnum<RANGE>("RANGE", {{"ATTACKRANGE", RANGE::ATTACKRANGE}, {"CLOSERANGE", RANGE::CLOSERANGE},
                                          {"MIDRANGE", RANGE::MIDRANGE}, {"FARRANGE", RANGE::FARRANGE}});
    registerComponent<EnemyAI>("EnemyAI");
    // Records go in ahead of the component they belong with: EnemyWave before EnemyWaveSystem, as
    // Weapon before WeaponPickup, UI_Screen before UIManager and AudioItem before the audio
    // player. Keep to this order when adding a pair.
    registerRecord<EnemyWave>("EnemyWave");
    registerComponent<EnemyWaveSystem>("EnemyWaveSystem");
    registerComponent<AreaColliderTrigger>("AreaColliderTrigger");
    registerComponent<enemy_spawner>("enemy_spawner");
    // Not the same type as GameManager1 in the audio section; the two have separate names and
    // content must pick the right one. IngameGui takes this one from the entity tagged Ingamegui.
    registerComponent<GameManager>("GameManager");
    registerComponent<Fade_Manager_F>("Fade_Manager_F");

    // Level runtime.
    registerComponent<LevelInit>("LevelInit");
    registerComponent<game_starter>("game_starter");
    // CamShake and CameraShake are two distinct classes, each with its own name, so neither
    // registration covers the other.
    registerComponent<CamShake>("CamShake");
    registerComponent<CameraFollow>("CameraFollow");
    registerComponent<CameraShake>("CameraShake");
    // An enum nested in a class is registered as owner, dot, enum, so CameraFollowRotate::Space
    // becomes CameraFollowRotate.Space. The prefix keeps it apart from another class's enum with
    // the same short name; value_type, FADE, selectType and stat below follow the same form.
    engine::registerEnum<CameraFollowRotate::Space>(
        "CameraFollowRotate.Space", {{"Self", CameraFollowRotate::Space::Self}, {"World", CameraFollowRotate::Space::World}});
    registerComponent<CameraFollowRotate>("CameraFollowRotate");
    registerComponent<camerarotate>("camerarotate");
    registerComponent<look_at_player>("look_at_player");
    registerComponent<follow>("follow");
    registerComponent<array_start_pos>("array_start_pos");
    // The section a type is listed in does not enter its name, so TimeToLive can stand with the
    // level runtime although its header is under enemies.
    registerComponent<TimeToLive>("TimeToLive");
    registerComponent<time_controller>("time_controller");
    registerComponent<CamSlowMotionDelay>("CamSlowMotionDelay");
    registerComponent<slowMotionManager>("slowMotionManager");
    registerComponent<Slow_This_Object>("Slow_This_Object");
    registerComponent<time_controller_for_freez>("time_controller_for_freez");
    registerComponent<TimeControllerSwordAttack>("TimeControllerSwordAttack");
    registerHazardTypes();

    // Meta-game.
    registerComponent<game_data>("game_data");
    engine::registerEnum<show_values::value_type>("show_values.value_type", {{"coins", show_values::value_type::coins},
                                                                             {"medic", show_values::value_type::medic},
                                                                             {"power", show_values::value_type::power}});
    registerComponent<show_values>("show_values");
    registerComponent<preloadingscene>("preloadingscene");
    // Code passes these values directly, as GameOverScrn does with FadeOut, while content goes by
    // the text. The rows pair text with enumerator and not with position, so reordering the enum
    // does not swap the two for content.
    engine::registerEnum<UIFader::FADE>("UIFader.FADE", {{"FadeIn", UIFader::FADE::FadeIn}, {"FadeOut", UIFader::FADE::FadeOut}});
    registerComponent<UIFader>("UIFader");
    registerRecord<UI_Screen>("UI_Screen");
    registerComponent<UIManager>("UIManager");
    registerComponent<fake_loading>("fake_loading");
    registerComponent<loading_text>("loading_text");
    registerComponent<main_menu_1>("main_menu_1");
    registerComponent<store_selection>("store_selection");
    registerComponent<purchase_meta>("purchase_meta");
    registerComponent<legacy_onscreen_store>("legacy_onscreen_store");
    registerComponent<legacy_store_data>("legacy_store_data");
    registerComponent<mission_sel_locking>("mission_sel_locking");
    registerComponent<level_selection_locking>("level_selection_locking");
    engine::registerEnum<LevelSelectionScroll::selectType>(
        "LevelSelectionScroll.selectType",
        {{"HORIZONTAL", LevelSelectionScroll::selectType::HORIZONTAL}, {"VERTICAL", LevelSelectionScroll::selectType::VERTICAL}});
    registerComponent<LevelSelectionScroll>("LevelSelectionScroll");
    registerComponent<ScrollRectSnap_CS>("ScrollRectSnap_CS");
    registerComponent<ScrollRectSnap_vertical>("ScrollRectSnap_vertical");
    registerComponent<character_selection>("character_selection");
    // Content has to use this spelling letter for letter; altering the text alone would leave
    // content naming a type that is not registered.
    registerComponent<characer_selection_env>("characer_selection_env");
    registerComponent<characters_lock_unlock>("characters_lock_unlock");
    registerComponent<character_selection_player_anim>("character_selection_player_anim");
    registerComponent<character_selection_player_movement>("character_selection_player_movement");
    registerComponent<Weapon_selection>("Weapon_selection");
    registerComponent<guns>("guns");
    engine::registerEnum<inventory::stat>("inventory.stat", {{"damage", inventory::stat::damage},
                                                            {"zoom", inventory::stat::zoom},
                                                            {"stability", inventory::stat::stability},
                                                            {"clipsize", inventory::stat::clipsize}});
    registerComponent<inventory>("inventory");
    registerComponent<clip_size_controller>("clip_size_controller");

    // In-game interface and results.
    registerComponent<IngameGui>("IngameGui");
    // The same text also serves as a tag in hud_names, by which IngameGui finds the entity before
    // asking it for this component. Tag and type name are separate entries, so renaming one does
    // not rename the other.
    registerComponent<store_item_controller>("store_item_controller");
    registerComponent<header_panel>("header_panel");
    registerComponent<GameOverScrn>("GameOverScrn");
    registerComponent<timer_counter>("timer_counter");
    registerAnalyticsTypes();

    // Audio.
    registerRecord<AudioItem>("AudioItem");
    // The inner namespace is part of the registered name, with a dot for the C++ double colon,
    // while the enclosing game namespace is left out as it is for the other types.
    registerComponent<Brawlkit::AudioPlayer>("Brawlkit.AudioPlayer");
    registerComponent<GameManager1>("GameManager1");
    registerComponent<AudioPause>("AudioPause");
    registerComponent<music_sound_on_off>("music_sound_on_off");
    registerComponent<play_fx>("play_fx");
    registerComponent<sprite_switch>("sprite_switch");
    registerComponent<music_value>("music_value");
    registerComponent<sound_value>("sound_value");
    registerComponent<Sounds_Manager_NEW>("Sounds_Manager_NEW");
    registerComponent<ParticleSound>("ParticleSound");
    registerComponent<PlaySFXOnStart>("PlaySFXOnStart");

    // These areas keep their lists in functions of their own, so a type belonging to one of them
    // is added there and not here.
    registerDecorUiTypes();
    registerDecorFxTypes();
    registerAdTypes();
    registerPromoTypes();
    registerControlTypes();
}

}  // namespace game
