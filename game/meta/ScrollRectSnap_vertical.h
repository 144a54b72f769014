#pragma once
// The snapping strip that runs up and down; its glide runs once, before its first frame.
#include "game/meta/ScrollRectSnap.h"

namespace game {

class ScrollRectSnap_vertical : public ScrollRectSnap {
public:
    ScrollRectSnap_vertical() : ScrollRectSnap(Axis::Y) {}
    static void reflect(engine::TypeBuilder<ScrollRectSnap_vertical>& t) { reflectSnap(t); }
};

}  // namespace game
