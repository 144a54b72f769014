#pragma once
// Level 1 without its waves, a quarter of a second after start: the player grounded, in control and still
// inside the first second of play, with the fight traced from here on.
#include <cmath>
#include <memory>
#include <string>

#include "FightTrace.h"
#include "GameWorld.h"
#include "game/core/HealthSystem.h"
#include "game/core/UnitState.h"
#include "game/input/InputManager.h"
#include "game/player/PlayerCombat.h"

namespace player_fixture {

class PlayerOnLevelOne : public testing_support::ContentTest {
protected:
    void SetUp() override {
        loadWithoutWaves("1");
        step();
        click("start_btn");
        step(15);
        ASSERT_TRUE(player());
        ASSERT_TRUE(player()->getComponent<game::PlayerCombat>());
        trace_ = std::make_unique<testing_support::FightTrace>(world());
    }

    game::PlayerCombat& combat() { return *player()->getComponent<game::PlayerCombat>(); }
    game::UNITSTATE state() { return player()->getComponent<game::UnitState>()->currentState(); }
    game::HealthSystem& health() { return *player()->getComponent<game::HealthSystem>(); }
    void seconds(float s) { step(static_cast<int>(std::lround(s * 60))); }
    void press(game::INPUTACTION action) { game::InputManager::CombatInputEvent(action); }
    // The point `distance` in front of the player (behind for a negative one), at the height it stands at.
    engine::Vec3 inFront(float distance) {
        const float facing = static_cast<float>(static_cast<int>(combat().currentDirection));
        return player()->transform().position() + engine::Vec3::right() * (distance * facing);
    }
    // How often the named sound started since the trace began.
    int sounds(const std::string& name) {
        int n = 0;
        for (const auto& s : trace_->texts("sound", "name")) n += s == name;
        return n;
    }
    // "StillEnemy": an enemy of `hp` hit points that stands where it is put and never acts.
    void addStillEnemy(int hp) {
        const std::string points = std::to_string(hp);
        resources().addTemplate("StillEnemy", R"({"name": "StillEnemy", "tag": "Enemy", "layer": "Enemy", "components": [
            {"type": "Rigidbody", "fields": {"constraints": ["FreezeRotation"]}},
            {"type": "CapsuleCollider", "fields": {"center": [0, 0.95, 0], "radius": 0.35, "height": 1.9}},
            {"type": "HealthSystem", "fields": {"is_enemy": true, "MaxHp": )" + points + R"(, "CurrentHp": )" + points + R"(}},
            {"type": "EnemyAI", "fields": {"enableAI": false}}]})");
    }

    std::unique_ptr<testing_support::FightTrace> trace_;
};

}  // namespace player_fixture
