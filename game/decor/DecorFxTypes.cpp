/*
 * Pairs effect component classes with the text names under which they are registered with the
 * engine. It keeps no state of its own; a new effect needs its header included here and its own
 * line in the list.
 */
#include "game/decor/DecorFxTypes.h"

#include "engine/data/Reflect.h"
#include "game/decor/AnimateSpriteSheet.h"
#include "game/decor/ButtonFlicker.h"
#include "game/decor/FlickerEffect.h"
#include "game/decor/HDRColorChange.h"
#include "game/decor/ImageEffects.h"
#include "game/decor/SimpleBlobShadow.h"
#include "game/decor/UvScroll.h"
#include "game/decor/example.h"

namespace game {

void registerDecorFxTypes() {
    using engine::registerComponent;
    // The name is a separate string, so renaming the class alone leaves the registered name as it
    // was.
    registerComponent<UvScroll>("UvScroll");
    registerComponent<AnimateSpriteSheet>("AnimateSpriteSheet");
    registerComponent<FlickerEffect>("FlickerEffect");
    registerComponent<ButtonFlicker>("ButtonFlicker");
    registerComponent<SimpleBlobShadow>("SimpleBlobShadow");
    registerComponent<HDRColorChange>("HDRColorChange");
    registerComponent<example>("example");
    registerComponent<ImageEffects>("ImageEffects");
}

}  // namespace game
