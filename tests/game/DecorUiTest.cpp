// The decorative behaviours of panels and props: spinners, the curve-driven panels, the movers, the
// lifecycle helpers and the first-run tutorial.
#include <cmath>
#include <string>

#include "GameWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/math/Quat.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Widgets.h"
#include "game/decor/CurvePanel.h"
#include "game/decor/LifecycleUtilities.h"
#include "game/decor/Movers.h"
#include "game/decor/tutorial.h"

namespace {

using engine::Quat;
using engine::Vec3;

// Shared base for the panel and prop tests, which build a scene from a list of entities, step it
// and read entities, preferences, sounds and log lines back. Several tests load many scenes in one
// run, and the helpers allow for that.
class DecorUiTest : public testing_support::GameTest {
protected:
    // The path must exist, as the result is dereferenced directly; a test that expects an entity
    // to be absent uses findAny() instead.
    engine::Entity& at(const std::string& path) { return *world().find(path); }
    // Searches the root entities by name, hidden ones included, so a test can read the state of a
    // panel that is switched off. Children are not searched, the first match wins, and null means
    // that no such root is left.
    engine::Entity* findAny(const std::string& name) {
        for (engine::Entity* root : world().roots())
            if (root->name() == name) return root;
        return nullptr;
    }
    // The counter gives each load a name of its own, "s1", "s2" and so on, so a loop can load one
    // variant after another without reusing a scene name.
    void scene(const std::string& entities) { loadScene("s" + std::to_string(++scenes_), R"({"entities": [)" + entities + "]}"); }
    bool logged(const std::string& part) const {
        for (const auto& line : log_.lines())
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }

private:
    int scenes_ = 0;
};

// --- spinners ---

TEST_F(DecorUiTest, RotateTurnsYPerFrameTheOtherAxesPerSecondAndUnknownTextsNotAtAll) {
    struct Case {
        const char* axis;
        Vec3 about;
        float perFrameAt30, perFrameAt60;  // degrees after one second of frames
    };
    // The y axis turns 10 degrees a frame and so doubles with the frame rate, 30 * 10 = 300
    // against 60 * 10 = 600. The other axes turn 10 degrees a second at both rates. In the last
    // row the expected turn is zero, so the vector given there has no effect.
    const Case cases[] = {
        {"y", Vec3::up(), 300, 600},  // 10 a frame, whatever the frame time
        {"x", Vec3::right(), 10, 10}, {"-x", Vec3::left(), 10, 10},
        {"z", Vec3::forward(), 10, 10}, {"-z", Vec3::back(), 10, 10},
        {"Y", Vec3::up(), 0, 0},     {"-y", Vec3::up(), 0, 0},     {"", Vec3::up(), 0, 0},
    };
    for (const Case& c : cases) {
        for (int fps : {30, 60}) {
            scene(std::string(R"({"name": "Prop", "components": [{"type": "rotate", "fields": {"rotate_along": ")") + c.axis +
                  R"("}}]})");
            // Always exactly one second: fps frames of 1 / fps each.
            step(fps, 1.0 / fps);
            const float expected = fps == 30 ? c.perFrameAt30 : c.perFrameAt60;
            const Quat want = Quat::angleAxis(expected, c.about);
            // Orientations are compared, not accumulated degrees, so 600 counts the same as 240.
            // The half degree leaves room for rounding over many small turns.
            EXPECT_LT(Quat::angle(at("Prop").transform().rotation(), want), 0.5f)
                << "'" << c.axis << "' at " << fps << " fps";
        }
    }
}

// --- curve-driven panels ---

// Each member, shown while the game is paused, still finishes by its pause step and reveals next_obj once.
TEST_F(DecorUiTest, ThePanelFamilyFinishesWhilePausedAndRevealsNextObjOncePerRun) {
    // One row for each member of the family. The members differ in where they reveal next_obj, in
    // their pause step, and in whether they test the threshold before or after advancing, so the
    // checks must know which progress value the member saw.
    struct Case {
        const char* type;
        const char* fields;
        float revealAt;  // the progress at which next_obj shows
        float step;      // the pause step
        bool testedBeforeMove;  // the threshold is checked at the start of the frame, before the move
    };
    const Case cases[] = {
        {"curveMove", R"("targetToReach": [0, 0, 0], "quickSlideDistance": [-200, 0, 0])", 0.4f, 0.025f, true},
        {"popup_scaling", R"("initial_scale_factor": 0, "final_scale_factor": 1)", 1.0f, 0.03f, true},
        {"popup_scaling_disable", R"("initial_scale_factor": 0, "final_scale_factor": 1)", 0.5f, 0.03f, true},
        {"curve_fadeout_image", R"("initial_offset": 0, "final_offset": 1)", 1.0f, 0.03f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        scene(std::string(R"({"name": "Next", "active": false}, {"name": "Panel", "components": [{"type": "Image"}, {"type": ")") + c.type +
              R"(", "fields": {"curve": [[0, 0.5], [1, 0.5]], "next_obj": ["Next"], )" + c.fields + "}}]}");
        // At time scale 0 the scaled frame time is zero, so any progress from here on comes from
        // the pause step.
        world().time().setTimeScale(0);
        // The panel is the last component in the JSON, so back() reaches it through the common
        // base class and the loop needs no branch for the concrete type.
        auto& panel = *dynamic_cast<game::CurvePanel*>(at("Panel").components().back().get());
        engine::Entity& next = *findAny("Next");
        int shownAt = -1, finishedAt = -1;
        for (int frame = 1; frame <= 60; ++frame) {
            // Taken before the frame runs: a member that tests first compares this value, not the
            // one left behind after the move.
            const float before = panel.incrementStep;
            step();
            if (finishedAt < 0 && panel.incrementStep >= 1) finishedAt = frame;
            if (shownAt < 0 && next.activeSelf()) {
                shownAt = frame;
                EXPECT_GE(c.testedBeforeMove ? before : panel.incrementStep, c.revealAt) << "shown before its threshold";
                if (c.testedBeforeMove) {
                    // The reveal may come no more than one step beyond the threshold. For
                    // curveMove that means progress below 0.4 + 0.025 at the start of the frame.
                    EXPECT_LT(before, c.revealAt + c.step + 1e-4f) << "shown late";
                }
                next.setActive(false);  // hidden again: the run must not show it a second time
            }
        }
        EXPECT_GT(finishedAt, 0) << "paused, it finishes by its step alone";
        // The bound is the number of pause steps to reach 1, plus one frame for starting: 40 + 1
        // for a step of 0.025 and 34 + 1 for 0.03. Both fit into the 60 frames of the loop.
        EXPECT_LE(finishedAt, static_cast<int>(std::ceil(1 / c.step)) + 1);
        EXPECT_GT(shownAt, 0) << "next_obj shown";
        EXPECT_FALSE(next.activeSelf()) << "shown once per run";
    }
}

TEST_F(DecorUiTest, CurveMoveRevealsBeforeTheSlideEndsAndEndsAtItsResting) {
    // "Next" is active in the scene, so finding it hidden after one step proves that the panel
    // hides it at set-up. With no target given, the panel's own place at x = 5 is where the slide
    // must end.
    scene(R"({"name": "Next"}, {"name": "Panel", "position": [5, 1, 0], "components": [{"type": "curveMove", "fields": {
        "curve": [[0, 0.2], [1, 0.2]], "speed": 2, "next_obj": ["Next"]}}]})");
    step();
    EXPECT_FALSE(findAny("Next")->activeSelf()) << "hidden at set-up";
    EXPECT_LT(at("Panel").transform().position().x, 5 - 100);
    step(12);  // t = 0.4 after twelve frames at 2 a second
    EXPECT_TRUE(findAny("Next")->activeSelf());
    EXPECT_GT(5 - at("Panel").transform().position().x, 1.0f) << "still sliding";
    step(60);
    EXPECT_NEAR(at("Panel").transform().position().x, 5, 0.5f);
}

TEST_F(DecorUiTest, OnlyTheImageFadeTakesThePauseStepAtTimeScaleNineTenths) {
    for (const char* type : {"curve_fadeout_image", "curve_fadeout", "popup_scaling"}) {
        scene(std::string(R"({"name": "Panel", "components": [{"type": "Image"}, {"type": ")") + type +
              R"(", "fields": {"curve": [[0, 0.1], [1, 0.1]], "speed": 1}}]})");
        world().time().setTimeScale(0.9f);
        // One frame of 0.01 at scale 0.9 adds 0.009 at speed 1. The image fade adds its pause step
        // of 0.03 as well and arrives at 0.039, although the game is merely slowed and not paused.
        step(1, 0.01);
        const auto& panel = *dynamic_cast<game::CurvePanel*>(at("Panel").components().back().get());
        const float extra = std::string(type) == "curve_fadeout_image" ? 0.03f : 0;
        EXPECT_NEAR(panel.incrementStep, extra + 0.009f, 1e-4f) << type;
        // Put back so that the next variant loads and starts at normal speed.
        world().time().setTimeScale(1);
    }
}

TEST_F(DecorUiTest, PopupScalingPlaysItsSoundAtMostTwiceAndThenPopsAtSpeed) {
    engine::AudioClip c;
    c.name = "pop";
    c.sampleRate = 8000;
    c.samples.assign(4000, 100);  // half a second
    engine::addClip(resources(), std::make_shared<const engine::AudioClip>(std::move(c)));
    scene(R"({"name": "Pop", "components": [{"type": "AudioSource"}, {"type": "popup_scaling", "fields": {
        "curve": [[0, 0.3], [1, 0.3]], "speed": 4, "is_sound_depended": true, "hit_sound": "pop",
        "initial_scale_factor": 0, "final_scale_factor": 1}}]})");
    engine::Entity& pop = at("Pop");
    auto& panel = *pop.getComponent<game::popup_scaling>();
    step();
    EXPECT_FLOAT_EQ(panel.sound_time, 0.5f) << "the pop lasts as long as the clip";
    // 40 frames are about 0.67 seconds, longer than the clip, so the first run is over and the
    // panel has dropped its tie to the sound.
    step(40);
    EXPECT_FALSE(panel.is_sound_depended);
    for (int run = 0; run < 3; ++run) {
        pop.setActive(false);
        pop.setActive(true);
        // 20 frames are a third of a second: enough for a run at speed 4, which takes 0.25, but
        // too short for one stretched to the clip's 0.5. Finishing here proves that the later runs
        // go by speed.
        step(20);
        EXPECT_GE(panel.incrementStep, 1.0f) << "a later run at speed 4 is done in a quarter second";
    }
    std::size_t plays = 0;
    for (const auto& play : engine::AudioSystem::of(world()).recording()->plays()) plays += play.clip.str() == "pop";
    // Four runs took place, the first and the three of the loop, yet the clip was started twice.
    EXPECT_EQ(plays, 2u);
}

// --- movers ---

TEST_F(DecorUiTest, MoveTowardsNeverReadsPastTheEndOfItsList) {
    // "One" has a single entry and so nothing to move to, while "Two" has a target 3 units away,
    // which speed 6 reaches in half a second.
    scene(R"({"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [3, 0, 0]},
        {"name": "One", "components": [{"type": "move_towards", "fields": {"position_array": ["A"]}}]},
        {"name": "Two", "components": [{"type": "move_towards", "fields": {"position_array": ["A", "B"], "speed": 6}}]})");
    step(60);
    EXPECT_TRUE(logged("position_array has no entry past the first"));
    EXPECT_FALSE(at("One").getComponent<game::move_towards>()->is_normal_moving);
    EXPECT_EQ(at("One").transform().position(), Vec3::zero());
    auto& two = *at("Two").getComponent<game::move_towards>();
    // The margin is slightly more than one frame of travel, 6 / 60 = 0.1, so stopping a frame
    // short of the point still passes.
    EXPECT_NEAR(at("Two").transform().position().x, 3, 0.11f) << "went to entry 1";
    EXPECT_FALSE(two.is_normal_moving) << "waits for make_true";
    at("Two").sendMessage(engine::Name("make_true"));
    step(60);
    EXPECT_NEAR(at("Two").transform().position().x, 3, 0.11f) << "entry 0 is never a target: it goes to entry 1 again";
}

TEST_F(DecorUiTest, TheCarDrivesATwoPointRouteBackAndForth) {
    scene(R"({"name": "P0", "position": [0, 0, 0]}, {"name": "P1", "position": [10, 0, 0]},
        {"name": "Car", "components": [{"type": "moving_car_script", "fields": {"position": ["P0", "P1"], "speed": 10}}]})");
    int arrivalsAtFar = 0, arrivalsAtNear = 0;
    // Remembers which end was reached last, so that a stay of several frames at one end counts
    // once. It starts as false, which keeps the starting place at x = 0 from counting as an
    // arrival.
    bool nearFar = false;
    // Ten seconds at speed 10 are at most 100 units, or ten legs of the route. The bounds below
    // are much lower and leave room for slowing or turning at the ends.
    for (int f = 0; f < 600; ++f) {
        step();
        const float x = at("Car").transform().position().x;
        if (x > 9.9f && !nearFar) ++arrivalsAtFar, nearFar = true;
        if (x < 0.1f && nearFar) ++arrivalsAtNear, nearFar = false;
    }
    EXPECT_GE(arrivalsAtFar, 3);
    EXPECT_GE(arrivalsAtNear, 2);
}

TEST_F(DecorUiTest, BadSceneListsAreLoggedAndSkipped) {
    // Three kinds of bad list: two indices beyond a route of one point, and a text list that is
    // not given at all. The point lies at x = 4, so a boat that recovers can be told from a car
    // that stays at the origin.
    scene(R"({"name": "P0", "position": [4, 0, 0]},
        {"name": "Boat", "components": [{"type": "Moving_Boats", "fields": {"points": ["P0"], "destination_Index": 5}}]},
        {"name": "Car", "components": [{"type": "moving_car_script", "fields": {"position": ["P0"], "i": 3}}]},
        {"name": "Caption", "components": [{"type": "Text", "fields": {"text": "kept"}}, {"type": "show_random_texts"}]})");
    step(30);
    EXPECT_NEAR(at("Boat").transform().position().x, 4, 0.01f) << "an index past the end starts over at 0";
    EXPECT_TRUE(logged("no route point 3"));
    EXPECT_EQ(at("Car").transform().position(), Vec3::zero());
    EXPECT_TRUE(logged("texts is empty"));
    EXPECT_EQ(at("Caption").getComponent<engine::Text>()->text, "kept");
}

// --- lifecycle helpers ---

TEST_F(DecorUiTest, InfiniteObjectKeepsOnlyTheFirstInstanceAcrossScenes) {
    scene(R"({"name": "Keeper", "components": [{"type": "infinite_object"}]}, {"name": "Twin", "components": [{"type": "infinite_object"}]})");
    step();
    EXPECT_NE(findAny("Keeper"), nullptr);
    EXPECT_EQ(findAny("Twin"), nullptr);
    // The second load tests the rule across scenes: the survivor of the first scene is still
    // there, so the newcomer is the surplus one even though it is alone in its own scene.
    scene(R"({"name": "Newcomer", "components": [{"type": "infinite_object"}]})");
    step();
    EXPECT_NE(findAny("Keeper"), nullptr) << "the first survives the load";
    EXPECT_EQ(findAny("Newcomer"), nullptr);
}

// --- tutorial ---

TEST_F(DecorUiTest, TheTutorialShowsOnlyOnAFirstRunAndStepsThePreference) {
    const std::string tutScene = R"({"name": "Move", "active": false}, {"name": "Shoot", "active": false},
        {"name": "Tut", "components": [{"type": "tutorial", "fields": {"move_tut_panel": "Move", "shoot_tut_panel": "Shoot"}}]})";
    // These are the values the tutorial itself stores: 1 once shown, 4 at the shooting step and 5
    // when completed. Any of them means that it has been seen, so an interrupted tutorial does not
    // start again.
    for (int stored : {1, 4, 5}) {
        // Set before the scene loads, because the tutorial decides at its start whether to show.
        world().prefs().setInt("tut", stored);
        scene(tutScene);
        step();
        EXPECT_FALSE(findAny("Move")->activeSelf()) << "tut " << stored;
        EXPECT_EQ(world().prefs().getInt("tut"), stored);
        EXPECT_FALSE(game::tutorial::is_tut_running);
    }
    world().prefs().deleteKey("tut");
    scene(tutScene);
    step();
    EXPECT_TRUE(findAny("Move")->activeSelf());
    EXPECT_EQ(world().prefs().getInt("tut"), 1);
    EXPECT_TRUE(game::tutorial::is_tut_running);
    // The steps are driven by messages carrying the method's name. The preference and the panels
    // change during the call, so the checks need no step in between.
    at("Tut").sendMessage(engine::Name("shoot_tut"));
    EXPECT_EQ(world().prefs().getInt("tut"), 4);
    EXPECT_TRUE(findAny("Shoot")->activeSelf());
    at("Tut").sendMessage(engine::Name("complete_tut"));
    EXPECT_EQ(world().prefs().getInt("tut"), 5);
    EXPECT_FALSE(findAny("Shoot")->activeSelf());
    EXPECT_FALSE(findAny("Tut")->activeSelf());
    EXPECT_FALSE(game::tutorial::is_tut_running);
}

}  // namespace

// --- on the game's content ---

class DecorContentTest : public testing_support::ContentTest {};

TEST_F(DecorContentTest, TheFirstLevelShowsTheTutorialOnAFirstLaunchOnceTheFightStarts) {
    load("1");
    step();
    click("start_btn");
    step(2);
    ASSERT_NE(world().find("LevelCanvas/IngamePanel/Tutorial/MovePanel"), nullptr);
    EXPECT_EQ(prefs().getInt("tut"), 1);
    // From here on the buttons of the real level drive the tutorial, and a panel that has been
    // dismissed is expected to be no longer found by its path.
    click("tut_next_btn");
    step();
    EXPECT_EQ(prefs().getInt("tut"), 4);
    EXPECT_EQ(world().find("LevelCanvas/IngamePanel/Tutorial/MovePanel"), nullptr);
    click("tut_done_btn");
    step();
    EXPECT_EQ(prefs().getInt("tut"), 5);
    EXPECT_EQ(world().find("LevelCanvas/IngamePanel/Tutorial"), nullptr);
}

TEST_F(DecorContentTest, TheMenuTitleSlidesInAndThePlayButtonPops) {
    load("main_menu");
    engine::Entity& title = *world().find("MenuCanvas/MainPanel/Title");
    engine::Entity& play = *world().find("MenuCanvas/MainPanel/play_btn");
    // The resting place is read before the first step, since that step moves the title off to the
    // left. Later it would no longer be the layout's own position.
    const float restX = title.getComponent<engine::RectLayout>()->pivotPosition().x;
    step();
    EXPECT_LT(title.getComponent<engine::RectLayout>()->pivotPosition().x, restX - 1000) << "starts off to the left";
    EXPECT_LT(play.transform().localScale().x, 0.6f);
    // Two seconds of frames, enough for both curves to finish. The margins allow for a curve that
    // ends near its target rather than exactly on it.
    step(120);
    EXPECT_NEAR(title.getComponent<engine::RectLayout>()->pivotPosition().x, restX, 5.0f);
    EXPECT_NEAR(play.transform().localScale().x, 1.0f, 0.05f);
}
