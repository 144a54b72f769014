#include "game/enemies/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Resets.h"
#include "engine/core/Trace.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"
#include "game/core/HealthSystem.h"
#include "game/core/Names.h"
#include "game/enemies/Fade_Manager_F.h"
#include "game/enemies/WaveNames.h"

namespace game {

bool GameManager::is_game_ended = false;
std::int32_t GameManager::total_enemies_killed = 0;
std::int32_t GameManager::level_start_count = 0;
bool GameManager::waves_completed = false;

namespace {
[[maybe_unused]] const bool registered = engine::resets::add("GameManager", [] {
    GameManager::resetLevel();
    GameManager::level_start_count = 0;
});

constexpr float fadeSeconds = 2.0f;
}  // namespace

void GameManager::resetLevel() {
    is_game_ended = false;
    total_enemies_killed = 0;
    waves_completed = false;
}

void GameManager::reflect(engine::TypeBuilder<GameManager>& t) {
    t.field("fade_image", &GameManager::fade_image)
        .field("is_game_status", &GameManager::is_game_status)
        .method("g_w_c", &GameManager::g_w_c)
        .method("call_game_end", &GameManager::call_game_end);
}

void GameManager::onCreate() { resetLevel(); }
void GameManager::onStart() { resetLevel(); }

bool GameManager::playerHasFallen() const {
    const engine::Entity* player = world().findWithTag(tags::Player);
    const HealthSystem* health = player ? player->getComponent<HealthSystem>() : nullptr;
    return health && health->isDead();
}

void GameManager::onFrame() {
    // A level that has ended, or whose player is down and about to lose it, is not won after all.
    if (!waves_completed || fadeStarted_ || is_game_ended || playerHasFallen() || world().findWithTag(tags::Enemy)) return;
    waves_completed = false;
    entity().sendMessageUpwards(wave_names::make_controls_false);
    startFade();
}

void GameManager::startFade() {
    fadeStarted_ = true;
    Fade_Manager_F* fader = fade_image ? fade_image.get() : Fade_Manager_F::Instance.get();
    if (!fader) {
        // Without a fader nothing would ever report the win: report it now.
        engine::log::error("No fader found for " + entity().name());
        return g_w_c();
    }
    fader->entity().setActive(true);
    if (fader->fadeImage) fader->fadeImage->setEnabled(true);
    fader->is_showing = true;
    fader->is_in_Transition = true;
    fader->duration = fadeSeconds;
    fader->transition = 0;
}

void GameManager::g_w_c() {
    // The player fell while the screen went black: the loss is on its way and no win follows a death.
    if (playerHasFallen()) return;
    is_game_status = true;
    call_game_end();
}

void GameManager::call_game_end() {
    if (is_game_ended) return;
    is_game_ended = true;
    outcome_ = is_game_status;
    engine::trace::event("end", {{"won", is_game_status}});
    engine::log::info(is_game_status ? "level won" : "level lost");
    entity().sendMessageUpwards(wave_names::game_ended, is_game_status);
}

}  // namespace game
