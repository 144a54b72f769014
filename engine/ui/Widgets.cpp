/*
 * Loads bindings from content and turns pointer calls into widget changes and announcements.
 * Slider and Toggle store the new state first, then run their content bindings in order, then
 * raise the event for code listeners, so whoever hears of a change reads the new value. Setting
 * the value a widget already has announces nothing. A binding reaches its target as a message by
 * method name, carrying either its own argument or the widget's value.
 */
#include "engine/ui/Widgets.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/object/Entity.h"
#include "engine/ui/RectLayout.h"

namespace engine {

// This specialization has to stand before the reflect functions below, whose binding lists need
// it; C++ does not allow one to be declared after its first use.
template <>
struct Codec<UiBinding> {
    static void read(UiBinding& out, const Json& j, ReadContext& ctx) {
        if (!j.is_object()) ctx.fail("expected a binding {\"target\", \"method\", ...}, got " + jsonKindName(j));
        int args = 0;
        for (auto it = j.begin(); it != j.end(); ++it) {
            ReadContext::At at(ctx, it.key());
            const std::string& k = it.key();
            if (k == "target") {
                Codec<Ref<Entity>>::read(out.target, it.value(), ctx);
            } else if (k == "method") {
                std::string method;
                Codec<std::string>::read(method, it.value(), ctx);
                out.method = Name(method);
            } else if (k == "bool" || k == "int" || k == "float" || k == "string" || k == "entity") {
                // The five argument keys share this count, so "int" together with "bool" is
                // refused as well.
                if (++args > 1) ctx.fail("a binding carries one argument at most");
                if (k == "bool") {
                    bool v = false;
                    Codec<bool>::read(v, it.value(), ctx);
                    out.arg = v;
                } else if (k == "int") {
                    int v = 0;
                    Codec<int>::read(v, it.value(), ctx);
                    out.arg = v;
                } else if (k == "float") {
                    float v = 0;
                    Codec<float>::read(v, it.value(), ctx);
                    out.arg = v;
                } else if (k == "string") {
                    std::string v;
                    Codec<std::string>::read(v, it.value(), ctx);
                    out.arg = v;
                } else {
                    // Paths resolve once the whole file is built, into the argument where it stays.
                    out.arg = Ref<Entity>();
                    // std::get needs the Ref<Entity> stored just above; with another type in the
                    // argument it would throw. Reading into a local and copying it, as the other
                    // kinds do, would leave the later path resolution with the wrong object.
                    Codec<Ref<Entity>>::read(std::get<Ref<Entity>>(out.arg), it.value(), ctx);
                }
                // An argument in content replaces the widget's value: a slider binding with "int":
                // 1 sends 1 at every change, and one without an argument sends the slider's float.
                out.passesValue = false;
            } else {
                ctx.fail("a binding has no key '" + k + "'");
            }
        }
        // Checked after the loop because the keys can come in any order. A target is not demanded
        // here; invoke logs when there is none.
        if (out.method.empty()) ctx.fail("a binding needs a \"method\"");
    }
};

void UiBinding::invoke(const MessageArg& value) const {
    Entity* e = target.get();
    if (!e) {
        log::error("interface binding '" + method.str() + "' has no target");
        return;
    }
    // For a Button or ScrollView binding without an argument, the value passed on is an empty
    // MessageArg.
    e->sendMessage(method, passesValue ? value : arg, Receiver::Required);
}

void Image::reflect(TypeBuilder<Image>& t) {
    t.field("color", &Image::color)
        .field("raycastTarget", &Image::raycastTarget)
        .field("sprite", &Image::sprite)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount, engine::within(0.0, 1.0))
        .field("preserveAspect", &Image::preserveAspect);
}

// Clamped both ways, so a fill written around setFill is still read in range; nothing fills from NaN.
void Image::setFill(float amount) { fillAmount = std::isnan(amount) ? 0.0f : mathf::clamp01(amount); }

float Image::fill() const { return std::isnan(fillAmount) ? 0.0f : mathf::clamp01(fillAmount); }

void Text::reflect(TypeBuilder<Text>& t) {
    t.field("color", &Text::color)
        .field("raycastTarget", &Text::raycastTarget)
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize, engine::within(1, 1000))
        .field("alignment", &Text::alignment)
        .field("bold", &Text::bold);
}

void Button::reflect(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable).field("onClick", &Button::onClickBindings);
}

void Button::press() {
    // Checked here and not in onPointerClick, so code that calls press() directly is held to the
    // same rule.
    if (!interactable || !isActiveAndEnabled()) return;
    const Ref<Button> self(this);
    for (const UiBinding& b : onClickBindings) {
        b.invoke({});
        // A binding may destroy this button, and with it the list being walked, so the loop must
        // not go on and onClick must not be raised.
        if (!self) return;
    }
    onClick.raise();
}

void Button::onPointerClick(const PointerData&) { press(); }

void Slider::reflect(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("interactable", &Slider::interactable)
        .field("value", &Slider::value_)
        .field("fill", &Slider::fill)
        .field("onValueChanged", &Slider::onValueChangedBindings);
}

float Slider::clampValue(float v) const {
    // Taking the lower and the higher limit lets minValue lie above maxValue: a slider from 10 to
    // 0 clamps to the range 0 to 10 and runs backwards.
    v = mathf::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    showFill();
}

// The image is optional, so an empty fill is skipped. setFill gets the position between the
// limits, not the value: 5 on a slider from 0 to 20 fills 0.25.
void Slider::showFill() {
    if (Image* image = fill.get()) image->setFill(normalizedValue());
}

// Content writes value_ directly, without setValue, so the image has to be brought into line once
// at the start.
void Slider::onStart() { showFill(); }

void Slider::setValue(float v) {
    const float next = clampValue(v);
    // Compared after clamping and rounding, so small drags on a whole-number slider stay quiet:
    // 3.2 and 3.4 both give 3 and announce once at most. It also stops a listener that sets the
    // same value again from looping.
    if (next == value_) return;
    value_ = next;
    showFill();
    for (const UiBinding& b : onValueChangedBindings) b.invoke(value_);
    onValueChanged.raise(value_);
}

float Slider::normalizedValue() const { return mathf::inverseLerp(minValue, maxValue, value_); }

// A press moves the slider to the pointer at once, by the same path as a drag.
void Slider::onPointerDown(const PointerData& pointer) { onDrag(pointer); }

void Slider::onDrag(const PointerData& pointer) {
    if (!interactable) return;
    const Rect r = rectOf(entity());
    // An empty rectangle has no position to read, and the division below needs a width above zero.
    if (r.size.x <= 0) return;
    // With limits 0 and 10 and a rectangle from x = 100, 200 wide, a pointer at 150 gives 0.25 and
    // so 2.5. A pointer beyond the ends is brought back by the clamp in setValue.
    setValue(mathf::lerp(minValue, maxValue, (pointer.position.x - r.min.x) / r.size.x));
}

void Toggle::reflect(TypeBuilder<Toggle>& t) {
    t.field("interactable", &Toggle::interactable)
        .field("isOn", &Toggle::isOn_)
        .field("onValueChanged", &Toggle::onValueChangedBindings);
}

void Toggle::setIsOn(bool on) {
    // The early return keeps two toggles that set each other from calling back and forth without
    // end.
    if (on == isOn_) return;
    isOn_ = on;
    for (const UiBinding& b : onValueChangedBindings) b.invoke(isOn_);
    onValueChanged.raise(isOn_);
}

void Toggle::onPointerClick(const PointerData&) {
    // interactable stops the pointer only; code can still change the toggle through setIsOn.
    if (interactable) setIsOn(!isOn_);
}

void ScrollView::reflect(TypeBuilder<ScrollView>& t) {
    t.field("content", &ScrollView::content)
        .field("horizontal", &ScrollView::horizontal)
        .field("vertical", &ScrollView::vertical)
        .field("onBeginDrag", &ScrollView::onBeginDragBindings)
        .field("onEndDrag", &ScrollView::onEndDragBindings);
}

void ScrollView::onBeginDrag(const PointerData&) {
    // Set before the bindings run, so they already see dragging() as true, and UISystem's onDrag
    // for the same move shifts the strip.
    dragging_ = true;
    const Ref<ScrollView> self(this);
    for (const UiBinding& b : onBeginDragBindings) {
        b.invoke({});
        // A binding may destroy the view and its list, so the loop stops there.
        if (!self) return;
    }
}

// Moves before the press travelled the threshold are a tap trembling, and leave the strip where it is.
void ScrollView::onDrag(const PointerData& pointer) {
    // With two moves of 6 units to the right, the first is ignored; the second reaches 12, past
    // the threshold of 10, and moves the strip by its own 6 units, not by 12.
    if (!dragging_) return;
    if (RectLayout* strip = content.get())
        strip->anchoredPosition += Vec2{horizontal ? pointer.delta.x : 0.0f, vertical ? pointer.delta.y : 0.0f};
}

void ScrollView::onEndDrag(const PointerData& pointer) {
    // The release carries its own delta and UISystem sends no separate drag for it, so the last
    // movement is applied here. This must come before dragging_ is cleared, or onDrag would ignore
    // it.
    onDrag(pointer);
    // Cleared before the bindings run, so a rule they start sees the strip as released.
    dragging_ = false;
    const Ref<ScrollView> self(this);
    for (const UiBinding& b : onEndDragBindings) {
        b.invoke({});
        if (!self) return;
    }
}

// Registers the method under the name that a binding's "method" must give to reach it.
void PanelSwitch::reflect(TypeBuilder<PanelSwitch>& t) { t.method("SetActive", &PanelSwitch::SetActive); }

// Hiding the entity makes it inactive, so UISystem no longer finds it by name or by touch; the
// button that shows it again has to be outside it.
void PanelSwitch::SetActive(bool active) { entity().setActive(active); }

}  // namespace engine
