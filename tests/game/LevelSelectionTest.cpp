// Level selection in the main menu: which missions and level buttons open for the stored unlocked
// count, the newest level's highlight, the strip's slide to it, the snapping strips' glide and ends,
// and that a locked level starts nothing however its button is pressed.
#include <cmath>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UISystem.h"
#include "game/meta/LevelSelectionScroll.h"
#include "game/meta/ScrollRectSnap.h"
#include "game/meta/game_data.h"
#include "game/meta/main_menu_1.h"

namespace {

using engine::Entity;
using engine::RectLayout;

const std::string levelStrip = "MenuCanvas/LevelSelection/LevelView/LevelStrip";
constexpr int levels = 21;

class LevelSelectionTest : public testing_support::ContentTest {
protected:
    // The main menu with `unlocked` levels unlocked, on its level selection, the newest button's
    // highlight set (a frame after the panel opens) and its animator in step.
    void openLevelSelection(int unlocked) {
        prefs().setInt("levels_unlocked", unlocked);
        load("main_menu");
        step();
        click("play_btn");
        step(2);
    }
    // Hidden entities too: the root by name, the rest by path below it.
    Entity& find(const std::string& path) {
        const std::size_t slash = path.find('/');
        Entity* e = world().find(path.substr(0, slash));
        if (e && slash != std::string::npos) e = e->findChild(path.substr(slash + 1));
        if (!e) throw std::runtime_error("no entity " + path);
        return *e;
    }
    Entity& button(int level) { return find(levelStrip + "/level_" + std::to_string(level)); }
    bool open(int level) { return button(level).findChild("Open")->activeInHierarchy(); }
    bool locked(int level) { return button(level).findChild("Locked")->activeInHierarchy(); }
    bool highlighted(int level) {
        const auto* animator = button(level).findChild("Open")->getComponent<engine::Animator>();
        return animator->isActiveAndEnabled() && animator->isInState("Unlocked");
    }
    bool missionOpen(int k) {
        const std::string at = "MenuCanvas/LevelSelection/Missions/mission_" + std::to_string(k);
        const bool shownOpen = find(at + "_open").activeInHierarchy(), shownLocked = find(at + "_locked").activeInHierarchy();
        EXPECT_NE(shownOpen, shownLocked) << "mission " << k << " shows exactly one look";
        return shownOpen;
    }
    game::LevelSelectionScroll& slide() { return *find(levelStrip).getComponent<game::LevelSelectionScroll>(); }
    RectLayout& strip() { return *find(levelStrip).getComponent<RectLayout>(); }
    // Across the screen from the slide's reference point to a level's button.
    float gapToCom1(int level) {
        return button(level).getComponent<RectLayout>()->pivotPosition().x - slide().Com1->pivotPosition().x;
    }
};

TEST_F(LevelSelectionTest, TheUnlockedCountOpensButtonsAndMissionsHighlightsTheNewestAndSlidesToIt) {
    struct Case {
        int unlocked;
        int openButtons;
        int highlight;  // 0: none in the first mission
        int missionsOpen;
        int slideTarget;
    };
    for (const Case c : {Case{1, 1, 1, 1, 1}, Case{5, 5, 5, 1, 5}, Case{20, 20, 20, 1, 20}, Case{21, 21, 21, 2, 21},
                         Case{22, 21, 0, 2, 1}, Case{63, 21, 0, 3, 1}}) {
        SCOPED_TRACE("levels_unlocked = " + std::to_string(c.unlocked));
        openLevelSelection(c.unlocked);
        for (int i = 1; i <= levels; ++i) {
            EXPECT_EQ(open(i), i <= c.openButtons) << "button " << i;
            EXPECT_NE(open(i), locked(i)) << "button " << i << " shows exactly one look";
            EXPECT_EQ(highlighted(i), i == c.highlight) << "button " << i;
        }
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(missionOpen(k), k <= c.missionsOpen) << "mission " << k;
        EXPECT_EQ(slide().UnLocked_Level, c.slideTarget);
        step(30);
        EXPECT_FALSE(slide().start);
        EXPECT_NEAR(gapToCom1(c.slideTarget), 0.0f, 1e-3f) << "the target button sits on Com1";
    }
}

// The highlight is the ring around the newest button's face; the other open buttons show none.
TEST_F(LevelSelectionTest, TheHighlightRingShowsOnlyAroundTheNewestButton) {
    openLevelSelection(4);
    auto ringSize = [&](int level) { return engine::rectOf(*button(level).findChild("Open/Ring")).size.x; };
    EXPECT_GT(ringSize(4), engine::rectOf(button(4)).size.x);
    EXPECT_EQ(ringSize(1), 0.0f);
    EXPECT_EQ(ringSize(3), 0.0f);
}

TEST_F(LevelSelectionTest, ClosingThePanelMidSlidePutsTheStripBackAndOpeningAgainSlidesAgain) {
    prefs().setInt("levels_unlocked", 15);
    load("main_menu");
    step();
    const engine::Vec2 before = strip().anchoredPosition;
    click("play_btn");
    step(8);
    ASSERT_TRUE(slide().start);
    EXPECT_NE(strip().anchoredPosition, before) << "on its way";
    click("level_back_btn");
    EXPECT_EQ(strip().anchoredPosition, before);
    step(30);
    EXPECT_EQ(strip().anchoredPosition, before) << "the slide stopped with the panel";
    click("play_btn");
    step(30);
    EXPECT_NEAR(gapToCom1(15), 0.0f, 1e-3f);
}

// The strip may start anywhere: a button left of Com1 is brought right to it, not pushed farther left.
TEST_F(LevelSelectionTest, TheSlideBringsTheButtonToCom1FromEitherSide) {
    for (const float start : {0.0f, -3000.0f}) {
        SCOPED_TRACE(start);
        prefs().setInt("levels_unlocked", 5);
        load("main_menu");
        step();
        strip().anchoredPosition.x = start;
        click("play_btn");
        step(30);
        EXPECT_NEAR(gapToCom1(5), 0.0f, 1e-3f);
    }
}

// The slide is counted in frames: the strip moves in exactly `frames` frames at any frame time, and ends
// on its goal.
TEST_F(LevelSelectionTest, TheSlideTakesItsFramesWhateverTheFrameTime) {
    for (const double dt : {1.0 / 24.0, 1.0 / 60.0, 1.0 / 240.0}) {
        SCOPED_TRACE(dt);
        prefs().setInt("levels_unlocked", 12);
        load("main_menu");
        world().runFrame(dt);
        click("play_btn");
        int moving = 0;
        for (int i = 0; i < 60; ++i) {
            const engine::Vec2 was = strip().anchoredPosition;
            world().runFrame(dt);
            if (strip().anchoredPosition != was) ++moving;
        }
        EXPECT_EQ(moving, static_cast<int>(slide().frames));
        EXPECT_NEAR(gapToCom1(12), 0.0f, 1e-3f);
    }
}

// A drag on the strip, begun mid-slide: the slide stops, the strip follows the pointer and
// stays where it is let go, and the button under the release starts nothing.
TEST_F(LevelSelectionTest, ADragStopsTheSlideAndMovesTheStrip) {
    openLevelSelection(18);
    step(5);
    ASSERT_TRUE(slide().start);
    const float scale = find("MenuCanvas").getComponent<engine::Canvas>()->scaleFactor();
    const engine::Vec2 from{960, 510};  // the middle of the strip on the screen
    const float was = strip().anchoredPosition.x;
    auto& ui = engine::UISystem::of(world());
    ui.pointerDown(0, from * scale);
    ui.pointerMove(0, (from + engine::Vec2{-120, 0}) * scale);
    EXPECT_FALSE(slide().start);
    step(10);
    ui.pointerUp(0, (from + engine::Vec2{-120, 0}) * scale);
    step(30);
    EXPECT_NEAR(strip().anchoredPosition.x, was - 120, 1e-3f);
    EXPECT_FALSE(find("MenuCanvas/LoadingPanel").activeInHierarchy());
}

// A locked level's button, pressed by a tap on its locked look or clicked by a script, and a level past
// the mission's last, start nothing: the menu stays, the chosen level is untouched and the log says why.
TEST_F(LevelSelectionTest, ALockedLevelStartsNothing) {
    struct Case {
        int unlocked;
        int pressed;
        const char* log;
    };
    for (const Case c : {Case{3, 4, "level 4 is locked: 3 unlocked"}, Case{1, 21, "level 21 is locked: 1 unlocked"},
                         Case{30, 22, "level 22 is not one of the mission's levels (1 to 21)"},
                         Case{5, 0, "level 0 is not one of the mission's levels (1 to 21)"}}) {
        SCOPED_TRACE(c.pressed);
        openLevelSelection(c.unlocked);
        if (c.pressed >= 1 && c.pressed <= levels) {
            EXPECT_TRUE(locked(c.pressed));
            click("level_" + std::to_string(c.pressed));
        } else {
            find("MenuCanvas").getComponent<game::main_menu_1>()->level_btn_pressed(c.pressed);
        }
        EXPECT_TRUE(log_.contains(c.log)) << c.log;
        EXPECT_TRUE(find("MenuCanvas/LevelSelection").activeInHierarchy());
        EXPECT_FALSE(find("MenuCanvas/LoadingPanel").activeInHierarchy());
        EXPECT_EQ(game::game_data::Instance(world()).level_no, 1);
        step(60);
        EXPECT_EQ(world().scenes().activeScene().name, "main_menu");
    }
    // A real tap on the locked look of level 2, where it shows on the screen.
    openLevelSelection(1);
    const engine::Vec2 at = engine::rectOf(button(2)).center();
    const float scale = find("MenuCanvas").getComponent<engine::Canvas>()->scaleFactor();
    auto& ui = engine::UISystem::of(world());
    ui.pointerDown(0, at * scale);
    ui.pointerUp(0, at * scale);
    EXPECT_TRUE(log_.contains("level 2 is locked: 1 unlocked"));
    EXPECT_FALSE(find("MenuCanvas/LoadingPanel").activeInHierarchy());
}

// The snapping strips, across and up and down: five buttons 100 apart from the strip's origin, which
// sits on `center`; the strip glides to button 3.
std::string snapScene(bool across) {
    std::string buttons;
    for (int i = 0; i < 5; ++i) {
        const int at = i * 100 * (across ? 1 : -1);  // the vertical strip runs down, as a list does
        buttons += std::string(i ? "," : "") + R"({"name": "b)" + std::to_string(i) + R"(", "components": [{"type": "RectLayout", "fields": {"anchoredPosition": [)" +
                   (across ? std::to_string(at) + ", 0" : "0, " + std::to_string(at)) + R"(], "sizeDelta": [80, 80]}}, {"type": "Image"}]})";
    }
    std::string list;
    for (int i = 0; i < 5; ++i) list += std::string(i ? ", " : "") + "\"Canvas/View/Strip/b" + std::to_string(i) + "\"";
    const std::string axis = across ? R"("horizontal": true, "vertical": false)" : R"("horizontal": false, "vertical": true)";
    return R"({"entities": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "View", "components": [{"type": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Image"}, {"type": "ScrollView", "fields": {"content": "Canvas/View/Strip", )" + axis + R"(,
          "onBeginDrag": [{"target": "Canvas/View/Strip", "method": "StartDrag"}], "onEndDrag": [{"target": "Canvas/View/Strip", "method": "EndDrag"}]}}],
       "children": [{"name": "Centre", "components": [{"type": "RectLayout", "fields": {"sizeDelta": [0, 0]}}]},
        {"name": "Strip", "components": [{"type": "RectLayout", "fields": {"sizeDelta": [0, 0]}},
          {"type": ")" + (across ? "ScrollRectSnap_CS" : "ScrollRectSnap_vertical") + R"(", "fields": {"panel": "Canvas/View/Strip", "bttn": [)" + list +
           R"(], "center": "Canvas/View/Centre", "unlocked_level": "Canvas/View/Strip/b3"}}],
         "children": [)" + buttons + "]}]}]}]}";
}

class SnapStripTest : public LevelSelectionTest {
protected:
    game::ScrollRectSnap& snap() {
        Entity& s = find("Canvas/View/Strip");
        for (const auto& c : s.components())
            if (auto* strip = dynamic_cast<game::ScrollRectSnap*>(c.get())) return *strip;
        throw std::runtime_error("no snapping strip");
    }
    float along(engine::Vec2 v) const { return across_ ? v.x : v.y; }
    float stripAt() { return along(find("Canvas/View/Strip").getComponent<RectLayout>()->anchoredPosition); }
    float gapToCentre(int i) {
        return along(find("Canvas/View/Strip/b" + std::to_string(i)).getComponent<RectLayout>()->pivotPosition()) -
               along(find("Canvas/View/Centre").getComponent<RectLayout>()->pivotPosition());
    }
    // Frames until the glide is over; -1 when it is not after `limit`.
    int framesToArrive(int limit) {
        for (int i = 1; i <= limit; ++i) {
            step();
            if (snap().first_time) return i;
        }
        return -1;
    }
    // A drag of the strip by `by` canvas units along its axis, with the press held for `heldFrames`.
    void drag(float by, int heldFrames) {
        auto& ui = engine::UISystem::of(world());
        const float scale = find("Canvas").getComponent<engine::Canvas>()->scaleFactor();
        const engine::Vec2 from{300, 300}, to = from + (across_ ? engine::Vec2{by, 0} : engine::Vec2{0, by});
        ui.pointerDown(0, from * scale);
        ui.pointerMove(0, to * scale);
        step(heldFrames);
        ui.pointerUp(0, to * scale);
    }
    bool across_ = true;
};

TEST_F(SnapStripTest, TheGlideBringsTheNewestButtonToTheCentreOnceThenTheStripIsThePlayers) {
    for (const bool across : {true, false}) {
        SCOPED_TRACE(across ? "across" : "up and down");
        across_ = across;
        resources().addScene("strip", snapScene(across));
        load("strip");
        const int frames = framesToArrive(120);
        EXPECT_GT(frames, 5) << "a glide, not a jump";
        EXPECT_NE(frames, -1);
        EXPECT_EQ(gapToCentre(3), 0.0f) << "set exactly on the button once within half a unit";
        step();  // the distances are measured at the start of each frame
        EXPECT_EQ(gapToCentre(3), 0.0f) << "and kept there";
        EXPECT_EQ(snap().distance[3], 0.0f);
        EXPECT_EQ(snap().distance[1], 200.0f);
        EXPECT_EQ(snap().bttnLength, 5);
        EXPECT_EQ(snap().bttnDistance, 100);

        // Let go halfway back: the strip stays where the player left it.
        drag(across ? 150.0f : -150.0f, 1);
        const float left = stripAt();
        EXPECT_FALSE(snap().dragging);
        step(120);
        EXPECT_EQ(stripAt(), left);
        EXPECT_NEAR(gapToCentre(3), across ? 150.0f : -150.0f, 1.0f);

        // Past an end: held there while the press lasts, eased back onto the end once let go.
        drag(across ? 600.0f : -600.0f, 10);
        EXPECT_EQ(stripAt(), left + (across ? 600.0f : -600.0f)) << "held while dragged";
        step(120);
        EXPECT_NEAR(gapToCentre(0), 0.0f, 1.0f) << "back on the first button";

        // Opened again, and with the game paused: across glides again (by a fixed share each frame);
        // the vertical strip glided once for good.
        world().time().setTimeScale(0);
        find("Canvas/View").setActive(false);
        find("Canvas/View").setActive(true);
        step(60);
        EXPECT_NEAR(gapToCentre(across ? 3 : 0), 0.0f, 1.0f);
        world().time().setTimeScale(1);
    }
}

// A drag that begins mid-glide ends the glide: the strip does not pull back toward the button.
TEST_F(SnapStripTest, ADragMidGlideEndsTheGlide) {
    resources().addScene("strip", snapScene(true));
    load("strip");
    step(3);
    ASSERT_FALSE(snap().first_time);
    drag(40, 1);
    const float left = stripAt();
    step(60);
    EXPECT_TRUE(snap().first_time);
    EXPECT_EQ(stripAt(), left);
}

}  // namespace
