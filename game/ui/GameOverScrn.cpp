/*
 * Runs the game-over screen. Each frame it colours the caption and looks for a tap or Return,
 * while punches and kicks arrive through InputManager's event; both routes end in RestartLevel.
 * That starts the button flicker and the fade, then a timed sequence that reloads the active
 * scene.
 */
#include "game/ui/GameOverScrn.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"
#include "game/audio/GlobalAudioPlayer.h"
#include "game/decor/ButtonFlicker.h"
#include "game/input/InputManager.h"
#include "game/meta/UIFader.h"

namespace game {

namespace {
constexpr float fadeDelay = 0.5f;
constexpr float fadeSeconds = 0.5f;
// Equals fadeDelay plus fadeSeconds, 0.5 + 0.5, so the scene reloads as the fade ends; change the
// three together.
constexpr float reloadAfter = 1.0f;
}  // namespace

void GameOverScrn::reflect(engine::TypeBuilder<GameOverScrn>& t) {
    t.field("text", &GameOverScrn::text)
        .field("ColorTransition", &GameOverScrn::ColorTransition)
        .field("speed", &GameOverScrn::speed)
        .field("fader", &GameOverScrn::fader)
        .method("RestartLevel", &GameOverScrn::RestartLevel);
}

engine::Color GameOverScrn::evaluate(const std::vector<engine::Color>& keys, float t) {
    if (keys.empty()) return engine::Color::white();
    if (keys.size() == 1) return keys.front();
    // With three keys, t = 0.75 gives at = 1.5, so i = 1 and the colour is halfway from keys[1] to
    // keys[2]. At t = 1 the cap on i keeps i + 1 inside the list, and the blend reaches the last
    // key.
    const float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    const std::size_t i = std::min(static_cast<std::size_t>(at), keys.size() - 2);
    return engine::Color::lerp(keys[i], keys[i + 1], at - static_cast<float>(i));
}

// The event is given this object's pointer, so onDeactivate must remove exactly what is added
// here.
void GameOverScrn::onActivate() { InputManager::onCombatInputEvent.add(this, &GameOverScrn::OnCombatInputEvent); }
void GameOverScrn::onDeactivate() { InputManager::onCombatInputEvent.remove(this, &GameOverScrn::OnCombatInputEvent); }

void GameOverScrn::onFrame() {
    if (text && text->entity().activeInHierarchy())
        text->color = evaluate(ColorTransition, engine::mathf::pingPong(world().time().time() * speed, 1.0f));
    const engine::Input& input = world().input();
    const auto& pointers = input.pointerEvents();
    const bool tapped = std::any_of(pointers.begin(), pointers.end(),
                                    [](const engine::PointerEvent& p) { return p.phase == engine::PointerPhase::Down; });
    if (tapped || input.getKeyDown(engine::KeyCode::Return)) RestartLevel();
}

void GameOverScrn::OnCombatInputEvent(INPUTACTION action) {
    if (action == INPUTACTION::PUNCH || action == INPUTACTION::KICK) RestartLevel();
}

void GameOverScrn::RestartLevel() {
    // More input can arrive during the one-second wait; only the first starts a sequence.
    if (restartInProgress) return;
    restartInProgress = true;
    GlobalAudioPlayer::PlaySFX("ButtonStart");
    if (auto* flicker = getComponentInChildren<ButtonFlicker>()) flicker->StartButtonFlicker();
    if (fader) fader->Fade(UIFader::FADE::FadeOut, fadeSeconds, fadeDelay);
    startSequence(restart());
}

engine::Sequence GameOverScrn::restart() {
    co_await engine::wait_seconds(reloadAfter);
    restartInProgress = false;
    world().scenes().load(world().scenes().activeScene().name);
}

}  // namespace game
