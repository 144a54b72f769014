/*
 * Plays waves at random points as a state machine stepped once a frame: wait for a field without
 * enemies, arm a batch, spawn one enemy a frame until it is used up, count the wave and wait
 * again. onStart loads the level's numbers and points, which the frames then rely on. The end is
 * handed over through the static GameManager::waves_completed.
 */
#include "game/enemies/enemy_spawner.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "game/core/Names.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/GameManager.h"
#include "game/enemies/LevelTable.h"
#include "game/enemies/WaveNames.h"
#include "game/level/array_start_pos.h"
#include "game/meta/game_data.h"

namespace game {

namespace {
// Frames the spawner waits before its first look, so the level's own enemies have been made.
constexpr int settleFrames = 4;
}  // namespace

void enemy_spawner::reflect(engine::TypeBuilder<enemy_spawner>& t) {
    t.field("intial_enmies", &enemy_spawner::intial_enmies)
        .field("enemy_soldier_templates", &enemy_spawner::enemy_soldier_templates)
        .field("number_of_waves", &enemy_spawner::number_of_waves)
        .field("effect", &enemy_spawner::effect)
        .field("pos_to_spawn", &enemy_spawner::pos_to_spawn)
        .field("counter", &enemy_spawner::counter, engine::atLeast(0))
        .field("can_gen_enemies", &enemy_spawner::can_gen_enemies)
        .field("number_to_generate", &enemy_spawner::number_to_generate)
        .field("waves_completed", &enemy_spawner::waves_completed)
        .field("current_wave", &enemy_spawner::current_wave, engine::atLeast(0))
        .field("max_waves", &enemy_spawner::max_waves, engine::atLeast(0))
        .field("level_no", &enemy_spawner::level_no);
}

void enemy_spawner::onStart() {
    waves_completed = false;
    can_gen_enemies = false;
    current_wave = 0;
    level_no = game_data::Instance(world()).level_no;
    if (engine::Entity* level = world().findWithTag(tags::level))
        if (array_start_pos* starts = level->getComponent<array_start_pos>()) {
            // The points are replaced only when the level carries its own start positions;
            // otherwise the positions set on the component stay in use.
            pos_to_spawn.clear();
            for (const auto& point : starts->enemy_start_pos)
                if (point) pos_to_spawn.push_back(point->transform().position());
            // These opening enemies are not spawned here: the count is handed to the
            // start-position component, and an entry of 0 leaves that untouched.
            if (const std::int32_t* initial = levelEntry(intial_enmies, level_no); initial && *initial > 0) {
                starts->can_gen = true;
                starts->enemy_to_spawn = *initial;
            }
        }
    const std::int32_t* waves = levelEntry(number_of_waves, level_no);
    if (!waves) engine::log::error("number_of_waves is empty on " + entity().name() + "; it spawns nothing");
    max_waves = waves ? *waves : 0;
}

void enemy_spawner::completeWaves() {
    // onFrame comes here on every frame after the last wave. GameManager clears its flag when it
    // accepts the win, so without this guard the flag would be raised again.
    if (waves_completed) return;
    waves_completed = true;
    GameManager::waves_completed = true;
}

void enemy_spawner::onFrame() {
    // A level with no waves of this spawner is played by the wave system: declaring its waves won at once
    // would end it at the first moment the field is clear.
    if (max_waves <= 0) return;
    if (current_wave >= max_waves) return completeWaves();
    if (!can_gen_enemies) {
        // counter is not reset between waves, so the wait happens once: from 0, frames one to four
        // return and the fifth looks for enemies.
        if (++counter <= settleFrames) return;
        if (!world().findWithTag(tags::Enemy)) {
            // The same number serves as wave count and wave size: an entry of 3 means three waves
            // of three enemies, nine in all.
            number_to_generate = max_waves;
            can_gen_enemies = true;
            wave_names::traceWave(current_wave, "start");
        }
    } else if (number_to_generate < 1) {
        wave_names::traceWave(current_wave, "complete");
        // A wave counts as complete once its batch is spawned, not once it is beaten. After the
        // last one the win flag rises with enemies still standing, and GameManager holds the win
        // until none is found.
        current_wave += 1;
        can_gen_enemies = false;
        // The last wave's enemies get their engage slots here: from the next frame the spawner stops
        // before its recount, and they would all engage until the first of them died.
        if (current_wave >= max_waves) completeWaves();
    } else {
        spawnOne();
        // The batch shrinks even when a spawn fails, so a missing template or point costs an enemy
        // but cannot stall the wave.
        number_to_generate -= 1;
    }
    EnemyManager::SetEnemyTactics();
}

void enemy_spawner::spawnOne() {
    if (pos_to_spawn.empty()) {
        engine::log::error("pos_to_spawn is empty on " + entity().name() + "; no enemy spawned");
        return;
    }
    // One index picks both the point and the template, so enemy_soldier_templates has to follow
    // the order of pos_to_spawn.
    const int i = engine::Random::range(0, static_cast<int>(pos_to_spawn.size()));
    const engine::Vec3 at = pos_to_spawn[static_cast<std::size_t>(i)];
    if (effect) world().spawn(effect.name, at, engine::Quat::identity());
    const auto index = static_cast<std::size_t>(i);
    if (index >= enemy_soldier_templates.size() || !enemy_soldier_templates[index]) {
        engine::log::error("enemy_soldier_templates of " + entity().name() + " has no enemy for spawn point " + std::to_string(i));
        return;
    }
    if (!world().spawn(enemy_soldier_templates[index].name, at, engine::Quat::identity()))
        engine::log::error("no enemy spawned by " + entity().name() + " (" + world().lastSpawnError() + ")");
}

}  // namespace game
