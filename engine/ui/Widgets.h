#pragma once
// The interface's widgets: images and text that draw, and buttons, sliders and toggles that act.
// Bindings call a method by name (with an optional argument) on an entity of the same scene, as set in
// content: {"target": "Canvas/Menu", "method": "play_btn_presssed", "int": 1}; an "entity" argument is a
// path like a target's ({"target": "Canvas", "method": "music_clicked", "entity": "Canvas/MusicBtn"}).
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Color.h"
#include "engine/message/MessageArg.h"
#include "engine/message/Multicast.h"
#include "engine/object/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

struct Texture;
template <class T>
class TypeBuilder;

struct UiBinding {
    Ref<Entity> target;
    Name method;
    MessageArg arg;
    // A binding without its own argument passes the widget's value (a slider's float, a toggle's bool).
    bool passesValue = true;

    void invoke(const MessageArg& value) const;
};

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;  // catches touches
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    std::string sprite;  // a picture of the content's sprites/ folder; empty: a plain rectangle
    std::shared_ptr<const Texture> texture;  // a picture made at run time; drawn instead of the sprite
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    // Content gives it within [0, 1]. Code sets it through setFill, which keeps it there, and a rule reads
    // fill(), which is in range even after a direct write, so a wait for exactly 0 always ends.
    float fillAmount = 1.0f;
    bool preserveAspect = false;

    void setFill(float amount);
    float fill() const;

    static void reflect(TypeBuilder<Image>& t);
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;

    static void reflect(TypeBuilder<Text>& t);
};

class Button : public Component, public PointerClickHandler {
public:
    bool interactable = true;
    std::vector<UiBinding> onClickBindings;  // content field "onClick"
    Multicast<> onClick;

    // Runs the bindings and the event, as a click does.
    void press();
    void onPointerClick(const PointerData& pointer) override;
    static void reflect(TypeBuilder<Button>& t);
};

class Slider : public Component, public PointerDownHandler, public DragHandler {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    // A filled image that shows the value (its fill follows the slider from start); optional.
    Ref<Image> fill;
    std::vector<UiBinding> onValueChangedBindings;  // content field "onValueChanged"
    Multicast<float> onValueChanged;

    float value() const { return value_; }
    // Clamped (and rounded for whole numbers); announces a change.
    void setValue(float v);
    // Sets without announcing, as the scene's own set-up does.
    void setValueWithoutNotify(float v);
    float normalizedValue() const;

    void onStart() override;
    void onPointerDown(const PointerData& pointer) override;
    void onDrag(const PointerData& pointer) override;
    static void reflect(TypeBuilder<Slider>& t);

private:
    float clampValue(float v) const;
    void showFill();
    float value_ = 0;
};

class Toggle : public Component, public PointerClickHandler {
public:
    bool interactable = true;
    std::vector<UiBinding> onValueChangedBindings;  // content field "onValueChanged"
    Multicast<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { isOn_ = on; }

    void onPointerClick(const PointerData& pointer) override;
    static void reflect(TypeBuilder<Toggle>& t);

private:
    bool isOn_ = false;
};

class RectLayout;

// A strip the pointer drags: a drag anywhere on the view moves the `content` layout with the pointer,
// along the axes allowed, and the bindings hear when a drag begins and ends, so the strip's own rules
// (a slide, a snap) know when the player has taken it.
class ScrollView : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    Ref<RectLayout> content;
    bool horizontal = true, vertical = false;
    std::vector<UiBinding> onBeginDragBindings;  // content field "onBeginDrag"
    std::vector<UiBinding> onEndDragBindings;    // content field "onEndDrag"

    bool dragging() const { return dragging_; }

    void onBeginDrag(const PointerData& pointer) override;
    void onDrag(const PointerData& pointer) override;
    void onEndDrag(const PointerData& pointer) override;
    void onDeactivate() override { dragging_ = false; }
    static void reflect(TypeBuilder<ScrollView>& t);

private:
    bool dragging_ = false;
};

// Shows or hides its own entity when a binding asks: a panel that buttons open and close directly.
class PanelSwitch : public Component {
public:
    void SetActive(bool active);
    static void reflect(TypeBuilder<PanelSwitch>& t);
};

}  // namespace engine
