/*
 * Plays a level's authored waves as a chain. Starting a wave switches its markers on and puts one
 * enemy at each; each reported death strikes a marker, and an emptied list moves currentWave on
 * and schedules the next wave, the boss or the win. While a wave is fought currentWave equals
 * lastStartedWave_; between waves it is one ahead, which is how late deaths and repeated start
 * requests are told apart. The win itself is only a static flag that GameManager polls.
 */
#include "game/enemies/EnemyWaveSystem.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "game/core/HealthSystem.h"
#include "game/core/Names.h"
#include "game/enemies/EnemyActions.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/GameManager.h"
#include "game/enemies/LevelTable.h"
#include "game/enemies/WaveNames.h"
#include "game/input/HandPointer.h"
#include "game/meta/game_data.h"

namespace game {

namespace wn = wave_names;

namespace {
// The boss levels and the entry of Boss_Positions their boss comes in at.
constexpr std::array<std::pair<int, std::size_t>, 3> bossLevels{{{5, 1}, {10, 2}, {15, 3}}};

// The pointer goes into the static table, so it stays valid; level 10 gives {10, 2}, level 7 gives
// nullptr.
const std::pair<int, std::size_t>* bossLevel(int level) {
    const auto it = std::find_if(bossLevels.begin(), bossLevels.end(), [level](const auto& b) { return b.first == level; });
    return it == bossLevels.end() ? nullptr : &*it;
}

// The fifth and tenth waves of every level, and level 21's second, are fought by strong enemies.
bool isBossWave(int wave, int level) { return wave == 4 || wave == 9 || (wave == 1 && level == 21); }
}  // namespace

void EnemyWaveSystem::reflect(engine::TypeBuilder<EnemyWaveSystem>& t) {
    t.field("_once", &EnemyWaveSystem::_once)
        .field("Boss", &EnemyWaveSystem::Boss)
        .field("Boss_Positions", &EnemyWaveSystem::Boss_Positions)
        .field("AllBosses", &EnemyWaveSystem::AllBosses)
        .field("Episode_Num", &EnemyWaveSystem::Episode_Num)
        .field("area_Colliders", &EnemyWaveSystem::area_Colliders)
        .field("number_of_chunks", &EnemyWaveSystem::number_of_chunks)
        .field("temp_number_of_chunks", &EnemyWaveSystem::temp_number_of_chunks, engine::atLeast(0))
        .field("enemy_templates", &EnemyWaveSystem::enemy_templates)
        .field("MaxAttackers", &EnemyWaveSystem::MaxAttackers, engine::atLeast(0))
        .field("EnemyWaves", &EnemyWaveSystem::EnemyWaves)
        .field("currentWave", &EnemyWaveSystem::currentWave, engine::atLeast(0))
        .method("StartNewWave", &EnemyWaveSystem::StartNewWave)
        .method("onUnitDestroy", &EnemyWaveSystem::onUnitDestroy)
        .method("SetEnemyTactics", &EnemyWaveSystem::SetEnemyTactics)
        .method("make_game_win", &EnemyWaveSystem::make_game_win);
}

// ---- start-up ----

void EnemyWaveSystem::onCreate() {
    if (enabled()) {
        // Empty references go first: no death could ever strike them, so one left in the list
        // would keep its wave open for good.
        for (EnemyWave& wave : EnemyWaves) {
            std::erase_if(wave.EnemyList, [](const engine::Ref<engine::Entity>& marker) { return !marker; });
            for (const auto& marker : wave.EnemyList) marker->setActive(false);
        }
    }
    currentWave = 0;
    // The level number has to be set before StartNewWave, which uses it for the wave limit and for
    // the choice of roster.
    Episode_Num = game_data::Instance(world()).level_no;
    if (number_of_chunks.empty())
        engine::log::error("number_of_chunks is empty on " + entity().name() + "; every wave of EnemyWaves is played");
    StartNewWave();
}

void EnemyWaveSystem::onStart() {
    _once = false;
    Episode_Num = game_data::Instance(world()).level_no;
}

// Deaths are heard only while the component is active; the matching removal keeps the event from
// calling an object that is gone.
void EnemyWaveSystem::onActivate() { EnemyActions::OnUnitDestroy.add(this, &EnemyWaveSystem::onUnitDestroy); }
void EnemyWaveSystem::onDeactivate() { EnemyActions::OnUnitDestroy.remove(this, &EnemyWaveSystem::onUnitDestroy); }

// ---- the waves ----

int EnemyWaveSystem::chunksOfLevel() const {
    // With entries {3, 4, 5}, level 1 plays 4 waves and level 9 is clamped to the last entry, 5.
    // Only an empty table falls back to the number of authored waves.
    const std::int32_t* chunks = levelEntry(number_of_chunks, Episode_Num);
    return chunks ? *chunks : static_cast<int>(EnemyWaves.size());
}

// This counts waves started, not finished: with a limit of 3 it turns true as the third wave
// starts, while its enemies still stand. Use it for the end of a level only once the current wave
// is known to be empty.
bool EnemyWaveSystem::check_chunks_complete_or_not() const { return temp_number_of_chunks >= chunksOfLevel(); }

bool EnemyWaveSystem::allWavesCompleted() const {
    return check_chunks_complete_or_not() ||
           std::all_of(EnemyWaves.begin(), EnemyWaves.end(), [](const EnemyWave& w) { return w.waveComplete(); });
}

void EnemyWaveSystem::StartNewWave() {
    // After wave 0 starts, a second request finds 0 <= 0 and returns; once that wave is over
    // currentWave is 1 and the next request passes.
    if (check_chunks_complete_or_not() || currentWave <= lastStartedWave_) return;
    if (currentWave >= static_cast<int>(EnemyWaves.size())) {
        engine::log::error("EnemyWaves of " + entity().name() + " has no wave " + std::to_string(currentWave) +
                           " for level " + std::to_string(Episode_Num) + "; no wave starts");
        return;
    }
    lastStartedWave_ = currentWave;
    if (HandPointer* hand = world().findComponent<HandPointer>()) hand->DeActivateHandPointer();

    EnemyWave& wave = EnemyWaves[static_cast<std::size_t>(currentWave)];
    for (const auto& marker : wave.EnemyList)
        if (marker) marker->setActive(true);
    wn::traceWave(currentWave, "start");

    // Wave indexes count from 0, so the fifth wave is index 4.
    const bool strong = isBossWave(currentWave, Episode_Num);
    const std::vector<engine::TemplateRef>& roster = strong ? AllBosses : enemy_templates;
    if (roster.size() < 2)
        engine::log::error(std::string(strong ? "AllBosses" : "enemy_templates") + " of " + entity().name() +
                           " needs at least two entries (entry 0 is never drawn); wave " + std::to_string(currentWave) +
                           " has no enemies");
    // Spawning strikes the markers it cannot fill, so it walks a copy.
    const std::vector<engine::Ref<engine::Entity>> markers = wave.EnemyList;
    for (const auto& marker : markers)
        if (marker) spawnAt(*marker, roster, wave);

    invoke(wn::SetEnemyTactics, 0.1f);
    // The count must rise before advanceIfComplete reads it. If no marker got an enemy the wave is
    // already over here, and no death will come to move the chain on; with a limit of 3, the third
    // such wave goes straight to the boss or the win.
    temp_number_of_chunks += 1;
    advanceIfComplete();
}

void EnemyWaveSystem::spawnAt(engine::Entity& marker, const std::vector<engine::TemplateRef>& roster, EnemyWave& wave) {
    // A marker that gets no enemy would hold its wave open forever: it is struck at once.
    if (roster.size() < 2) return wave.RemoveEnemyFromWave(&marker);
    // The lower bound of 1 skips entry 0, so a roster of one entry has nothing to draw and is
    // turned away above.
    const engine::TemplateRef& pick = roster[static_cast<std::size_t>(engine::Random::range(1, static_cast<int>(roster.size())))];
    engine::Entity* enemy = pick ? world().spawn(pick.name, &marker) : nullptr;
    if (!enemy) {
        engine::log::error("no enemy spawned at " + marker.name() + " of " + entity().name() +
                           (pick ? " (" + world().lastSpawnError() + ")" : std::string(" (an empty template entry)")));
        return wave.RemoveEnemyFromWave(&marker);
    }
    enemy->setParent(nullptr, true);
    // The enemy is told its marker because the wave lists markers, not enemies: a death has to
    // name the marker to be struck off.
    enemy->sendMessage(wn::my_game_object, engine::Ref<engine::Entity>(&marker));
}

void EnemyWaveSystem::onUnitDestroy(engine::Entity* g) {
    GameManager::total_enemies_killed += 1;
    // Once every authored wave is over currentWave is past the end; later deaths still add to the
    // total but have no list to leave.
    if (currentWave >= static_cast<int>(EnemyWaves.size())) return;
    EnemyWaves[static_cast<std::size_t>(currentWave)].RemoveEnemyFromWave(g);
    advanceIfComplete();
}

void EnemyWaveSystem::advanceIfComplete() {
    // Only the wave being fought can be over: the next one's markers wait for it to start.
    if (currentWave != lastStartedWave_ || currentWave >= static_cast<int>(EnemyWaves.size()) ||
        !EnemyWaves[static_cast<std::size_t>(currentWave)].waveComplete())
        return;
    wn::traceWave(currentWave, "complete");
    if (engine::Entity* player = world().findWithTag(tags::Player)) player->sendMessage(wn::Player_Voice_WaveEnd);
    // Moving on at once makes currentWave differ from lastStartedWave_, so another death during
    // the 2 s pause cannot complete a wave twice. It also means the area to open belongs to
    // currentWave - 1.
    currentWave += 1;

    if (!allWavesCompleted()) {
        const auto finished = static_cast<std::size_t>(currentWave - 1);
        if (finished < area_Colliders.size() && area_Colliders[finished])
            area_Colliders[finished]->setActive(false);
        else
            engine::log::error("area_Colliders of " + entity().name() + " has no area for wave " + std::to_string(finished));
        invoke(wn::StartNewWave, 2.0f);
        return;
    }
    if (bossLevel(Episode_Num)) return bringInTheBoss();
    invoke(wn::make_game_win, 1.0f);
}

void EnemyWaveSystem::bringInTheBoss() {
    // Call this only for a level found in bossLevels; the lookup is dereferenced unchecked.
    const std::size_t at = bossLevel(Episode_Num)->second;
    engine::Entity* point = at < Boss_Positions.size() ? Boss_Positions[at].get() : nullptr;
    engine::Entity* boss = Boss && point ? world().spawn(Boss.name, point->transform().position(), engine::Quat::identity()) : nullptr;
    if (!boss) {
        // Without its boss the level would never end: it is won as any other.
        engine::log::error("no boss for level " + std::to_string(Episode_Num) + " on " + entity().name() +
                           (!Boss ? " (no Boss template)"
                            : !point ? " (no Boss_Positions[" + std::to_string(at) + "])"
                                     : " (" + world().lastSpawnError() + ")"));
        invoke(wn::make_game_win, 1.0f);
        return;
    }
    // TODO(IngameGui): the boss's bar shows once the in-game interface answers "ShowBossHealthBar".
    if (engine::Entity* gui = world().findWithTag(tags::Ingamegui)) gui->sendMessage(wn::ShowBossHealthBar);
}

void EnemyWaveSystem::onFrame() {
    // A level this system plays no wave of belongs to the other spawner: a boss beaten earlier in the run
    // must not win it between that spawner's waves.
    if (chunksOfLevel() == 0) return;
    // _once stops the win from being scheduled again on each following frame, as the boss flag
    // stays set. When a boss is brought in, this is the path that wins the level.
    if (!HealthSystem::is_Boss_Done || _once || !allWavesCompleted()) return;
    invoke(wn::make_game_win, 1.0f);
    _once = true;
}

void EnemyWaveSystem::SetEnemyTactics() { EnemyManager::SetEnemyTactics(); }

void EnemyWaveSystem::make_game_win() { GameManager::waves_completed = true; }

}  // namespace game
