/*
 * Gathers the state of a world into one JSON object and writes it to a file or standard output.
 * buildReport takes the clock, scene and panels itself, leaves the player, the enemies, the level
 * and the ads to helpers, then adds the preferences and the latest log lines. The helpers look
 * components up by type. What an entity lacks is left out of its object, while the level and ad
 * keys stay in place with null, an empty list or a default.
 */
#include "app/headless/Report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <variant>

#include "app/Session.h"
#include "engine/core/Log.h"
#include "engine/data/JsonText.h"
#include "engine/world/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/services/AdNetworks.h"
#include "engine/ui/Panel.h"
#include "game/ads/Advertisements.h"
#include "game/core/HealthSystem.h"
#include "game/core/UnitState.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyWaveSystem.h"
#include "game/enemies/GameManager.h"
#include "game/enemies/enemy_spawner.h"
#include "game/meta/game_data.h"
#include "game/player/PlayerCombat.h"
#include "game/player/PlayerMovement.h"
#include "game/player/weapon_equip.h"
#include "game/ui/IngameGui.h"

namespace app {

namespace {

// Three bare numbers in braces make a JSON array, so a position reads as [x, y, z].
nlohmann::json vec(engine::Vec3 v) { return {v.x, v.y, v.z}; }

// Only the position is certain to be there. Every other key depends on a component or a value the
// entity has, so a reader must test for it: a player without HealthSystem has neither hp nor
// maxHp.
nlohmann::json playerOf(engine::Entity& player) {
    nlohmann::json p = {{"position", vec(player.transform().position())}};
    if (!player.spawnedFrom().empty()) p["template"] = player.spawnedFrom();
    if (const auto* equip = player.getComponent<game::weapon_equip>()) p["weapon"] = equip->weapon_no_to_equip;
    if (const auto* state = player.getComponent<game::UnitState>()) p["state"] = game::unitStateName(state->currentState());
    if (const auto* movement = player.getComponent<game::PlayerMovement>())
        p["facing"] = game::directionName(movement->currentDirection);
    if (const auto* combat = player.getComponent<game::PlayerCombat>()) {
        p["attackNum"] = combat->attackNum;
        if (combat->currentWeapon) p["carrying"] = combat->currentWeapon->weaponName;
    }
    if (const auto* health = player.getComponent<game::HealthSystem>()) {
        p["hp"] = health->CurrentHp;
        p["maxHp"] = health->MaxHp;
    }
    return p;
}

// Follows the same rule as playerOf, with name and position certain. The template comes from the
// AI's roster name here, not from spawnedFrom, so an enemy without EnemyAI has none.
nlohmann::json enemyOf(engine::Entity& enemy) {
    nlohmann::json e = {{"name", enemy.name()}, {"position", vec(enemy.transform().position())}};
    if (const auto* ai = enemy.getComponent<game::EnemyAI>()) {
        e["template"] = ai->rosterName;
        e["state"] = game::unitStateName(ai->enemyState);
        e["tactic"] = game::enemyTacticName(ai->enemyTactic);
    }
    if (const auto* health = enemy.getComponent<game::HealthSystem>()) {
        e["hp"] = health->CurrentHp;
        e["maxHp"] = health->MaxHp;
    }
    return e;
}

// The level being played and how far it has come: its wave, its kills, how it ended and the result the
// interface made of it (both null while it runs).
void addLevel(engine::World& world, nlohmann::json& report) {
    const auto* data = world.findComponent<game::game_data>(true);
    report["level"] = data ? nlohmann::json(data->level_no) : nlohmann::json(nullptr);
    // A level the random-point spawner plays counts that spawner's waves.
    const auto* spawner = world.findComponent<game::enemy_spawner>();
    const auto* waves = world.findComponent<game::EnemyWaveSystem>();
    // The engage slots come from the wave system whichever spawner plays the level.
    const int slots = waves ? waves->MaxAttackers : 1;
    // The spawner wins only when it has waves of its own. With max_waves 5 and current_wave 2 the
    // report says index 2 of 5, even if a wave system exists; with max_waves 0 the wave system's
    // numbers are used, and with neither the wave is null.
    if (spawner && spawner->max_waves > 0)
        report["wave"] = {{"index", spawner->current_wave}, {"count", spawner->max_waves}, {"MaxAttackers", slots}};
    else if (waves)
        report["wave"] = {{"index", waves->currentWave}, {"count", waves->chunksOfLevel()}, {"MaxAttackers", slots}};
    else
        report["wave"] = nullptr;
    // A static count, so it is reported even when the world holds no GameManager.
    report["kills"] = game::GameManager::total_enemies_killed;
    const auto* manager = world.findComponent<game::GameManager>();
    const std::optional<bool> outcome = manager ? manager->outcome() : std::nullopt;
    // Three cases: no value is null, true is "won" and false is "lost". Both branches are wrapped
    // in json because the conditional operator needs one common type.
    report["outcome"] = outcome ? nlohmann::json(*outcome ? "won" : "lost") : nlohmann::json(nullptr);
    const auto* gui = world.findComponent<game::IngameGui>(true);
    const auto result = gui ? gui->result() : std::nullopt;
    // An empty panel name becomes null, so a reader can tell a result without a panel from one
    // that names it.
    report["result"] = result ? nlohmann::json{{"won", result->won},
                                               {"coins", result->coins},
                                               {"time", result->time},
                                               {"kills", result->kills},
                                               {"panel", result->panel.empty() ? nlohmann::json(nullptr) : nlohmann::json(result->panel)}}
                              : nlohmann::json(nullptr);
}

// Every ad the game asked for and what came of it, and the one on screen now (null when none).
void addAds(engine::World& world, nlohmann::json& report) {
    nlohmann::json ads = nlohmann::json::array();
    // Without the facade the list stays empty rather than null, so a reader can loop over it
    // unchecked.
    if (const auto* facade = world.findComponent<game::Advertisements>(true))
        for (const auto& r : facade->records()) ads.push_back({{"kind", r.kind}, {"network", r.network}, {"result", r.result}});
    report["ads"] = ads;
    const auto& showing = engine::AdNetworks::of(world).showing();
    // Any kind other than Rewarded is reported as interstitial.
    report["adShowing"] = showing ? nlohmann::json{{"network", showing->network},
                                                   {"kind", showing->kind == engine::AdKind::Rewarded ? "rewarded" : "interstitial"}}
                                  : nlohmann::json(nullptr);
}

}  // namespace

nlohmann::json buildReport(engine::World& world, unsigned long long frames) {
    const engine::Time& t = world.time();
    nlohmann::json report = {
        {"frames", frames},
        {"time", t.timeAsDouble()},
        {"realTime", t.realtimeAsDouble()},
        {"timeScale", t.timeScale()},
        {"physicsSteps", t.physicsStepCount()},
        {"scene", world.scenes().activeScene().name},
    };
    // The named panels on screen, in scene order: what a script checks to know where the player is.
    nlohmann::json ui = nlohmann::json::array();
    for (const engine::Panel* panel : world.findComponents<engine::Panel>()) ui.push_back(panel->entity().name());
    report["ui"] = ui;
    // With no tagged player the key is missing altogether; runHeadless tests for it before it
    // prints its player line.
    if (engine::Entity* player = world.findWithTag(engine::Name("Player"))) report["player"] = playerOf(*player);
    nlohmann::json enemies = nlohmann::json::array();
    for (engine::Entity* enemy : world.findAllWithTag(engine::Name("Enemy"))) enemies.push_back(enemyOf(*enemy));
    report["enemies"] = enemies;
    addLevel(world, report);
    addAds(world, report);
    nlohmann::json prefs = nlohmann::json::object();
    // The visit stores each value under its own type, so numbers stay JSON numbers and strings
    // stay strings.
    for (const auto& [key, value] : world.prefs().entries()) std::visit([&](const auto& v) { prefs[key] = v; }, value);
    report["prefs"] = prefs;
    nlohmann::json log = nlohmann::json::array();
    const auto lines = engine::log::recent();
    // Keeps the last 50 lines: with 120 the loop starts at 70, with 50 or fewer at 0. The size is
    // compared before subtracting because an unsigned difference would wrap round on a short log.
    const std::size_t first = lines.size() > 50 ? lines.size() - 50 : 0;
    for (std::size_t i = first; i < lines.size(); ++i)
        log.push_back(std::string(engine::logLevelName(lines[i].level)) + ": " + lines[i].text);
    report["log"] = log;
    return report;
}

// An empty path means no report is wanted and counts as success. On false the reason is already on
// stderr, and runHeadless turns it into exit code 1.
bool writeReport(const std::string& path, const nlohmann::json& report) {
    if (path.empty()) return true;
    const std::string text = engine::dumpJson(report, 2) + "\n";
    if (path == "-") {
        // Flushed here, so a full device is caught while it can still be named.
        if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return true;
        std::fprintf(stderr, "vextral: cannot write the report to standard output: %s\n", std::strerror(errno));
        return false;
    }
    if (writeFile(path, text)) return true;
    std::fprintf(stderr, "vextral: cannot write the report to %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
}

}  // namespace app
