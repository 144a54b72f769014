/*
 * Sets the scene up in one pass on creation: settings first, then the shared entities, then the
 * music and the opening menu. Each spawn needs both its create flag and the absence of that
 * component from the world, so a scene that brings its own keeps it. The menu comes last because
 * the UIManager it is shown through may have been spawned just before.
 */
#include "game/level/LevelInit.h"

#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"
#include "engine/world/World.h"
#include "game/audio/AudioPlayer.h"
#include "game/core/GameSettings.h"
#include "game/core/GameTimeScale.h"
#include "game/core/Names.h"
#include "game/input/InputManager.h"
#include "game/level/CameraFollow.h"
#include "game/meta/UIManager.h"

namespace game {

void LevelInit::reflect(engine::TypeBuilder<LevelInit>& t) {
    t.field("LevelMusic", &LevelInit::LevelMusic)
        .field("showMenuAtStart", &LevelInit::showMenuAtStart)
        .field("playMusic", &LevelInit::playMusic)
        .field("createUI", &LevelInit::createUI)
        .field("createInputManager", &LevelInit::createInputManager)
        .field("createAudioPlayer", &LevelInit::createAudioPlayer)
        .field("createGameCamera", &LevelInit::createGameCamera)
        .method("PlayMusic", &LevelInit::PlayMusic)
        .method("ShowMenuAtStart", &LevelInit::ShowMenuAtStart);
}

void LevelInit::onCreate() {
    engine::World& w = world();
    settings = w.resources().asset<GameSettings>(GameSettings::assetName);
    // Without the asset, time scale and frame rate stay as they were.
    if (settings) {
        GameTimeScale::set(w, settings->timeScale);
        w.time().setTargetFrameRate(settings->framerate);
    }
    const engine::Vec3 origin{};
    const engine::Quat identity = engine::Quat::identity();
    if (!w.findComponent<Brawlkit::AudioPlayer>() && createAudioPlayer) audioplayer = w.spawn("AudioPlayer", origin, identity);
    if (!w.findComponent<InputManager>() && createInputManager) w.spawn("InputManager", origin, identity);
    if (!w.findComponent<UIManager>() && createUI) w.spawn("UI", origin, identity);
    // An inactive rig counts: the level starter may switch the scene's own rig on only before its first frame.
    if (!w.findComponent<CameraFollow>(true) && createGameCamera) w.spawn("GameCamera", origin, identity);
    // Runs one second later and by name, so a search for direct callers of PlayMusic does not find
    // this one.
    if (playMusic && createAudioPlayer) invoke(messages::PlayMusic, 1.0f);
    if (!showMenuAtStart.empty()) ShowMenuAtStart();
}

void LevelInit::ShowMenuAtStart() {
    if (UIManager* ui = world().findComponent<UIManager>()) ui->ShowMenu(showMenuAtStart);
}

void LevelInit::PlayMusic() {
    // onCreate fills this handle only when it spawns the audio player itself, not when it finds
    // one in the scene.
    if (!audioplayer) return;
    if (auto* player = audioplayer->getComponent<Brawlkit::AudioPlayer>()) player->playMusic(LevelMusic);
}

}  // namespace game
