// Interface widgets: layout, pointer routing, bindings, sliders, toggles and clicks by name.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "TraceRecorder.h"
#include "engine/EngineTypes.h"
#include "engine/input/InputScript.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widgets.h"

namespace {

using engine::Button;
using engine::Entity;
using engine::PointerPhase;
using engine::RectLayout;
using engine::Vec2;

// Records each call made through a binding as a line of text, in order, so a test can compare the
// whole sequence and also notice calls that should not have happened. The methods take different
// argument types, to cover what a binding can pass.
class Menu : public engine::Component {
public:
    std::vector<std::string> got;
    void Play() { got.push_back("play"); }
    void Level(int n) { got.push_back("level " + std::to_string(n)); }
    // std::to_string writes a float with six decimals, which is why tests expect "volume
    // 7.000000".
    void Volume(float v) { got.push_back("volume " + std::to_string(v)); }
    void Mute(bool on) { got.push_back(on ? "mute on" : "mute off"); }
    // An empty reference is recorded as "nothing", so a binding that failed to pass its entity
    // shows up in the comparison and does not crash.
    void Pressed(engine::Ref<Entity> button) { got.push_back("pressed " + (button ? button->name() : std::string("nothing"))); }
    void DragBegan() { got.push_back("drag began"); }
    void DragEnded() { got.push_back("drag ended"); }
    // Bindings in the scenes below name these strings, so a method missing here could not be
    // called from content.
    static void reflect(engine::TypeBuilder<Menu>& t) {
        t.method("Play", &Menu::Play).method("Level", &Menu::Level).method("Volume", &Menu::Volume).method("Mute", &Menu::Mute);
        t.method("Pressed", &Menu::Pressed).method("DragBegan", &Menu::DragBegan).method("DragEnded", &Menu::DragEnded);
    }
};

// A 1920 x 1080 canvas with a menu holder, a button at the centre (400 x 200) and a full-screen image
// drawn over it that does not catch touches.
constexpr const char* menuScene = R"({"entities": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "Menu"}], "children": [
    {"name": "play_btn", "components": [
      {"type": "RectLayout", "fields": {"sizeDelta": [400, 200]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"onClick": [{"target": "Canvas", "method": "Play"}, {"target": "Canvas", "method": "Level", "int": 3}]}}]},
    {"name": "volume", "components": [
      {"type": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [1000, 50]}},
      {"type": "Image"},
      {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 5,
                                    "onValueChanged": [{"target": "Canvas", "method": "Volume"}]}}]},
    {"name": "mute", "components": [
      {"type": "RectLayout", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [100, 100]}},
      {"type": "Image"},
      {"type": "Toggle", "fields": {"onValueChanged": [{"target": "Canvas", "method": "Mute"}]}}]},
    {"name": "overlay", "components": [
      {"type": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "Image", "fields": {"color": [0, 0, 0, 0.3], "raycastTarget": false}}]}
  ]}
]})";

// Pointer events for the next frame, fed as a device would.
class PendingPointers : public engine::InputSource {
public:
    std::vector<engine::PointerEvent> events;
    // Hands over everything queued, in order, in one frame. The list is then cleared; otherwise a
    // press would repeat on every later step.
    void feed(engine::Input& input, std::uint64_t) override {
        for (const auto& e : events) input.addPointerEvent(e);
        events.clear();
    }
};

class UiTest : public testing_support::WorldTest {
protected:
    UiTest() {
        engine::registerEngineTypes();
        // The scene that SetUp loads names "Menu" as a component type, so the type has to be
        // registered before then.
        engine::registerComponent<Menu>("Menu");
    }
    void SetUp() override {
        loadScene("menu", menuScene);
        // Device input is replaced by the queue, so what a test queues is what the widgets get.
        world().setInputSource(&pointers_);
    }

    Entity* widget(const std::string& name) { return world().find("Canvas/" + name); }
    // Looked up on each call, so it also serves the tests that load another scene with a Canvas
    // and a Menu of its own.
    Menu& menu() { return *world().find("Canvas")->getComponent<Menu>(); }
    // This queues the event and nothing more; a widget reacts at the next step().
    void pointer(PointerPhase phase, Vec2 at, int id = 0) { pointers_.events.push_back({id, phase, at}); }
    // Press and release arrive in the same frame, which must still count as a click.
    void tap(Vec2 at) {
        pointer(PointerPhase::Down, at);
        pointer(PointerPhase::Up, at);
        step();
    }

    PendingPointers pointers_;
};

TEST_F(UiTest, LayoutFollowsAnchorsPivotAndScale) {
    const RectLayout* volume = widget("volume")->getComponent<RectLayout>();
    // The origin is the lower left corner and y grows upwards, so a widget anchored there with its
    // pivot at zero starts at its anchoredPosition.
    EXPECT_EQ(volume->rect().min, (Vec2{100, 100}));
    EXPECT_EQ(volume->rect().size, (Vec2{1000, 50}));
    const engine::Rect mute = engine::rectOf(*widget("mute"));
    // Anchored by its upper right corner: 1920 - 100 = 1820 and 1080 - 100 = 980.
    EXPECT_EQ(mute.min, (Vec2{1820, 980}));
    Entity* play = widget("play_btn");
    play->transform().setLocalScale({0.5f, 0.5f, 1});
    // Scaling works about the pivot, here the centre (960, 540). At half scale the button is 200 x
    // 100, so its corner is at 960 - 100 = 860 and 540 - 50 = 490. The new rectangle is read with
    // no step in between.
    EXPECT_EQ(engine::rectOf(*play).min, (Vec2{860, 490}));
    EXPECT_EQ(engine::rectOf(*play).size, (Vec2{200, 100}));
}

TEST_F(UiTest, TheCanvasScalesWithTheScreenAndPointersFollow) {
    // Half the design width and height gives a factor of 0.5, while size() stays in canvas units.
    // Pointers arrive in screen pixels, so (480, 270) has to be divided by 0.5 to land on (960,
    // 540).
    engine::RenderSystem::of(world()).setScreenSize(960, 540);
    const auto* canvas = world().find("Canvas")->getComponent<engine::Canvas>();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(canvas->size(), (Vec2{1920, 1080}));
    tap({480, 270});  // the screen's centre is the button
    EXPECT_EQ(menu().got, (std::vector<std::string>{"play", "level 3"}));
}

TEST_F(UiTest, ATapThroughAnImageThatCatchesNothingReachesTheButtonBelow) {
    tap({960, 540});
    // One click runs the button's bindings in the order they are listed.
    EXPECT_EQ(menu().got, (std::vector<std::string>{"play", "level 3"}));
    EXPECT_EQ(engine::UISystem::of(world()).hitTest({960, 540}), widget("play_btn"));
    // Just the overlay covers this point, and since it does not catch touches, nothing is hit.
    EXPECT_EQ(engine::UISystem::of(world()).hitTest({10, 1070}), nullptr);
}

TEST_F(UiTest, AClickNeedsTheReleaseOverThePressedWidget) {
    pointer(PointerPhase::Down, {960, 540});
    // The button spans 760 to 1160 across and 440 to 640 up, so this point is well outside it.
    pointer(PointerPhase::Move, {100, 1000});
    pointer(PointerPhase::Up, {100, 1000});
    step();
    EXPECT_TRUE(menu().got.empty());
    // Pressing outside and releasing on the button is not a click either.
    pointer(PointerPhase::Down, {10, 1070});
    pointer(PointerPhase::Up, {960, 540});
    step();
    EXPECT_TRUE(menu().got.empty());
}

TEST_F(UiTest, ButtonsThatAreNotInteractableOrInactiveDoNothing) {
    auto* button = widget("play_btn")->getComponent<Button>();
    button->interactable = false;
    tap({960, 540});
    // Switched back on before the entity is made inactive, so the second tap tests that cause
    // alone.
    button->interactable = true;
    button->entity().setActive(false);
    tap({960, 540});
    // A click by name is refused as well, and its result says so.
    EXPECT_FALSE(engine::UISystem::of(world()).click("play_btn"));
    EXPECT_TRUE(menu().got.empty());
}

TEST_F(UiTest, SlidersFollowTheDragClampAndRound) {
    auto* slider = widget("volume")->getComponent<engine::Slider>();
    EXPECT_EQ(slider->value(), 5);
    // The slider starts at x = 100 and is 1000 wide, so 830 is 0.73 of the way: 7.3 on a range of
    // 0 to 10, rounded to 7 because of wholeNumbers.
    pointer(PointerPhase::Down, {100 + 730, 120});  // 73 % along
    pointer(PointerPhase::Move, {100 + 2000, 120});  // dragged past the end
    // Far outside the slider's rectangle, yet the pointer still belongs to it. The value is
    // already 10, so this move sends no further notification, and two are expected in all.
    pointer(PointerPhase::Move, {2200, 800});        // drags keep going where the press went
    pointer(PointerPhase::Up, {2200, 800});
    step();
    EXPECT_EQ(slider->value(), 10);
    EXPECT_EQ(menu().got, (std::vector<std::string>{"volume 7.000000", "volume 10.000000"}));
    // Rounding applies here too: 2.4 becomes 2, which is 0.2 of the range. The bindings are not
    // called, so the count stays at 2.
    slider->setValueWithoutNotify(2.4f);
    EXPECT_EQ(slider->value(), 2);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.2f);
    EXPECT_EQ(menu().got.size(), 2u);
}

TEST_F(UiTest, TogglesFlipOnClickAndPassTheirValue) {
    auto* toggle = widget("mute")->getComponent<engine::Toggle>();
    // The middle of the toggle, 50 units in from (1820, 980) both ways.
    tap({1870, 1030});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(engine::UISystem::of(world()).click("mute"));
    EXPECT_FALSE(toggle->isOn());
    // Changes the state without calling the bindings, so no third entry appears below.
    toggle->setIsOnWithoutNotify(true);
    EXPECT_EQ(menu().got, (std::vector<std::string>{"mute on", "mute off"}));
}

TEST_F(UiTest, ScriptsClickByNameAndAnUnknownNameIsLogged) {
    std::string error;
    // Each line starts with the frame it acts on, and quotes let a name hold a space.
    auto script = engine::InputScript::parse("0 click play_btn\n1 click \"no such\"\n", error);
    ASSERT_TRUE(script) << error;
    world().setInputSource(&*script);
    // Two steps cover frames 0 and 1, and so both clicks.
    step(2);
    // The script is a local object and the world holds its address, so it has to be let go before
    // the script is destroyed.
    world().setInputSource(nullptr);
    EXPECT_EQ(menu().got, (std::vector<std::string>{"play", "level 3"}));
    EXPECT_TRUE(log_.contains("no active interface entity named 'no such'"));
}

TEST_F(UiTest, BindingsInContentAreChecked) {
    resources().addScene("bad", R"({"entities": [{"name": "b", "components": [{"type": "Button", "fields": {"onClick": [{"target": "b"}]}}]}]})");
    // A broken binding is found as the scene loads, not at the first click, and it fails the whole
    // load.
    EXPECT_FALSE(world().scenes().loadNow("bad"));
    EXPECT_TRUE(log_.contains("a binding needs a \"method\""));
    // Giving both "int" and "bool" is refused because a binding passes a single argument.
    resources().addScene("two", R"({"entities": [{"name": "b", "components": [{"type": "Button", "fields": {"onClick": [{"target": "b", "method": "X", "int": 1, "bool": true}]}}]}]})");
    EXPECT_FALSE(world().scenes().loadNow("two"));
    EXPECT_TRUE(log_.contains("one argument at most"));
}

// A settings panel: a toggle button that passes itself, a volume bar whose fill shows its slider's value,
// and a close button that hides the panel through its switch.
TEST_F(UiTest, BindingsPassEntitiesSliderFillsFollowAndPanelsCloseThemselves) {
    loadScene("settings", R"({"entities": [
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "Menu"}], "children": [
        {"name": "Panel", "components": [{"type": "PanelSwitch"}], "children": [
          {"name": "music_btn", "components": [{"type": "RectLayout"}, {"type": "Image"},
            {"type": "Button", "fields": {"onClick": [{"target": "Canvas", "method": "Pressed", "entity": "Canvas/Panel/music_btn"}]}}]},
          {"name": "bar", "components": [{"type": "RectLayout"}, {"type": "Image"},
            {"type": "Slider", "fields": {"minValue": 0, "maxValue": 4, "value": 1, "fill": "Canvas/Panel/bar/Fill"}}],
           "children": [{"name": "Fill", "components": [{"type": "Image", "fields": {"type": "Filled"}}]}]},
          {"name": "close", "components": [{"type": "RectLayout"}, {"type": "Image"},
            {"type": "Button", "fields": {"onClick": [{"target": "Canvas/Panel", "method": "SetActive", "bool": false}]}}]}
        ]}
      ]}
    ]})");
    // After a step the fill shows the value the slider had in content: 1 on a range of 0 to 4 is
    // 0.25.
    step();
    auto* fill = world().find("Canvas/Panel/bar/Fill")->getComponent<engine::Image>();
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);
    // 9 is clamped to 4, so the bar is full, and the fill follows at once with no step.
    world().find("Canvas/Panel/bar")->getComponent<engine::Slider>()->setValue(9);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
    auto& ui = engine::UISystem::of(world());
    EXPECT_TRUE(ui.click("music_btn"));
    // The binding's "entity" path is resolved to the entity itself, which is how one handler can
    // tell which button was pressed.
    EXPECT_EQ(menu().got, (std::vector<std::string>{"pressed music_btn"}));
    // The panel is switched off from inside the click of a button it holds, so the click has to
    // cope with its own button becoming inactive.
    EXPECT_TRUE(ui.click("close"));
    EXPECT_FALSE(world().find("Canvas")->findChild("Panel")->activeSelf());
}

// Named panels: showing and hiding one (itself or by its parent) is traced from the activation hooks,
// and one hidden in content says nothing until it shows.
TEST_F(UiTest, APanelTracesEachTimeItShowsOrHides) {
    // Created before the scene loads, because the first expected event, Main showing, happens
    // during the load.
    testing_support::TraceRecorder trace;
    loadScene("panels", R"({"entities": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Main", "components": [{"type": "Panel"}]},
        {"name": "Dialog", "active": false, "components": [{"type": "Panel"}]},
        {"name": "Plain"}]}]})");
    Entity& canvas = *world().find("Canvas");
    Entity& dialog = *canvas.findChild("Dialog");
    dialog.setActive(true);
    dialog.setActive(true);  // no change, no event
    // Plain has no Panel component, so hiding it leaves no trace.
    canvas.findChild("Plain")->setActive(false);
    // Neither panel is switched off itself, but both stop being active with their parent, and each
    // reports it, in child order.
    canvas.setActive(false);
    EXPECT_EQ(trace.of("panel"), (std::vector<std::string>{
                                     "panel name='Main' shown=true", "panel name='Dialog' shown=true",
                                     "panel name='Main' shown=false", "panel name='Dialog' shown=false"}));
}

// A fill set from code stays within [0, 1], and one written past the setter still reads in range.
TEST_F(UiTest, AnImageFillIsKeptWithinZeroAndOne) {
    engine::Image& image = *widget("play_btn")->getComponent<engine::Image>();
    struct Case {
        float set, read;
    };
    // NaN needs its own case: it compares false with both limits, so an ordinary clamp would let
    // it through. Here it must become 0.
    for (const Case c : {Case{0.25f, 0.25f}, Case{-0.5f, 0.0f}, Case{1.5f, 1.0f}, Case{std::nanf(""), 0.0f},
                         Case{-std::numeric_limits<float>::infinity(), 0.0f}}) {
        image.setFill(c.set);
        // The setter clamps what it stores, so code that reads the field directly sees a value in
        // range too.
        EXPECT_EQ(image.fillAmount, c.read) << c.set;
        EXPECT_EQ(image.fill(), c.read) << c.set;
    }
    // A direct write skips the setter, so fill() has to clamp again when it reads.
    image.fillAmount = 7;
    EXPECT_EQ(image.fill(), 1.0f);
}

// A strip dragged across its view: a press that trembles less than the threshold is still a tap on the
// button it holds; one that travels is a drag, which carries the strip along its axis, is told to the
// bindings as it begins and ends, and clicks nothing.
TEST_F(UiTest, AScrollViewDragsItsStripAndADragIsNoClick) {
    loadScene("strip", R"({"entities": [
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "Menu"}], "children": [
        {"name": "View", "components": [
          {"type": "RectLayout", "fields": {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [0, 300]}},
          {"type": "Image"},
          {"type": "ScrollView", "fields": {"content": "Canvas/View/Strip", "onBeginDrag": [{"target": "Canvas", "method": "DragBegan"}],
                                            "onEndDrag": [{"target": "Canvas", "method": "DragEnded"}]}}],
         "children": [{"name": "Strip", "components": [{"type": "RectLayout", "fields": {"sizeDelta": [0, 0]}}], "children": [
           {"name": "cell", "components": [{"type": "RectLayout", "fields": {"sizeDelta": [200, 200]}}, {"type": "Image"},
             {"type": "Button", "fields": {"onClick": [{"target": "Canvas", "method": "Level", "int": 7}]}}]}]}]}]}]})");
    const RectLayout& strip = *world().find("Canvas/View/Strip")->getComponent<RectLayout>();
    pointer(PointerPhase::Down, {960, 540});
    // 4 across and 3 up is a distance of 5, which is still within the tap threshold.
    pointer(PointerPhase::Move, {964, 543});
    pointer(PointerPhase::Up, {964, 543});
    step();
    EXPECT_EQ(menu().got, (std::vector<std::string>{"level 7"})) << "a trembling tap";
    // The small movement is not applied to the strip either, so a tap never nudges it.
    EXPECT_EQ(strip.anchoredPosition, (Vec2{0, 0}));

    // Emptied so that the drag's calls can be compared on their own.
    menu().got.clear();
    pointer(PointerPhase::Down, {960, 540});
    // Now past the threshold, so the press turns into a drag and the button loses its click. The
    // second move does not report another beginning.
    pointer(PointerPhase::Move, {930, 560});
    pointer(PointerPhase::Move, {900, 500});
    step();
    EXPECT_EQ(menu().got, (std::vector<std::string>{"drag began"}));
    // The offset is measured from the press, not from where the drag was recognised: 900 - 960 =
    // -60. The vertical part of the moves is dropped.
    EXPECT_EQ(strip.anchoredPosition, (Vec2{-60, 0})) << "across only";
    // Released where it was pressed, over the same button, which would be a click had the press
    // not become a drag.
    pointer(PointerPhase::Up, {960, 540});
    step();
    EXPECT_EQ(menu().got, (std::vector<std::string>{"drag began", "drag ended"})) << "and no click";
    // The release position moves the strip too: 960 - 960 brings it back to 0.
    EXPECT_EQ(strip.anchoredPosition, (Vec2{0, 0}));
}

}  // namespace
