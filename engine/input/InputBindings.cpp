#include "engine/input/InputBindings.h"

#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"
#include "engine/input/KeyCodec.h"

namespace engine {

void AxisBinding::reflect(TypeBuilder<AxisBinding>& t) {
    t.field("axis", &AxisBinding::axis)
        .field("positive", &AxisBinding::positive)
        .field("negative", &AxisBinding::negative)
        .field("bothHeld", &AxisBinding::bothHeld);
}

void ButtonBinding::reflect(TypeBuilder<ButtonBinding>& t) {
    t.field("key", &ButtonBinding::key).field("button", &ButtonBinding::button);
}

void InputBindings::reflect(TypeBuilder<InputBindings>& t) {
    t.field("axes", &InputBindings::axes).field("buttons", &InputBindings::buttons);
}

const InputBindings* InputBindings::load(Resources& resources) {
    // Registered here, where they are read, so every program that loads bindings can read them.
    using B = AxisBinding::BothHeld;
    registerEnum<B>("AxisBinding.BothHeld", {{"positive", B::Positive}, {"negative", B::Negative}, {"neither", B::Neither}});
    registerRecord<AxisBinding>("AxisBinding");
    registerRecord<ButtonBinding>("ButtonBinding");
    registerRecord<InputBindings>("InputBindings");
    return resources.asset<InputBindings>(assetName);
}

}  // namespace engine
