#pragma once
// The snapping strip that runs across; its glide to the newest button runs again on every opening.
#include "game/meta/ScrollRectSnap.h"

namespace game {

class ScrollRectSnap_CS : public ScrollRectSnap {
public:
    ScrollRectSnap_CS() : ScrollRectSnap(Axis::X) {}
    void onActivate() override { first_time = false; }
    static void reflect(engine::TypeBuilder<ScrollRectSnap_CS>& t) { reflectSnap(t); }
};

}  // namespace game
