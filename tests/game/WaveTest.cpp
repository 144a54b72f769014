// The waves of a level and its end, on a small level of text: markers, a wave system, the game manager
// with its fader, and enemies killed through their health, so no test depends on how the fight is tuned.
#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "TraceRecorder.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Widgets.h"
#include "game/core/HealthSystem.h"
#include "game/enemies/AreaColliderTrigger.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyWaveSystem.h"
#include "game/enemies/Fade_Manager_F.h"
#include "game/enemies/GameManager.h"
#include "game/enemies/enemy_spawner.h"
#include "game/level/array_start_pos.h"
#include "game/meta/game_data.h"

namespace {

using game::GameManager;

// Catches what the waves and the game manager send to the player and the interface.
class EndProbe : public engine::Component {
public:
    // Static, so the probes on Hero and Gui write to one list: count() tells how often a message
    // came, not who got it. It lasts from test to test and from level to level, so it has to be
    // cleared by hand.
    static inline std::vector<std::string> received;
    void game_ended(bool won) { received.push_back(won ? "game_ended true" : "game_ended false"); }
    void ShowBossHealthBar() { received.push_back("ShowBossHealthBar"); }
    void make_controls_false() { received.push_back("make_controls_false"); }
    void Player_Voice_WaveEnd() { received.push_back("Player_Voice_WaveEnd"); }
    static void reflect(engine::TypeBuilder<EndProbe>& t) {
        t.method("game_ended", &EndProbe::game_ended)
            .method("ShowBossHealthBar", &EndProbe::ShowBossHealthBar)
            .method("make_controls_false", &EndProbe::make_controls_false)
            .method("Player_Voice_WaveEnd", &EndProbe::Player_Voice_WaveEnd);
    }
};

std::string enemy(const std::string& name, bool boss = false) {
    return R"({"name": ")" + name + R"(", "tag": "Enemy", "components": [
        {"type": "HealthSystem", "fields": {"is_enemy": true, "is_Boss": )" + (boss ? "true" : "false") + R"(, "MaxHp": 10, "CurrentHp": 10}},
        {"type": "EnemyAI"}]})";
}

constexpr double frame = 1.0 / 60.0;

class WaveTest : public testing_support::GameTest {
protected:
    // The scenes refer to the component type and the templates by name, so both must be registered
    // before a test calls playLevel.
    WaveTest() {
        engine::registerComponent<EndProbe>("EndProbe");
        EndProbe::received.clear();
        resources().addTemplate("Grunt", enemy("Grunt"));
        resources().addTemplate("Strong", enemy("Strong"));
        resources().addTemplate("BigBoss", enemy("BigBoss", true));
    }

    // A level with markers A to F (F at the boss positions' second entry), one area per wave, and a wave
    // system whose fields are `waves` plus the rest of an ordinary level.
    void playLevel(int level, const std::string& waveFields, const std::string& roster = R"("enemy_templates": [null, "Grunt"])") {
        // The level number is set before the scene loads, because number_of_chunks is indexed by
        // it and whatever is created with the scene must already see the right level.
        game::game_data::Instance(world()).level_no = level;
        // The two fragments are pasted into one JSON object: the text adds a comma after roster,
        // and waveFields comes last, so neither may end in a comma of its own. The counter gives
        // each level its own name, as some tests load several.
        loadScene("level" + std::to_string(++levelsLoaded_), R"({"entities": [
          {"name": "Hero", "tag": "Player", "components": [{"type": "HealthSystem", "fields": {"is_player": true}}, {"type": "EndProbe"}]},
          {"name": "Gui", "tag": "Ingamegui", "components": [{"type": "GameManager", "fields": {"fade_image": "Canvas/Fader"}}, {"type": "EndProbe"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Fader", "components": [{"type": "RectLayout"}, {"type": "Image", "enabled": false},
                                             {"type": "Fade_Manager_F", "fields": {"fadeImage": "Canvas/Fader"}}]}]},
          {"name": "Markers", "children": [
            {"name": "A", "position": [-3, 0, 1]}, {"name": "B", "position": [-2, 0, 1]}, {"name": "C", "position": [2, 0, 1]},
            {"name": "D", "position": [3, 0, 1]}, {"name": "E", "position": [4, 0, 1]}, {"name": "F", "position": [7, 0, 2]}]},
          {"name": "Areas", "children": [{"name": "Area0"}, {"name": "Area1"}, {"name": "Area2"}, {"name": "Area3"},
                                         {"name": "Area4"}, {"name": "Area5"}]},
          {"name": "Waves", "components": [{"type": "EnemyWaveSystem", "fields": {
            )" + roster + R"(, "AllBosses": [null, "Strong"], "Boss": "BigBoss",
            "Boss_Positions": [null, "Markers/F", "Markers/F", "Markers/F"],
            "area_Colliders": ["Areas/Area0", "Areas/Area1", "Areas/Area2", "Areas/Area3", "Areas/Area4", "Areas/Area5"],
            )" + waveFields + "}}]}]}");
    }
    // Waves of one marker each, A, B, C, ...
    static std::string singleMarkerWaves(int count) {
        std::string w = R"("EnemyWaves": [)";
        for (int i = 0; i < count; ++i) w += std::string(i ? ", " : "") + R"({"EnemyList": ["Markers/)" + char('A' + i) + R"("]})";
        return w + "]";
    }
    // Looked up afresh at each call, since playLevel brings a new scene and an older pointer would
    // belong to the previous level. The result is dereferenced at once, so a level with these
    // components must be loaded.
    game::EnemyWaveSystem& waves() { return *world().findComponent<game::EnemyWaveSystem>(); }
    GameManager& manager() { return *world().findComponent<GameManager>(); }

    std::vector<engine::Entity*> enemies() { return world().findAllWithTag(engine::Name("Enemy")); }
    // The living enemy standing at a marker's place.
    // Markers are found inactive too: a wave's markers wait switched off until it starts.
    engine::Entity* marker(const std::string& name) { return world().find("Markers")->findChild(name); }
    // Goes by distance, not by name: an enemy is found only while it is within 0.01 of the marker.
    // The result is null when nobody stands there, which tests use to wait for a wave. The marker
    // itself must exist, as it is dereferenced.
    engine::Entity* enemyAt(const std::string& name) {
        const engine::Vec3 at = marker(name)->transform().position();
        for (engine::Entity* e : enemies())
            if ((e->transform().position() - at).length() < 0.01f) return e;
        return nullptr;
    }
    // ASSERT_TRUE leaves only this helper, not the calling test: a null enemy is recorded as a
    // failure and the test runs on. The 100 points exceed the templates' 10, so one call is
    // enough.
    void kill(engine::Entity* e) {
        ASSERT_TRUE(e);
        e->getComponent<game::HealthSystem>()->SubstractHealth(100);
    }
    // enemies() returns its list by value, so deaths during the loop cannot change what it walks
    // over.
    void killAll() {
        for (engine::Entity* e : enemies()) kill(e);
    }
    // Adding 0.5 rounds to the nearest frame: 2.1 s must give 126 steps even if the division comes
    // out just below 126.
    void seconds(double s) { step(static_cast<int>(s / frame + 0.5)); }
    double now() { return world().time().timeAsDouble(); }
    int count(const std::string& what) {
        return static_cast<int>(std::count(EndProbe::received.begin(), EndProbe::received.end(), what));
    }

    testing_support::TraceRecorder trace_;
    int levelsLoaded_ = 0;
};

// number_of_chunks is indexed by the level number, so level 2 plays 3 waves although five are
// listed. After the first two clears the test waits out the two seconds before the next wave;
// after the third it does not, so that it can time the win.
TEST_F(WaveTest, ThreeChunksPlayWavesZeroOneTwoAndTheLevelIsWonASecondAfterTheLastClears) {
    playLevel(2, R"("number_of_chunks": [0, 0, 3], )" + singleMarkerWaves(5));
    step();
    for (int wave = 0; wave < 3; ++wave) {
        ASSERT_EQ(enemies().size(), 1u) << "wave " << wave;
        kill(enemyAt(std::string(1, char('A' + wave))));
        step();
        if (wave < 2) {
            EXPECT_FALSE(waves().area_Colliders[static_cast<std::size_t>(wave)]->activeSelf()) << "the finished area opens";
            seconds(2.0);
        }
    }
    EXPECT_EQ(trace_.of("wave"), (std::vector<std::string>{
        "wave index=0 what='start'", "wave index=0 what='complete'", "wave index=1 what='start'",
        "wave index=1 what='complete'", "wave index=2 what='start'", "wave index=2 what='complete'"}));
    EXPECT_EQ(count("Player_Voice_WaveEnd"), 3);
    EXPECT_EQ(GameManager::total_enemies_killed, 3);
    // One frame has already passed since the last kill, so 56 more make 57, just short of the 60
    // in a second; 4 more make 61. By then the fade has begun, but the outcome stays empty until
    // it is done.
    step(56);
    EXPECT_FALSE(GameManager::waves_completed) << "not before the second";
    step(4);
    EXPECT_EQ(manager().outcome(), std::nullopt);
    EXPECT_TRUE(world().find("Canvas/Fader")->getComponent<game::Fade_Manager_F>()->is_in_Transition) << "the fade began";
    EXPECT_EQ(enemies().size(), 0u) << "no fourth wave";
}

TEST_F(WaveTest, TheNextWaveComesExactlyTwoSecondsAfterAClear) {
    playLevel(2, R"("number_of_chunks": [0, 0, 2], )" + singleMarkerWaves(2));
    step();
    kill(enemyAt("A"));
    // The new wave can be seen up to one frame after the exact two seconds, and the tolerance
    // allows for that. If it does not come within 200 frames, about 3.3 s, started stays -1 and
    // the check fails.
    const double cleared = now();
    double started = -1;
    for (int i = 0; i < 200 && started < 0; ++i) {
        step();
        if (enemyAt("B")) started = now();
    }
    EXPECT_NEAR(started - cleared, 2.0, frame + 1e-6);
}

TEST_F(WaveTest, AWaveOfThreeMarkersCompletesOnlyWithItsLastEnemy) {
    playLevel(2, R"("number_of_chunks": [0, 0, 2], "EnemyWaves": [
        {"WaveName": "Street", "EnemyList": ["Markers/A", "Markers/B", "Markers/C"]}, {"EnemyList": ["Markers/D"]}])");
    step();
    ASSERT_EQ(enemies().size(), 3u);
    // Dead enemies are struck from the list, so after A and C only B is left, now at index 0. When
    // the list runs empty, currentWave moves on within the last kill itself, without a step
    // between.
    kill(enemyAt("A"));
    kill(enemyAt("C"));
    step();
    EXPECT_EQ(waves().currentWave, 0);
    EXPECT_EQ(waves().EnemyWaves[0].EnemyList.size(), 1u);
    EXPECT_EQ(waves().EnemyWaves[0].EnemyList[0]->name(), "B");
    kill(enemyAt("B"));
    EXPECT_EQ(waves().currentWave, 1);
}

// Waves count from 0 here, so 4 and 9 are the fifth and tenth and 1 is the second. The pairs {2,
// 1} and {20, 1} show that the second wave is strong at level 21 but not at levels 2 and 20.
TEST_F(WaveTest, StrongEnemiesFightTheFifthAndTenthWavesAndLevelTwentyOnesSecond) {
    struct Case {
        int level, wave;
        const char* expected;
    };
    for (const Case c : {Case{2, 2, "Grunt"}, Case{2, 4, "Strong"}, Case{2, 9, "Strong"}, Case{21, 1, "Strong"},
                         Case{2, 1, "Grunt"}, Case{21, 4, "Strong"}, Case{20, 1, "Grunt"}}) {
        // The single entry of 12 serves each of these levels, since a level past the table uses
        // the last entry, and it keeps wave 9 within the level. Wave 0 is played and cleared
        // first, because StartNewWave starts nothing while a wave is running.
        playLevel(c.level, R"("number_of_chunks": [12], )" + singleMarkerWaves(1) + R"(, "currentWave": 0)");
        step();
        killAll();
        step();
        // The wave of interest, started by hand on a fresh marker list.
        game::EnemyWaveSystem& w = waves();
        // The list must reach the index and currentWave must point there before StartNewWave looks
        // the wave up. No frame passes in between, so the two-second timer cannot start a wave
        // first. Wave 0 did not use marker E, so the enemy found there is the new one.
        w.EnemyWaves.resize(static_cast<std::size_t>(c.wave) + 1);
        w.EnemyWaves[static_cast<std::size_t>(c.wave)].EnemyList = {marker("E")};
        w.currentWave = c.wave;
        w.StartNewWave();
        ASSERT_TRUE(enemyAt("E")) << "level " << c.level << " wave " << c.wave;
        // Copies after the first carry a number: "Grunt", "Grunt 2", ...
        EXPECT_TRUE(std::regex_match(enemyAt("E")->name(), std::regex(std::string(c.expected) + "( [0-9]+)?")))
            << enemyAt("E")->name() << ": level " << c.level << " wave " << c.wave;
    }
}

TEST_F(WaveTest, TwoConsecutiveMissingMarkersAreBothRemovedAtCreation) {
    // With two nulls side by side, a loop that erases one and then moves on would skip the second.
    // The size is checked before the first step, since creation alone must have left just A and B.
    playLevel(2, R"("number_of_chunks": [0, 0, 1], "EnemyWaves": [{"EnemyList": ["Markers/A", null, null, "Markers/B"]}])");
    ASSERT_EQ(waves().EnemyWaves[0].EnemyList.size(), 2u);
    step();
    killAll();
    EXPECT_EQ(waves().currentWave, 1) << "the wave completes with its two enemies";
}

TEST_F(WaveTest, TheFadeStartsWhenNoEnemyIsLeftAndTheWinFollowsTwoSecondsLater) {
    playLevel(2, R"("number_of_chunks": [0, 0, 1], )" + singleMarkerWaves(1));
    step();
    // Won while an enemy still stands; its death wins the waves a second time, a second later, which
    // must not start the fade again.
    GameManager::waves_completed = true;
    step(30);
    auto& fader = *world().find("Canvas/Fader")->getComponent<game::Fade_Manager_F>();
    EXPECT_FALSE(fader.is_in_Transition) << "an enemy still stands";
    kill(enemyAt("A"));
    step();
    const double fadeStart = now();
    EXPECT_TRUE(fader.is_in_Transition);
    EXPECT_TRUE(fader.fadeImage->enabled());
    EXPECT_EQ(count("make_controls_false"), 1);
    EXPECT_FALSE(GameManager::waves_completed);
    // If the second win, about a second into the fade, started it again, the end would come near 3
    // s instead of 2. The loop allows 300 frames, 5 s, so a late end shows as a wrong time rather
    // than as none.
    double ended = -1;
    for (int i = 0; i < 300 && ended < 0; ++i) {
        step();
        if (count("game_ended true")) ended = now();
    }
    EXPECT_NEAR(ended - fadeStart, 2.0, frame + 1e-6);
    EXPECT_EQ(fader.fadeImage->color, engine::Color::black());
    EXPECT_TRUE(GameManager::is_game_ended);
    EXPECT_EQ(manager().outcome(), true);
    EXPECT_EQ(trace_.of("end"), std::vector<std::string>{"end won=true"});
}

// The boss comes after the level's only wave, not as part of it: A's death brings BigBoss to
// Boss_Positions[1], marker F. The 3 s wait is longer than the one-second delay of a win, so a win
// that ignored the boss would show.
TEST_F(WaveTest, TheBossOfLevelFiveComesAtTheSecondBossPositionAndItsDeathWinsTheLevel) {
    playLevel(5, R"("number_of_chunks": [0, 0, 0, 0, 0, 1], )" + singleMarkerWaves(2));
    step();
    kill(enemyAt("A"));
    step();
    ASSERT_TRUE(enemyAt("F"));
    EXPECT_EQ(enemyAt("F")->name(), "BigBoss");
    EXPECT_EQ(count("ShowBossHealthBar"), 1);
    seconds(3.0);
    EXPECT_FALSE(GameManager::waves_completed) << "the waves are not won while the boss stands";
    kill(enemyAt("F"));
    // One second is the delay of the win, and the two extra frames let the manager see the flag,
    // clear it and start the fade. The 2.1 s further down cover the two-second fade.
    seconds(1.0);
    step(2);
    EXPECT_FALSE(GameManager::waves_completed) << "the game manager took the win";
    EXPECT_TRUE(world().find("Canvas/Fader")->getComponent<game::Fade_Manager_F>()->is_in_Transition);
    seconds(2.1);
    EXPECT_EQ(manager().outcome(), true);
}

TEST_F(WaveTest, AWaveStartsOnceThoughCreationTheTimerAndAnAreaAllAskForIt) {
    playLevel(2, R"("number_of_chunks": [0, 0, 2], )" + singleMarkerWaves(2));
    waves().StartNewWave();  // an area the player walks into during the first wave
    step();
    EXPECT_EQ(enemies().size(), 1u);
    kill(enemyAt("A"));
    step();
    waves().StartNewWave();  // an area reached between the waves starts the next one early...
    EXPECT_EQ(enemies().size(), 1u);
    // 2.5 s runs past the two-second timer set by the first clear. That timer must find wave 1
    // already running and leave it alone; a second start would bring another enemy.
    seconds(2.5);  // ...and the timer does not start it again
    EXPECT_EQ(enemies().size(), 1u);
    EXPECT_EQ(waves().temp_number_of_chunks, 2);
}

TEST_F(WaveTest, AnAreaTriggerStartsTheWaveWhenThePlayerWalksInAndGoes) {
    playLevel(2, R"("number_of_chunks": [0, 0, 2], )" + singleMarkerWaves(2));
    step();
    kill(enemyAt("A"));
    step();
    // The handler is called directly with a collider, so no physics contact is needed. The first
    // collider belongs to the area itself and must start nothing, the second to the hero. Only one
    // frame has passed since the clear, so the two-second timer cannot be what brings B.
    engine::Entity* area = world().createEntity("Gate");
    area->addComponent<game::AreaColliderTrigger>()->EnemyWaveSystem = &waves();
    engine::BoxCollider* box = area->addComponent<engine::BoxCollider>();
    box->isTrigger = true;
    area->getComponent<game::AreaColliderTrigger>()->onTriggerEnter(*box);  // not the player
    EXPECT_FALSE(enemyAt("B"));
    engine::Entity* hero = world().find("Hero");
    auto* feet = hero->addComponent<engine::BoxCollider>();
    area->getComponent<game::AreaColliderTrigger>()->onTriggerEnter(*feet);
    EXPECT_TRUE(enemyAt("B"));
    EXPECT_TRUE(area->destroyQueued());
}

TEST_F(WaveTest, TheLevelEndsOnceAndNoWinFollowsADeath) {
    // Times from the last enemy's death: the player falls, and 1.5 s later its failure ends the level
    // (the player's lost level does what `fail` does). The win would be reported about 3 s in.
    struct Case {
        const char* what;
        double playerFalls;
        bool fades, won;  // the win's fade to black starts (about 1 s in); the level is won
    };
    // The failure comes 1.5 s after the fall. A fall at -1.5 fails at 0, before any fade. A fall
    // at 0.5 fails at 2.0, and the fall itself already stops the fade due at about 1 s. A fall at
    // 2.0 comes during the fade, so no win may be reported at 3 s, ahead of the failure at 3.5. A
    // fall at 3.5 comes after the win, and the failure at 5.0 must not end the level again.
    for (const Case& c : {Case{"the player falls 1.5 s before the last enemy", -1.5, false, false},
                          Case{"the player falls before the fade", 0.5, false, false},
                          Case{"the player falls as the screen goes black", 2.0, true, false},
                          Case{"the player falls after the win", 3.5, true, true}}) {
        SCOPED_TRACE(c.what);
        EndProbe::received.clear();
        trace_.clear();
        playLevel(2, R"("number_of_chunks": [0, 0, 1], )" + singleMarkerWaves(1));
        step();
        auto* hero = world().find("Hero")->getComponent<game::HealthSystem>();
        // Starting 1.5 s ahead makes room for the case whose player falls at -1.5, which is then
        // due as the loop begins.
        const double start = now() + 1.5;  // the last enemy dies then
        bool enemyDown = false, playerDown = false, failed = false;
        while (now() < start + 6) {
            const double t = now() - start;
            // Each flag latches its action so that it happens once. kill returns void, so the
            // comma expression supplies the true that is stored.
            if (!enemyDown && t >= 0) enemyDown = (kill(enemyAt("A")), true);
            if (!playerDown && t >= c.playerFalls) playerDown = (hero->SubstractHealth(1000), true);
            if (!failed && t >= c.playerFalls + 1.5) {
                failed = true;
                // The status must be false before call_game_end runs, as that is what makes it
                // report a lost level.
                manager().is_game_status = false;
                manager().call_game_end();
            }
            step();
        }
        EXPECT_EQ(count("make_controls_false"), c.fades ? 1 : 0) << "no fade for a win after a death";
        EXPECT_EQ(count("game_ended true") + count("game_ended false"), 1) << "one end";
        EXPECT_EQ(count(c.won ? "game_ended true" : "game_ended false"), 1);
        EXPECT_EQ(trace_.of("end"), std::vector<std::string>{c.won ? "end won=true" : "end won=false"});
        EXPECT_EQ(manager().outcome(), c.won);
    }
}

TEST_F(WaveTest, AFadeBackToClearReportsNothing) {
    playLevel(2, R"("number_of_chunks": [0, 0, 1], )" + singleMarkerWaves(1));
    auto& fader = *world().find("Canvas/Fader")->getComponent<game::Fade_Manager_F>();
    // Set up by hand to run from black to clear: transition starts at 1 and is_showing is false.
    // One second is twice the duration, so the fade has finished and switched its entity off but,
    // unlike the fade to black, has not ended the game.
    fader.is_showing = false;
    fader.transition = 1;
    fader.duration = 0.5f;
    fader.is_in_Transition = true;
    seconds(1.0);
    EXPECT_FALSE(fader.is_in_Transition);
    EXPECT_FALSE(fader.entity().activeSelf());
    EXPECT_FALSE(GameManager::is_game_ended);
    EXPECT_EQ(count("game_ended true"), 0);
}

TEST_F(WaveTest, MissingTablesAndShortRostersAreLoggedAndSkipped) {
    // Level 30 plays with the last entry of number_of_chunks; its only wave has a roster too short to
    // draw from, so its marker is struck and the level is won all the same; an area asking for a wave
    // past EnemyWaves starts nothing.
    playLevel(30, R"("number_of_chunks": [0, 0, 2], )" + singleMarkerWaves(1), R"("enemy_templates": [null])");
    step();
    EXPECT_TRUE(log_.contains("enemy_templates of Waves needs at least two entries"));
    EXPECT_EQ(waves().chunksOfLevel(), 2);
    EXPECT_EQ(enemies().size(), 0u);
    EXPECT_EQ(waves().currentWave, 1) << "the empty wave is over";
    waves().StartNewWave();
    EXPECT_TRUE(log_.contains("EnemyWaves of Waves has no wave 1 for level 30"));
    seconds(1.1);
    EXPECT_TRUE(world().find("Canvas/Fader")->getComponent<game::Fade_Manager_F>()->is_in_Transition);
}

TEST_F(WaveTest, ABossLevelWithoutItsBossPositionIsWonWithoutTheBoss) {
    playLevel(10, R"("number_of_chunks": [1], )" + singleMarkerWaves(1));
    // Level 10 looks for its boss at Boss_Positions[2], so a size of 2 takes that entry away and
    // keeps index 1. The cut comes before the kill that ends the wave, because the position is
    // looked up then.
    waves().Boss_Positions.resize(2);
    step();
    kill(enemyAt("A"));
    EXPECT_TRUE(log_.contains("no boss for level 10 on Waves (no Boss_Positions[2])"));
    seconds(1.1);
    EXPECT_FALSE(enemyAt("F"));
    EXPECT_TRUE(world().find("Canvas/Fader")->getComponent<game::Fade_Manager_F>()->is_in_Transition);
}

// A level the random-point spawner plays has no waves here: a boss beaten earlier in the run must not
// win it while that spawner's next wave is still to come.
TEST_F(WaveTest, ALevelWithNoWavesOfItsOwnLeavesTheWaveSystemIdle) {
    // The flag is static, so a boss beaten in an earlier level leaves it set. Level 4 reads the
    // entry 0; the entries before it are 2 and would bring enemies if the wrong index were used.
    game::HealthSystem::is_Boss_Done = true;
    playLevel(4, R"("number_of_chunks": [2, 2, 2, 2, 0], )" + singleMarkerWaves(2));
    seconds(2.0);
    EXPECT_EQ(enemies().size(), 0u);
    EXPECT_FALSE(GameManager::waves_completed);
    EXPECT_FALSE(world().find("Canvas/Fader")->getComponent<game::Fade_Manager_F>()->is_in_Transition);
}

}  // namespace

// Shares the templates and helpers of WaveTest but loads scenes with neither a wave system nor a
// game manager, so waves() and manager() must not be called here. The static flags of GameManager
// can still be read.
class EnemySpawnerTest : public WaveTest {};

TEST_F(EnemySpawnerTest, ThreeWavesOfThreeOneEnemyAFrameEachOnceNoEnemyIsLeft) {
    resources().addTemplate("Puff", R"({"name": "Puff"})");
    game::game_data::Instance(world()).level_no = 2;
    loadScene("random", R"({"entities": [
      {"name": "Hero", "tag": "Player"},
      {"name": "Spawner", "components": [{"type": "enemy_spawner", "fields": {
        "number_of_waves": [0, 0, 3], "intial_enmies": [0, 0, 0], "effect": "Puff",
        "enemy_soldier_templates": ["Grunt", "Grunt"], "pos_to_spawn": [[5, 0, 1], [-5, 0, 1]]}}]}]})");
    auto* spawner = world().findComponent<game::enemy_spawner>();
    std::vector<std::size_t> perFrame;
    int spawned = 0;
    for (int wave = 0; wave < 3; ++wave) {
        perFrame.clear();
        // Notes the enemy count after each step until current_wave moves on, or for 12 frames at
        // most. The search below wants 1, 2, 3 side by side, which two spawns in one frame or a
        // pause between spawns would break.
        for (int i = 0; i < 12 && spawner->current_wave == wave; ++i) {
            step();
            perFrame.push_back(enemies().size());
        }
        const std::vector<std::size_t> oneAFrame{1, 2, 3};
        EXPECT_NE(std::search(perFrame.begin(), perFrame.end(), oneAFrame.begin(), oneAFrame.end()), perFrame.end())
            << "wave " << wave << ": three frames in a row, one enemy each";
        spawned += static_cast<int>(enemies().size());
        step(5);
        EXPECT_EQ(enemies().size(), 3u) << "no new wave while enemies stand";
        EXPECT_EQ(spawner->current_wave, wave + 1);
        if (wave < 2) {
            EXPECT_FALSE(GameManager::waves_completed);
        }
        killAll();
    }
    EXPECT_EQ(spawned, 9);
    EXPECT_TRUE(GameManager::waves_completed);
    step(10);
    EXPECT_EQ(enemies().size(), 0u) << "nothing after the third wave";
    int puffs = 0;
    for (const engine::Entity* e : world().roots()) puffs += e->name().rfind("Puff", 0) == 0;  // "Puff", "Puff 2", ...
    EXPECT_EQ(puffs, 9) << "an effect with every enemy";
}

// With a start-point spawner on the entity tagged "level", the spawner spawns at its points and hands it
// the level's first enemies.
TEST_F(EnemySpawnerTest, TheStartPointSpawnerGivesItsPointsAndTakesTheLevelsFirstEnemies) {
    game::game_data::Instance(world()).level_no = 1;
    loadScene("points", R"({"entities": [
      {"name": "Hero", "tag": "Player"},
      {"name": "P1", "position": [4, 0, 1]}, {"name": "P2", "position": [-4, 0, 0.5]},
      {"name": "Level", "tag": "level", "components": [{"type": "array_start_pos", "fields": {
        "enemy_start_pos": ["P1", "P2"], "enemy": ["Grunt", "Grunt"]}}]},
      {"name": "Spawner", "components": [{"type": "enemy_spawner", "fields": {
        "number_of_waves": [0, 1], "intial_enmies": [0, 2], "enemy_soldier_templates": ["Grunt", "Grunt"]}}]}]})");
    step();
    // The spawner's own fields give no pos_to_spawn, so both positions must have come from P1 and
    // P2, in that order.
    const auto* spawner = world().findComponent<game::enemy_spawner>();
    ASSERT_EQ(spawner->pos_to_spawn.size(), 2u);
    EXPECT_EQ(spawner->pos_to_spawn[0], (engine::Vec3{4, 0, 1}));
    EXPECT_EQ(spawner->pos_to_spawn[1], (engine::Vec3{-4, 0, 0.5f}));
    step(3);
    EXPECT_EQ(world().findComponent<game::array_start_pos>()->enemy_to_spawn, 0) << "both start-point enemies came";
}

// Every level has both spawners in its scene; one whose table gives the level no waves leaves it to the
// other, instead of declaring its waves won at once.
TEST_F(EnemySpawnerTest, ALevelWithNoWavesOfItsOwnLeavesTheSpawnerIdle) {
    game::game_data::Instance(world()).level_no = 1;
    loadScene("idle", R"({"entities": [
      {"name": "Hero", "tag": "Player"},
      {"name": "Spawner", "components": [{"type": "enemy_spawner", "fields": {
        "number_of_waves": [0, 0, 3], "enemy_soldier_templates": ["Grunt"], "pos_to_spawn": [[5, 0, 1]]}}]}]})");
    // Level 1 reads the entry 0. Half a second is time enough for a spawner that took zero waves
    // as finished to raise either flag.
    step(30);
    EXPECT_FALSE(world().findComponent<game::enemy_spawner>()->waves_completed);
    EXPECT_FALSE(GameManager::waves_completed);
    EXPECT_EQ(enemies().size(), 0u);
}

// The registry gives out its slots as the spawner's enemies come, the last wave's too (no wave system
// here, so one slot).
TEST_F(EnemySpawnerTest, TheLastWavesEnemiesKeepToTheEngageSlots) {
    game::game_data::Instance(world()).level_no = 1;
    loadScene("slots", R"({"entities": [
      {"name": "Hero", "tag": "Player"},
      {"name": "Spawner", "components": [{"type": "enemy_spawner", "fields": {
        "number_of_waves": [0, 3], "enemy_soldier_templates": ["Grunt"], "pos_to_spawn": [[5, 0, 1]]}}]}]})");
    auto* spawner = world().findComponent<game::enemy_spawner>();
    for (int wave = 0; wave < 3; ++wave) {
        // Runs until the wave has been spawned, at most 20 frames; two more steps give the enemies
        // time to take their tactics before they are counted.
        for (int i = 0; i < 20 && spawner->current_wave == wave; ++i) step();
        step(2);
        int engaged = 0;
        for (engine::Entity* e : enemies())
            engaged += e->getComponent<game::EnemyAI>()->enemyTactic == game::ENEMYTACTIC::ENGAGE;
        EXPECT_EQ(engaged, 1) << "wave " << wave;
        // Killing the wave and taking a step frees the slot. The same count of 1 in the later
        // waves shows that it is handed on.
        killAll();
        step();
    }
}
