/*
 * Hands the engine the component types used by panels, moving props, small scene helpers, the
 * tutorial and the scripted sequences. The work is one flat list of calls that share no state, and
 * the class definitions come from the headers included here.
 */
#include "game/decor/DecorUiTypes.h"

#include "engine/data/Reflect.h"
#include "game/decor/CurvePanel.h"
#include "game/decor/LifecycleUtilities.h"
#include "game/decor/Movers.h"
#include "game/decor/ScriptedSequences.h"
#include "game/decor/Spinners.h"
#include "game/decor/tutorial.h"

namespace game {

void registerDecorUiTypes() {
    using engine::registerComponent;
    // CurvePanel itself is not in the list: it has pure virtual methods, so only its concrete
    // subclasses can be created. popup_scaling_disable has its own entry although it derives from
    // popup_scaling.
    registerComponent<curveMove>("curveMove");
    registerComponent<curve_fadeout>("curve_fadeout");
    registerComponent<curve_fadeout_image>("curve_fadeout_image");
    registerComponent<popup_scaling>("popup_scaling");
    registerComponent<popup_scaling_disable>("popup_scaling_disable");

    registerComponent<rotate>("rotate");
    registerComponent<rotation>("rotation");
    registerComponent<SimpleRotate>("SimpleRotate");
    registerComponent<Moving_Boats>("Moving_Boats");
    registerComponent<moving_car_script>("moving_car_script");
    registerComponent<move_towards>("move_towards");
    registerComponent<hint_mover>("hint_mover");

    // The strings match the class names letter for letter, unusual spellings included. Tidying one
    // up would break any lookup that still uses the old text.
    registerComponent<diable_after>("diable_after");
    registerComponent<disbale_parent>("disbale_parent");
    registerComponent<keep_rotation>("keep_rotation");
    registerComponent<infinite_object>("infinite_object");
    registerComponent<fade>("fade");
    registerComponent<on_enable_anim>("on_enable_anim");
    registerComponent<texture_no>("texture_no");
    registerComponent<show_random_texts>("show_random_texts");
    registerComponent<i_button_listner_script>("i_button_listner_script");
    registerComponent<BangBang>("BangBang");

    registerComponent<tutorial>("tutorial");

    registerComponent<tester>("tester");
    registerComponent<tester1>("tester1");
    registerComponent<testing>("testing");
    registerComponent<testing_ins>("testing_ins");
    registerComponent<testing1>("testing1");
}

}  // namespace game
