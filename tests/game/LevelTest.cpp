// The level scene on the game's own content: bootstrap, start, environments, and the player walking.
#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "GameWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Widgets.h"
#include "game/audio/AudioPlayer.h"
#include "game/core/HealthSystem.h"
#include "game/core/UnitState.h"
#include "game/input/InputManager.h"
#include "game/level/game_starter.h"
#include "game/meta/UIManager.h"
#include "game/meta/game_data.h"
#include "game/player/PlayerMovement.h"

namespace {

using game::game_starter;
using game::UNITSTATE;

// Levels 0 to 3 keep their own number as arena index and level 21 takes the last one, so with five
// arenas it gets index 4. The remaining levels share indexes 0 to count - 2.
TEST(EnvironmentChoiceTest, LevelsPickTheirArena) {
    constexpr int count = 5;
    for (int n = 0; n <= 3; ++n) EXPECT_EQ(game_starter::environmentIndex(n, count), n) << n;
    EXPECT_EQ(game_starter::environmentIndex(21, count), count - 1);
    std::set<int> seen;
    // Six levels over 50 rounds give 300 picks, so an index that varies between calls has ample
    // chance to reach each of the four permitted values, 0 to 3. The set drops duplicates, which
    // lets its size count the distinct arenas.
    for (int round = 0; round < 50; ++round)
        for (int n : {4, 9, 20, 22, 23, 40}) {
            const int i = game_starter::environmentIndex(n, count);
            EXPECT_GE(i, 0);
            EXPECT_LT(i, count - 1) << "level " << n << " never gets level 21's arena";
            seen.insert(i);
        }
    EXPECT_EQ(seen.size(), 4u) << "every other arena comes up";
    // With no arenas at all the answer is -1, even for a level that normally keeps its own number.
    EXPECT_EQ(game_starter::environmentIndex(2, 0), -1);
    // A single arena is the exception to the rule that the last one is kept for level 21:
    // excluding it would leave nothing to pick, so level 7 gets index 0.
    EXPECT_EQ(game_starter::environmentIndex(7, 1), 0);
}

class LevelTest : public testing_support::ContentTest {
protected:
    // Takes the level past its start panel, since time stands still until the button is clicked.
    // Templates and prefs a test wants the level to see must be set before this call, because it
    // loads the scene.
    engine::Entity* startLevel() {
        load("1");
        step();
        click("start_btn");
        step(5);  // a few physics steps: the unit knows it stands on the ground
        return player();
    }
    // Reads the state afresh on each call; the player must exist and carry a UnitState, as neither
    // pointer is checked.
    UNITSTATE state() { return player()->getComponent<game::UnitState>()->currentState(); }
    game_starter& starter() { return *world().findComponent<game_starter>(); }
};

TEST_F(LevelTest, TheLevelWaitsBehindItsStartPanelUntilStart) {
    load("1");
    step(5);
    EXPECT_EQ(world().time().timeScale(), 0.0f);
    EXPECT_TRUE(world().find("LevelCanvas/StartPanel")->activeSelf());
    ASSERT_TRUE(player());
    EXPECT_EQ(player()->name(), "Player1");
    EXPECT_EQ(world().findComponents<game::InputManager>().size(), 1u) << "exactly one input manager";
    EXPECT_EQ(world().findComponents<game::Brawlkit::AudioPlayer>().size(), 1u);
    EXPECT_TRUE(world().findComponent<game::UIManager>());
    EXPECT_TRUE(world().findWithTag(engine::Name("MainCamera")));
    EXPECT_TRUE(world().find("Arena1/Ground")) << "level 1 stands in levels[1]";
    click("start_btn");
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    EXPECT_FALSE(world().find("LevelCanvas/StartPanel"));
    EXPECT_TRUE(world().find("LevelCanvas/IngamePanel"));
    // Half speed serves as a marker: a second start that ran in full would put the scale back to
    // 1, as the click did.
    world().time().setTimeScale(0.5f);
    starter().start_the_game();
    EXPECT_EQ(world().time().timeScale(), 0.5f) << "the start runs once";
}

TEST_F(LevelTest, TheInformationPanelShowsOnTheFirstStartOfLevelOneOnly) {
    load("1");
    EXPECT_TRUE(world().find("LevelCanvas/InfoPanel"));
    // The stored flag outlives the load, which is how the second load of the same level knows to
    // leave the panel out.
    EXPECT_EQ(prefs().getInt("info"), 1);
    load("1");
    EXPECT_FALSE(world().find("LevelCanvas/InfoPanel"));
}

TEST_F(LevelTest, AStoredCharacterWithoutATemplateFallsBackToTheFirst) {
    prefs().setInt("character_sel_1", 7);
    load("1");
    ASSERT_TRUE(player());
    EXPECT_EQ(player()->name(), "Player1");
    EXPECT_TRUE(log_.contains("no player template for character 7; playing character 1"));
    // Character 2 does have a template, so this shows that the fallback applies to a missing one
    // and not to every choice other than 1.
    prefs().setInt("character_sel_1", 2);
    load("1");
    EXPECT_EQ(player()->name(), "Player2");
}

TEST_F(LevelTest, APlayerWithoutACapsuleIsReportedAndTheLevelStillComesUp) {
    // Replaces the Player2 template with one that lacks the capsule; it has to be registered
    // before the level loads and builds its player from it.
    resources().addTemplate("Player2", R"({"name": "Player2", "tag": "Player", "components": [
        {"type": "Rigidbody"}, {"type": "UnitState"}, {"type": "Animator", "fields": {"controller": "PlayerUnit"}},
        {"type": "UnitAnimator", "fields": {"is_player": true}}, {"type": "PlayerMovement"}]})");
    prefs().setInt("character_sel_1", 2);
    startLevel();
    step(10);
    EXPECT_TRUE(log_.contains("No Capsule Collider found on Player2"));
    EXPECT_EQ(world().time().timeScale(), 1.0f);
}

TEST_F(LevelTest, ALandingPlaysTheFootstepAndTheMusicStartsASecondIn) {
    prefs().setFloat("sound_value", 0.8f);
    startLevel();
    auto* recording = engine::AudioSystem::of(world()).recording();
    ASSERT_TRUE(recording);
    game::InputManager::CombatInputEvent(game::INPUTACTION::JUMP);
    // Waits for the landing frame instead of assuming the length of the jump, and gives up after
    // 120 frames (2 s). The assertion after it tells a landing from a timeout.
    for (int i = 0; i < 120 && state() != UNITSTATE::LAND; ++i) step();
    ASSERT_EQ(state(), UNITSTATE::LAND);
    std::set<std::string> clips;
    for (const auto& play : recording->plays()) clips.insert(play.clip.str());
    EXPECT_TRUE(clips.count("footstep_1") || clips.count("footstep_2"));
    step(10);
    EXPECT_EQ(state(), UNITSTATE::IDLE) << "idle once the landing recovery has passed";
    step(20);
    for (const auto& play : recording->plays()) clips.insert(play.clip.str());
    EXPECT_TRUE(clips.count("music_loop"));
    EXPECT_TRUE(world().find("Music"));
}

// A velocity set during a punch must neither move the player nor get lost: x stays at 0 for ten
// frames, then changes once the state is IDLE. At -3 units a second one 1/60 s frame covers 0.05,
// well beyond the 0.01 asked for.
TEST_F(LevelTest, APendingVelocityWaitsForAMovementState) {
    startLevel();
    auto* movement = player()->getComponent<game::PlayerMovement>();
    player()->getComponent<game::UnitState>()->SetState(UNITSTATE::PUNCH);
    movement->SetVelocity({-3, 0, 0});
    step(10);
    EXPECT_NEAR(player()->transform().position().x, 0.0f, 1e-3);
    player()->getComponent<game::UnitState>()->SetState(UNITSTATE::IDLE);
    step(2);
    EXPECT_LT(player()->transform().position().x, -0.01f);
}

TEST_F(LevelTest, ADeadPlayerIgnoresInput) {
    startLevel();
    player()->sendMessage(engine::Name("Death"));
    game::InputManager::CombatInputEvent(game::INPUTACTION::JUMP);
    // Both kinds of input are sent after the death: the x check below would catch a walk, the y
    // check a jump.
    game::InputManager::InputEvent({1, 0});
    step(30);
    EXPECT_NEAR(player()->transform().position().x, 0.0f, 1e-3);
    EXPECT_NEAR(player()->transform().position().y, 0.0f, 1e-2);
}

TEST_F(LevelTest, TurningIsGradualOnTheGround) {
    startLevel();
    auto* movement = player()->getComponent<game::PlayerMovement>();
    const engine::Vec3 before = player()->transform().forward();
    movement->LookToDir(game::DIRECTION::Left);
    const float turned = engine::Vec3::angle(before, player()->transform().forward());
    EXPECT_GT(turned, 1.0f);
    // With a rotation speed of 15 radians a second, one frame of 1/60 s allows 0.25 radians, about
    // 14.3 degrees; the half degree on top is tolerance.
    EXPECT_LT(turned, 180.0f * 15 / 60 / 3.1415927f + 0.5f) << "at most rotationSpeed x frame time";
    movement->LookToDir(game::DIRECTION::Up);
    EXPECT_EQ(movement->currentDirection, game::DIRECTION::Left) << "not a facing: nothing happens";
}

// A half turn has no unique shortest axis, so a careless interpolation could swing the body over
// its head. Forward must therefore stay level on every frame, not just at the end.
TEST_F(LevelTest, TurningRoundTurnsAboutUpAndNeverTipsTheBody) {
    startLevel();
    auto* movement = player()->getComponent<game::PlayerMovement>();
    for (game::DIRECTION facing : {game::DIRECTION::Left, game::DIRECTION::Right}) {
        // The forward z expected at the end is the negated number of the direction, so a direction
        // numbered 1 ends at z = -1.
        const float targetZ = -static_cast<float>(static_cast<int>(facing));
        // Each LookToDir call turns by one frame's share only, so it is repeated. At about 14.3
        // degrees a frame a half turn needs at least 13 calls, which 30 leave room for.
        for (int frame = 0; frame < 30; ++frame) {
            movement->LookToDir(facing);
            const engine::Vec3 f = player()->transform().forward();
            ASSERT_NEAR(f.y, 0.0f, 1e-4f) << "frame " << frame << ": the body pitched";
            ASSERT_NEAR(f.length(), 1.0f, 1e-4f);
            step();
        }
        EXPECT_NEAR(player()->transform().forward().z, targetZ, 1e-4f) << "the turn completes";
    }
}

// Whichever of the level set-up and the start holder is created first, the level waits behind its panel.
TEST_F(LevelTest, TheStartPanelHoldsTimeWhateverTheOrderOfTheLevelsComponents) {
    std::string file;
    nlohmann::json scene = resources().sceneJson("1", file);
    auto& entities = scene["entities"];
    // The rotation below moves whatever stands first, so the test is only meaningful while that is
    // the level set-up.
    ASSERT_EQ(entities[0]["name"], "Level");
    std::rotate(entities.begin(), entities.begin() + 1, entities.end());  // the level set-up comes last
    resources().addScene("reordered", scene.dump());
    load("reordered");
    step(5);
    EXPECT_EQ(world().time().timeScale(), 0.0f);
    // Exactly zero is required: a single frame run before the hold took effect would already have
    // advanced the clock.
    EXPECT_EQ(world().time().time(), 0.0f) << "nothing moves before start";
    click("start_btn");
    EXPECT_EQ(world().time().timeScale(), 1.0f);
}

TEST_F(LevelTest, TheEnemyBarComesBackForTheNextEnemyHit) {
    startLevel();
    // Builds a bare enemy with 10 health, enough to drive the bar without a full enemy template.
    // The entity owns the returned component.
    auto enemy = [&](const char* name) {
        engine::Entity* e = world().createEntity(name);
        e->setTag(engine::Name("Enemy"));
        auto* health = e->addComponent<game::HealthSystem>();
        health->is_enemy = true;
        health->MaxHp = health->CurrentHp = 10;
        return health;
    };
    // Looked up while the bar is still showing and kept, because a path lookup does not return
    // hidden entities.
    engine::Entity* bar = world().find("LevelCanvas/IngamePanel/EnemyBar");
    ASSERT_TRUE(bar);
    const engine::Ref<engine::Entity> barRef(bar);
    enemy("First")->SubstractHealth(20);
    step(60 * 2 + 5);
    EXPECT_FALSE(bar->activeSelf()) << "hidden 2 s after the enemy it showed died";
    game::HealthSystem* second = enemy("Second");
    second->SubstractHealth(4);
    EXPECT_TRUE(bar->activeSelf()) << "shown again for the next enemy hit";
    const auto* fill = world().find("LevelCanvas/IngamePanel/EnemyBar/Fill")->getComponent<engine::Image>();
    EXPECT_TRUE(fill->enabled());
    // 4 of 10 health is gone, so 6 / 10 of the bar is filled.
    EXPECT_NEAR(fill->fillAmount, 0.6f, 1e-5f);
    // Takes the remaining 6 health, so the second enemy dies and the bar's 2 s countdown starts.
    // The third enemy is hit in the same frame, and 125 frames later, past that deadline, the bar
    // must still be up.
    second->SubstractHealth(10);
    enemy("Third")->SubstractHealth(1);  // a new enemy hit within the 2 s keeps the bar up
    step(60 * 2 + 5);
    EXPECT_TRUE(bar->activeSelf());
}

// The load reports its failure through loadFailure instead of throwing. The text has to lead from
// the level without a player to the template and then to the exact field, here a word where
// walkSpeed needs a number.
TEST_F(LevelTest, ALevelWhosePlayerCannotBeBuiltIsALoadFailureNamingTheFileAndField) {
    resources().addTemplate("Player1", R"({"name": "Player1", "tag": "Player", "components": [
        {"type": "PlayerMovement", "fields": {"walkSpeed": "fast"}}]})");
    load("1");
    EXPECT_FALSE(player());
    const std::string& failure = world().loadFailure();
    EXPECT_NE(failure.find("has no player"), std::string::npos) << failure;
    EXPECT_NE(failure.find("<template Player1>"), std::string::npos) << failure;
    EXPECT_NE(failure.find("/components/0/fields/walkSpeed"), std::string::npos) << failure;
}

TEST_F(LevelTest, TheSwapButtonSwapsTheButtonSetsWithoutAMessageLoop) {
    startLevel();
    click("swap_btn");
    step();
    // The lookup finds active entities only, so one set being found and the other not means that
    // exactly one is showing.
    EXPECT_TRUE(world().find("UI/TouchScreenControls/WeaponBtns"));
    EXPECT_FALSE(world().find("UI/TouchScreenControls/CombatBtns"));
    click("swap_btn");
    step();
    EXPECT_TRUE(world().find("UI/TouchScreenControls/CombatBtns"));
    // Checked after both swaps, so neither direction may have set off messages that return to
    // their sender.
    EXPECT_FALSE(log_.contains("came back"));
    EXPECT_FALSE(log_.contains("runaway"));
}

}  // namespace
