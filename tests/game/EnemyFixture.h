/*
 * Sets up a world in which enemy behaviour can be checked frame by frame with known numbers. The
 * EnemyTest constructor hands the controller and the templates to the resources; loadArena then
 * loads the scene, and spawnEnemy builds enemies into it. Blows run both ways: those on the player
 * collect in target().hits, while blow() makes one that a test passes to an enemy's Hit. Tests
 * advance time with step and then read the enemy's state, the hits or the lines in trace_.
 * loadArena has to come first, because player() and target() dereference what they find without a
 * check.
 */
#pragma once
// A small arena for the enemies' tests: a floor on "Environment" from x = -5 to 5, a scripted player that
// records the blows it takes, and an enemy template with three attacks whose hit boxes lie 1, 2 and 3
// in front of it, on an animation controller with every parameter enemies use.
#include <string>
#include <vector>

#include "GameWorld.h"
#include "TraceRecorder.h"
#include "engine/physics/Collider.h"
#include "game/core/DamageObject.h"
#include "game/core/HealthSystem.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyManager.h"

namespace enemy_fixture {

// Stands in for the player: whatever hits it is written down.
class ScriptedTarget : public engine::Component, public game::IDamagable<game::DamageObject> {
public:
    // Blows stay here in order of arrival for the whole test, so a test that strikes more than
    // once compares sizes before and after.
    std::vector<game::DamageObject> hits;
    void Hit(const game::DamageObject& attack) override { hits.push_back(attack); }
};

// Each attack clip's length, its Ready event and the attack's duration in enemyTemplate are the
// same number, such as 0.45 for the Jab; change them together. Only the three attacks have
// transitions. The other triggers exist so that they can be set, but they start no clip, so
// reactions have to end without clip events.
inline constexpr const char* enemyController = R"({
  "parameters": [{"name": "Idle", "type": "trigger"}, {"name": "Hit1", "type": "trigger"}, {"name": "Hit2", "type": "trigger"},
    {"name": "Defend", "type": "trigger"}, {"name": "KnockDown_Up", "type": "trigger"}, {"name": "KnockDown_Down", "type": "trigger"},
    {"name": "KnockDown_End", "type": "trigger"}, {"name": "StandUp", "type": "trigger"}, {"name": "GroundHit", "type": "trigger"},
    {"name": "Death", "type": "trigger"}, {"name": "Jab", "type": "trigger"}, {"name": "Hook", "type": "trigger"},
    {"name": "Uppercut", "type": "trigger"}, {"name": "MovementSpeed", "type": "float"}, {"name": "isDead", "type": "bool"}],
  "layers": [{"name": "Base", "default": "Idle",
    "states": [{"name": "Idle", "length": 1, "loop": true},
               {"name": "Jab", "length": 0.45, "events": [{"time": 0.2, "method": "Check4Hit"}, {"time": 0.45, "method": "Ready"}]},
               {"name": "Hook", "length": 0.55, "events": [{"time": 0.28, "method": "Check4Hit"}, {"time": 0.55, "method": "Ready"}]},
               {"name": "Uppercut", "length": 0.7, "events": [{"time": 0.38, "method": "Check4Hit"}, {"time": 0.7, "method": "Ready"}]}],
    "transitions": [{"from": "*", "to": "Jab", "conditions": [{"param": "Jab"}]},
                    {"from": "*", "to": "Hook", "conditions": [{"param": "Hook"}]},
                    {"from": "*", "to": "Uppercut", "conditions": [{"param": "Uppercut"}]},
                    {"from": "Jab", "to": "Idle", "exitTime": 1.0}, {"from": "Hook", "to": "Idle", "exitTime": 1.0},
                    {"from": "Uppercut", "to": "Idle", "exitTime": 1.0}]}]
})";

// Tests rely on these values: with 1000 health, a blow of 4 must trace hp=996. The Animator and
// UnitAnimator sit on the child, so clip events reach EnemyAI on the root only through the bridge.
inline constexpr const char* enemyTemplate = R"({
  "name": "TestEnemy", "tag": "Enemy", "layer": "Enemy",
  "components": [
    {"type": "Rigidbody", "fields": {"mass": 70, "constraints": ["FreezeRotation"]}},
    {"type": "CapsuleCollider", "fields": {"center": [0, 0.95, 0], "radius": 0.35, "height": 1.9}},
    {"type": "HealthSystem", "fields": {"is_enemy": true, "MaxHp": 1000, "CurrentHp": 1000}},
    {"type": "EnemyAI", "fields": {"enableAI": true, "randomizeValues": false, "CollisionLayer": ["Environment"],
      "hitZRange": 3.0, "KnockdownTimeout": 1.0, "standUpTime": 0.5, "rosterName": "TestEnemy",
      "AttackList": [
        {"animTrigger": "Jab", "damage": 5, "duration": 0.45, "CollSize": 0.6, "collDistance": 1.0, "collHeight": 1.0},
        {"animTrigger": "Hook", "damage": 6, "duration": 0.55, "CollSize": 0.6, "collDistance": 2.0, "collHeight": 1.0},
        {"animTrigger": "Uppercut", "damage": 7, "duration": 0.7, "CollSize": 0.6, "collDistance": 3.0, "collHeight": 1.0,
         "knockDown": true}]}}],
  "children": [{"name": "Graphics", "components": [{"type": "Animator", "fields": {"controller": "EnemyUnit"}},
    {"type": "UnitAnimator", "fields": {"is_player": false}}]}]
})";

// The ground is 1 thick and centred at y = -0.5, which puts its top at y = 0, where units are
// placed. The text must end in the two characters that close the list and the object, since
// loadArena inserts before them.
inline constexpr const char* arena = R"({"entities": [
  {"name": "Ground", "layer": "Environment", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "fields": {"size": [10, 1, 10]}}]},
  {"name": "Player", "tag": "Player", "layer": "Player", "position": [-4, 0, 0],
   "components": [{"type": "CapsuleCollider", "fields": {"center": [0, 0.95, 0], "radius": 0.35, "height": 1.9}},
                  {"type": "ScriptedTarget"}]}]})";

class EnemyTest : public testing_support::GameTest {
protected:
    EnemyTest() {
        // The arena names ScriptedTarget by its type string, so it has to be registered before a
        // scene is loaded.
        engine::registerComponent<ScriptedTarget>("ScriptedTarget");
        resources().addController("EnemyUnit", enemyController);
        resources().addTemplate("TestEnemy", enemyTemplate);
        resources().addTemplate("HitEffect", R"({"name": "HitEffect"})");
        resources().setBuildList({"showcase", "arena"});
    }
    void loadArena(const std::string& extra = "") {
        std::string scene = arena;
        // The extra text becomes one more element of the entity list, so it must be a JSON object,
        // or several with commas between, without a leading comma.
        if (!extra.empty()) scene.insert(scene.size() - 2, ", " + extra);
        loadScene("arena", scene);
    }
    // An enemy standing at x (on the floor after a few physics steps), its loop stilled unless asked.
    game::EnemyAI* spawnEnemy(float x, float z = 0, bool settle = true) {
        engine::Entity* e = world().spawn("TestEnemy", {x, 0, z}, engine::Quat::identity());
        EXPECT_TRUE(e) << lastLogLine();
        if (!e) return nullptr;
        // Settling only runs three frames. It leaves enableAI as the template sets it, on, so a
        // test that needs a still enemy switches it off itself.
        if (settle) step(3);
        return e->getComponent<game::EnemyAI>();
    }
    engine::Entity& player() { return *world().find("Player"); }
    ScriptedTarget& target() { return *player().getComponent<ScriptedTarget>(); }
    void placePlayer(engine::Vec3 p) { player().transform().setPosition(p); }
    // A blow from the player as the player's combat would deal it.
    game::DamageObject blow(int damage, bool knockDown = false, bool ground = false) {
        game::DamageObject d(damage, &player());
        d.knockDown = knockDown;
        d.isGroundAttack = ground;
        d.collHeight = 1.2f;
        d.hitSFX = "PunchHit";
        return d;
    }
    int countNamed(const std::string& name) {
        int n = 0;
        // An entity already queued for destruction is still among the roots but no longer counts;
        // children are not searched.
        for (const engine::Entity* e : world().roots()) n += e->name() == name && !e->destroyQueued();
        return n;
    }
    // This is the world's time, so measured durations depend on the frames stepped and not on the
    // speed of the machine.
    float now() { return world().time().time(); }

    testing_support::TraceRecorder trace_;
};

}  // namespace enemy_fixture
