// Time effects: the slow-motion window and what it leaves to other writers of the time scale, the
// near-freeze and its physics step, the extra gravity pull, the two cooldown countdowns on the HUD and the
// level clock on scaled time.
#include <optional>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "GameWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameTimeScale.h"
#include "game/core/HealthSystem.h"
#include "game/level/CamSlowMotionDelay.h"
#include "game/level/CooldownCountdown.h"
#include "game/level/game_starter.h"
#include "game/level/slowMotionManager.h"
#include "game/level/time_controller.h"
#include "game/ui/IngameGui.h"

namespace {

using game::CamSlowMotionDelay;

// A main camera with the slow motion and the freeze, the interface with its pause and help panels, the
// clock and the two cooldown overlays, and the two countdown labels tagged as the interface finds them.
constexpr const char* level = R"({"entities": [
  {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "CamSlowMotionDelay"},
                                                      {"type": "slowMotionManager"}]},
  {"name": "Gui", "tag": "Ingamegui", "components": [{"type": "GameManager"}, {"type": "IngameGui", "fields": {
    "pause_panel": "Canvas/Pause", "help_panel": "Canvas/Help", "time_remain_text": "Canvas/Clock",
    "Hurricane_Refresh_Content": "Canvas/HurricaneOverlay", "Sword_Refresh_Content": "Canvas/SwordOverlay"}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Pause", "active": false}, {"name": "Help", "active": false},
    {"name": "Clock", "components": [{"type": "Text"}]},
    {"name": "HurricaneOverlay", "components": [{"type": "Image"}]},
    {"name": "SwordOverlay", "components": [{"type": "Image"}]},
    {"name": "HurricaneLabel", "id": "hurricane", "tag": "Time_Controller", "components": [{"type": "Text"},
      {"type": "time_controller_for_freez", "fields": {"Hurricane_Time": "#hurricane"}}]},
    {"name": "SwordLabel", "id": "sword", "tag": "Time_Controller_sword", "components": [{"type": "Text"},
      {"type": "TimeControllerSwordAttack", "fields": {"Hurricane_Time": "#sword"}}]}]}]})";

// Frames of 1/40 s: the windows' lengths are whole frames.
constexpr double frame = 1.0 / 40.0;

class TimeEffectsTest : public testing_support::GameTest {
protected:
    // Loads the test level, with a "GameSettings" asset when a scale is given. The asset goes in
    // before the scene, so it is there by the time the components get their first frame. That
    // frame lasts 1/40 s like the later ones, which keeps elapsed times whole multiples of it.
    void loadLevel(std::optional<float> settingsTimeScale = std::nullopt) {
        if (settingsTimeScale)
            resources().addAsset("GameSettings",
                                 R"({"type": "GameSettings", "fields": {"timeScale": )" + std::to_string(*settingsTimeScale) + "}}");
        loadScene("level", level);
        step(1, frame);
    }
    float scale() { return world().time().timeScale(); }
    game::IngameGui& gui() { return *world().findComponent<game::IngameGui>(); }
    CamSlowMotionDelay& slowMotion() { return *world().find("Cam")->getComponent<CamSlowMotionDelay>(); }
    engine::Entity& label(const char* name) { return *world().find(std::string("Canvas/") + name); }
    // The reference is bound to the component's own string, so text set by later frames shows
    // through it. Copy it if an earlier text has to be kept.
    const std::string& labelText(const char* name) { return label(name).getComponent<engine::Text>()->text; }
};

// ---- the slow-motion window ----

TEST_F(TimeEffectsTest, AWindowHoldsTheSlowScaleForItsRealTimeThenGoesBackToTheSettingsValue) {
    struct Case {
        std::optional<float> settings;  // the "GameSettings" time scale; none: no asset
        float normal;                   // the scale after the window
    };
    // No asset first: a settings asset once read stays in the resource store.
    for (const Case c : {Case{std::nullopt, 1.0f}, Case{1.0f, 1.0f}, Case{0.8f, 0.8f}}) {
        SCOPED_TRACE(c.settings ? std::to_string(*c.settings) : "no settings asset");
        loadLevel(c.settings);
        const float clockBefore = world().time().time();
        CamSlowMotionDelay::startOnMain(world(), 0.2f);
        // The slow scale applies within the call itself, with no frame in between.
        EXPECT_FLOAT_EQ(scale(), 0.2f);
        step(7, frame);
        EXPECT_FLOAT_EQ(scale(), 0.2f) << "0.175 s of real time in";
        // Seven frames of 0.025 s are 0.175 s of real time, but the game clock may only advance by
        // a fifth of that, 0.035 s.
        EXPECT_NEAR(world().time().time() - clockBefore, 7 * frame * 0.2, 1e-5) << "the game ran at a fifth";
        // The eighth frame completes 0.2 s. The window is measured in real time; on the slowed
        // clock it would last five times as long.
        step(1, frame);
        EXPECT_FLOAT_EQ(scale(), c.normal) << "0.2 s of real time in";
    }
}

TEST_F(TimeEffectsTest, ASecondWindowRestartsTheFirstAndOnlyItsLengthCounts) {
    loadLevel();
    slowMotion().StartSlowMotionDelay(0.2f);
    step(4, frame);  // 0.1 s into the first window
    slowMotion().StartSlowMotionDelay(1.5f);
    // Eight frames after the first call, exactly where the first window would have ended. The
    // scale has to stay slow because the second call replaced that deadline.
    step(4, frame);
    EXPECT_FLOAT_EQ(scale(), 0.2f) << "past the end of the first window";
    // 4 + 55 = 59 frames since the second call, or 1.475 s; the next frame makes it 1.5 s. The 0.1
    // s already spent in the first window is neither added nor subtracted.
    step(55, frame);
    EXPECT_FLOAT_EQ(scale(), 0.2f) << "1.475 s after the second call";
    step(1, frame);
    EXPECT_FLOAT_EQ(scale(), 1.0f) << "1.5 s after the second call";
}

// The rule checked here is that a window gives back the normal scale only while the slow scale is
// still its own. If something else has written the scale since, its end must leave that value
// alone, or the game would start running behind an open panel.
TEST_F(TimeEffectsTest, AWindowEndingBehindAnotherWriterLeavesThatWritersScale) {
    struct Case {
        const char* writer;
        void (*write)(engine::World&);
        float held;
    };
    const Case cases[] = {
        {"pause", [](engine::World& w) { w.findComponent<game::IngameGui>()->game_pause(); }, 0},
        {"help", [](engine::World& w) { w.findComponent<game::IngameGui>()->open_help_panel(); }, 0},
        {"freeze", [](engine::World& w) { w.find("Cam")->getComponent<game::slowMotionManager>()->DoSlowMotion(); }, 0.0001f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        loadLevel();
        slowMotion().StartSlowMotionDelay(0.2f);
        // 0.05 s into the 0.2 s window, so the other writer acts while the window is still open.
        step(2, frame);
        c.write(world());
        step(20, frame);  // the window's end has passed
        EXPECT_FLOAT_EQ(scale(), c.held) << "the game stays held behind the panel";
    }
    // Resumed inside the window, the game runs on at the resume's 1; the window's end changes nothing.
    loadLevel();
    slowMotion().StartSlowMotionDelay(0.2f);
    // Pause and resume both happen before the next frame, inside the window.
    gui().game_pause();
    gui().resume_pressed();
    step(20, frame);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(TimeEffectsTest, CallersReachTheWindowThroughTheMainCameraAndSkipItWithoutOne) {
    loadLevel();
    // A value other than the usual 0.2 shows that the static call reads the setting of the
    // camera's own component.
    slowMotion().slowMotionTimeScale = 0.3f;
    CamSlowMotionDelay::startOnMain(world(), 0.2f);
    EXPECT_FLOAT_EQ(scale(), 0.3f) << "the camera's own slow scale";

    // Two ways to have no window: a scene without a camera, and a main camera that lacks the
    // slow-motion component. In both the call has to do nothing.
    for (const char* cameras : {R"({"entities": []})", R"({"entities": [{"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})"}) {
        SCOPED_TRACE(cameras);
        loadScene("bare", cameras);
        // Starts from a known scale, whatever the window opened above has left behind.
        game::GameTimeScale::set(world(), 1);
        CamSlowMotionDelay::startOnMain(world(), 0.2f);
        EXPECT_FLOAT_EQ(scale(), 1.0f);
    }
}

// ---- the near-freeze ----

TEST_F(TimeEffectsTest, AFreezeSlowsThePhysicsStepWithTheScaleAndWhoeverEndsItPutsTheStepBack) {
    struct Case {
        const char* writer;
        void (*write)(engine::World&);
        float scaleAfter;
    };
    const Case cases[] = {
        {"resume", [](engine::World& w) { w.findComponent<game::IngameGui>()->resume_pressed(); }, 1},
        {"pause", [](engine::World& w) { w.findComponent<game::IngameGui>()->game_pause(); }, 0},
        {"slow-motion window", [](engine::World& w) { CamSlowMotionDelay::startOnMain(w, 0.2f); }, 0.2f},
        {"an enemy's death",
         [](engine::World& w) {
             auto* health = w.createEntity("Foe")->addComponent<game::HealthSystem>();
             // The flag is set before the damage so that the death counts as an enemy's;
             // subtracting the full current health is what kills it.
             health->is_enemy = true;
             health->SubstractHealth(health->CurrentHp);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        loadLevel();
        world().time().setFixedDeltaTime(0.01f);  // the level's own step, which the freeze must give back
        auto* freeze = world().find("Cam")->getComponent<game::slowMotionManager>();
        log_.clear();
        freeze->DoSlowMotion();
        EXPECT_FLOAT_EQ(scale(), 0.0001f);
        // 0.0001 x 0.01 s is below the shortest step the engine takes; the freeze keeps to that.
        EXPECT_FLOAT_EQ(world().time().fixedDeltaTime(), engine::Time::minimumFixedDeltaTime);
        EXPECT_TRUE(log_.contains("IN HERE TIME MANAGER SCRIPT"));
        // With factor 0.5 the step must be 0.01 x 0.5 = 0.005 s. That holds only if the second
        // freeze works from the step saved before the first one, not from the already shortened
        // step.
        freeze->slowMotionFactor = 0.5f;
        freeze->DoSlowMotion();  // a freeze on a freeze
        EXPECT_FLOAT_EQ(world().time().fixedDeltaTime(), 0.005f);
        step(3, frame);

        c.write(world());
        EXPECT_FLOAT_EQ(scale(), c.scaleAfter);
        EXPECT_FLOAT_EQ(world().time().fixedDeltaTime(), 0.01f) << "the step from before the first freeze";
    }
}

// ---- the extra gravity pull ----

TEST_F(TimeEffectsTest, TheExtraPullAddsWorldGravityOnTopOfTheEnginesPerSecondOfGameTime) {
    // Running with and without the engine's gravity separates the two pulls: the extra one must
    // act alone when useGravity is off and double the fall when it is on.
    for (const bool engineGravity : {true, false}) {
        SCOPED_TRACE(engineGravity ? "with the engine's gravity" : "without it");
        loadScene("fall", std::string(R"({"entities": [{"name": "Crate", "position": [0, 100, 0], "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.2}},
            {"type": "Rigidbody", "fields": {"useGravity": )") +
                              (engineGravity ? "true" : "false") + R"(}}, {"type": "Slow_This_Object"}]}]})");
        // At half scale the 120 frames below cover two real seconds but one game second, so a pull
        // applied per real second would come out twice too strong.
        world().time().setTimeScale(0.5f);
        const auto* body = world().find("Crate")->getComponent<engine::Rigidbody>();
        const std::uint64_t stepsBefore = world().time().physicsStepCount();
        step(120);  // one second of game time
        // Game time is derived from the physics steps actually taken, 0.02 s each, because the
        // frames may end one step short or over. The tolerance of 0.021 allows for that single
        // step.
        const double gameSeconds = static_cast<double>(world().time().physicsStepCount() - stepsBefore) * 0.02;
        EXPECT_NEAR(gameSeconds, 1.0, 0.021);
        // After one game second the expected fall speed is 9.81 with the extra pull alone and
        // 19.62 with both.
        EXPECT_NEAR(body->velocity().y, -9.81 * gameSeconds * (engineGravity ? 2 : 1), 0.01);
    }
}

// ---- the cooldown countdowns ----

TEST_F(TimeEffectsTest, ACooldownsLabelCountsItsWholeSecondsDownToZeroThenClears) {
    struct Case {
        const char* refresh;
        const char* label;
        int length;
    };
    for (const Case c : {Case{"Refresh_Hurricane", "HurricaneLabel", 7}, Case{"Refresh_Sword", "SwordLabel", 12}}) {
        SCOPED_TRACE(c.refresh);
        loadLevel();
        EXPECT_EQ(labelText(c.label), "");
        // The cooldown is started by message name, so the method also has to be reachable through
        // the component's reflected methods.
        world().find("Gui")->sendMessage(engine::Name(c.refresh));
        std::vector<std::string> shown;
        float firstZeroLeft = -1;
        float clearedAfter = -1;
        int halves = 0;
        const float start = world().time().time();
        const auto* countdown = label(c.label).getComponent<game::CooldownCountdown>();
        // The limit of 900 frames at 1/64 s is about 14 s, longer than the 12 s cooldown. It ends
        // the loop if the label never clears.
        for (int i = 0; i < 60 * 15 && clearedAfter < 0; ++i) {
            step(1, 1.0 / 64.0);  // binary fractions: the halves come out exact
            const std::string& now = labelText(c.label);
            // Stores a text only when it differs from the last one, which reduces hundreds of
            // frames to the sequence of labels. For 7 s that is "7" down to "0" and then the empty
            // text.
            if (shown.empty() || shown.back() != now) shown.push_back(now);
            // Keeps the time left at the moment "0" first appears, to check the rounding at the
            // lower end.
            if (now == "0" && firstZeroLeft < 0) firstZeroLeft = countdown->total_time;
            if (now.empty()) clearedAfter = world().time().time() - start;
            // Halves go to the even neighbour.
            if (countdown->total_time == 2.5f || countdown->total_time == 1.5f) {
                EXPECT_EQ(now, "2") << countdown->total_time;
                ++halves;
            }
        }
        std::vector<std::string> expected;
        for (int s = c.length; s >= 0; --s) expected.push_back(std::to_string(s));
        expected.push_back("");
        EXPECT_EQ(shown, expected);
        // Both 2.5 and 1.5 must really have been met; otherwise the check inside the loop would
        // have passed without testing anything.
        EXPECT_EQ(halves, 2);
        EXPECT_LE(firstZeroLeft, 0.5f) << "\"0\" only in the last half second";
        // 0.5 itself rounds to the even 0, so "0" may appear right at 0.5 s left. One frame later
        // would be 0.484, still above this bound, while two frames late would fail.
        EXPECT_GT(firstZeroLeft, 0.48f);
        EXPECT_FLOAT_EQ(clearedAfter, static_cast<float>(c.length));
        EXPECT_FALSE(countdown->do_it);
    }
}

TEST_F(TimeEffectsTest, ACountdownRunsOnTheGameClockSoAPauseHoldsItAndSlowMotionStretchesIt) {
    loadLevel();
    gui().Refresh_Hurricane();
    // Leaves 6 s of the 7. The 400 paused frames that follow are 10 s of real time, more than
    // enough to finish a countdown that ignored the pause.
    step(40, frame);  // 1 s
    gui().game_pause();
    step(400, frame);
    EXPECT_EQ(labelText("HurricaneLabel"), "6") << "held at 6 s left";
    gui().resume_pressed();
    // Set after the resume, because resuming writes a scale of 1 itself.
    world().time().setTimeScale(0.5f);
    step(400, frame);  // 10 s of real time, 5 s of the game's
    EXPECT_EQ(labelText("HurricaneLabel"), "1");
    // 80 frames are 2 s of real time and 1 s of game time, which uses up the last second.
    step(80, frame);
    EXPECT_EQ(labelText("HurricaneLabel"), "");
}

TEST_F(TimeEffectsTest, ACountdownSwitchedOffAndOnAgainStartsOverAtItsFullLength) {
    loadLevel();
    gui().Refresh_Hurricane();
    step(120, frame);  // 3 s
    EXPECT_EQ(labelText("HurricaneLabel"), "4");
    engine::Entity& countdown = label("HurricaneLabel");
    // Switched off with 4 s left. If the countdown merely went on from there, the label would read
    // about 4 when it returns, not 7.
    countdown.setActive(false);
    step(40, frame);
    countdown.setActive(true);
    step(1, frame);
    EXPECT_EQ(labelText("HurricaneLabel"), "7");
    // 279 frames since it came back are 6.975 s, so 0.025 s is left and rounds to "0". Two more
    // frames pass the 7 s mark with one frame to spare.
    step(278, frame);
    EXPECT_EQ(labelText("HurricaneLabel"), "0");
    step(2, frame);
    EXPECT_EQ(labelText("HurricaneLabel"), "") << "7 s after it came back";
}

TEST_F(TimeEffectsTest, ACountdownShownInTheFrameOfItsStartKeepsThatStart) {
    // Works on a copy of the level text with the label's entity made inactive, by inserting the
    // flag right after its name.
    std::string scene = level;
    const std::string named = R"("name": "HurricaneLabel", )";
    scene.replace(scene.find(named), named.size(), named + R"("active": false, )");
    loadScene("level", scene);
    step(1, frame);
    // The label comes on and the cooldown starts before the label has had a frame.
    world().find("Canvas")->findChild("HurricaneLabel")->setActive(true);
    // The label's own first frame is still to come. Whatever setup it does then must not discard
    // this start or begin the count a second time.
    gui().Refresh_Hurricane();
    step(1, frame);
    EXPECT_EQ(labelText("HurricaneLabel"), "7");
    step(278, frame);
    EXPECT_EQ(labelText("HurricaneLabel"), "0");
    step(2, frame);
    EXPECT_EQ(labelText("HurricaneLabel"), "") << "7 s after its start";
}

// ---- the level clock ----

TEST_F(TimeEffectsTest, TheLevelClockStartsAtTheLevelsTimeAndCountsScaledTime) {
    loadLevel();
    step(40, frame);
    // Created after 41 frames, one from loadLevel and 40 here. With the next frame the level is 42
    // x 0.025 = 1.05 s old, and the clock must show that instead of starting at zero.
    auto* clock = world().createEntity("LevelClock")->addComponent<game::time_controller>();
    step(1, frame);
    EXPECT_NEAR(gui().time_remain, 42 * frame, 1e-4) << "the level's time so far, this frame's included";
    for (const float scale : {1.0f, 0.5f, 0.2f, 0.0f}) {
        SCOPED_TRACE(scale);
        game::GameTimeScale::set(world(), scale);
        const float before = clock->init_time;
        // The clock should advance by 2 s times the scale, for example 0.4 s at 0.2 and nothing at
        // 0.
        step(80, frame);  // 2 s of real time
        EXPECT_NEAR(clock->init_time - before, 2 * scale, 1e-4);
    }
}

// ---- on the game's own content ----

class TimeEffectsContentTest : public testing_support::ContentTest {};

TEST_F(TimeEffectsContentTest, TheLevelsCameraSlowsTimeAndItsHudCountsBothCooldownsDown) {
    load("1");
    step();
    world().findComponent<game::game_starter>()->start_the_game();  // the HUD shows once the fight starts
    step();
    CamSlowMotionDelay::startOnMain(world(), 0.2f);
    EXPECT_FLOAT_EQ(world().time().timeScale(), 0.2f);

    auto* gui = world().findComponent<game::IngameGui>();
    ASSERT_NE(gui, nullptr);
    gui->Refresh_Hurricane();
    gui->Refresh_Sword();
    // One frame at a fifth of normal speed takes only a few thousandths of a second off, so both
    // labels must still show their full lengths.
    step();
    for (const auto& [tag, shown] : {std::pair{"Time_Controller", "7"}, std::pair{"Time_Controller_sword", "12"}}) {
        // The labels are looked up by tag, so the check does not depend on where the content
        // places them in the hierarchy.
        engine::Entity* countdown = world().findWithTag(engine::Name(tag));
        ASSERT_NE(countdown, nullptr) << tag;
        EXPECT_EQ(countdown->getComponent<engine::Text>()->text, shown) << tag;
    }
}

// ---- an enemy's blow ----

class SlowMotionBlowTest : public enemy_fixture::EnemyTest {};

TEST_F(SlowMotionBlowTest, OnlyABlowThatAsksForItSlowsTime) {
    loadArena(R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "CamSlowMotionDelay"}]})");
    game::EnemyAI* enemy = spawnEnemy(0);
    // Switched off so that the enemy takes blows without acting by itself between them.
    enemy->enableAI = false;
    enemy->Hit(blow(1));
    EXPECT_FLOAT_EQ(world().time().timeScale(), 1.0f);
    // Puts a second between the two blows. They differ only in the slow-motion flag, so the flag
    // accounts for the change of scale.
    step(60);
    game::DamageObject d = blow(1);
    d.slowMotionEffect = true;
    enemy->Hit(d);
    EXPECT_FLOAT_EQ(world().time().timeScale(), 0.2f);
    // Twelve frames of 1/60 s are 0.2 s of real time, the length of the window the blow opened.
    step(12);
    EXPECT_FLOAT_EQ(world().time().timeScale(), 1.0f) << "a fifth of a second of real time later";
}

}  // namespace
