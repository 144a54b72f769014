#include "game/level/CamSlowMotionDelay.h"

#include "engine/core/Name.h"
#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/world/World.h"
#include "game/core/GameSettings.h"
#include "game/core/GameTimeScale.h"

namespace game {

namespace {
const engine::Name windowSequence{"SlowMotionWindow"};
}  // namespace

void CamSlowMotionDelay::reflect(engine::TypeBuilder<CamSlowMotionDelay>& t) {
    t.field("slowMotionTimeScale", &CamSlowMotionDelay::slowMotionTimeScale, engine::within(0.0, 100.0))
        .method("StartSlowMotionDelay", &CamSlowMotionDelay::StartSlowMotionDelay);
}

void CamSlowMotionDelay::startOnMain(engine::World& world, float duration) {
    engine::Camera* camera = engine::Camera::main(world);
    if (!camera) return;
    if (auto* slowMotion = camera->getComponent<CamSlowMotionDelay>()) slowMotion->StartSlowMotionDelay(duration);
}

void CamSlowMotionDelay::StartSlowMotionDelay(float duration) {
    // Stopping restores nothing: the new window sets the scale again at once.
    stopSequence(windowSequence);
    startSequence(windowSequence, SlowMotionWindow(duration));
}

engine::Sequence CamSlowMotionDelay::SlowMotionWindow(float duration) {
    GameTimeScale::set(world(), slowMotionTimeScale);
    // Real time, so the window's length does not depend on the slow motion itself.
    co_await engine::wait_seconds_real(duration);
    // Whoever wrote the scale since (a pause, the help panel or the store holding the game at 0, a
    // freeze, the player being hit) has the last word: the window hands back only its own slow motion.
    if (world().time().timeScale() != slowMotionTimeScale) co_return;
    const GameSettings* settings = world().resources().asset<GameSettings>(GameSettings::assetName);
    GameTimeScale::set(world(), settings ? settings->timeScale : 1.0f);
}

}  // namespace game
