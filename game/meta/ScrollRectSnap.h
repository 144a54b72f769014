#pragma once
// What the two snapping strips share (ScrollRectSnap_CS across, ScrollRectSnap_vertical up and down):
// every frame the distance of each button from `center`; when the player lets go, the strip is eased
// back inside its ends; and once after it opens, a glide that brings `unlocked_level` to `center` and
// then leaves the strip to the player. The glide ends when the strip is within half a unit of its goal
// (where it is set exactly) or when a drag begins.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "engine/ui/RectLayout.h"

namespace engine {
class Entity;
}  // namespace engine

namespace game {

class ScrollRectSnap : public engine::Component {
public:
    enum class Axis { X, Y };

    engine::Ref<engine::RectLayout> panel;  // the strip that moves
    std::vector<engine::Ref<engine::RectLayout>> bttn;
    engine::Ref<engine::RectLayout> center;
    engine::Ref<engine::RectLayout> unlocked_level;  // the button to glide to
    bool first_time = false;  // the glide is over
    std::vector<float> distance, distReposition;  // per button
    bool dragging = false;
    int bttnDistance = 0, bttnLength = 0;

    // Closer than this, the glide is done and the strip is set on its goal.
    static constexpr float arrival = 0.5f;

    // Bound to the strip's drag.
    void StartDrag();
    void EndDrag();
    // Sets the button the strip glides to, by its layout rectangle.
    void unlocked_level_is(engine::Ref<engine::Entity> button);

    void onStart() override;
    void onFrame() override;
    // A drag the panel's closing cut short never reports its end.
    void onDeactivate() override { dragging = false; }

protected:
    explicit ScrollRectSnap(Axis axis) : axis_(axis) {}

    template <class T>
    static void reflectSnap(engine::TypeBuilder<T>& t) {
        t.field("panel", &ScrollRectSnap::panel)
            .field("bttn", &ScrollRectSnap::bttn)
            .field("center", &ScrollRectSnap::center)
            .field("unlocked_level", &ScrollRectSnap::unlocked_level)
            .method("StartDrag", &ScrollRectSnap::StartDrag)
            .method("EndDrag", &ScrollRectSnap::EndDrag)
            .method("unlocked_level_is", &ScrollRectSnap::unlocked_level_is);
    }

private:
    float along(engine::Vec2 v) const { return axis_ == Axis::X ? v.x : v.y; }
    void measure();
    void keepInsideEnds();
    void glide();
    // One step of easing the strip's layout position on the axis toward `target`.
    void moveToward(float target);

    Axis axis_;
};

}  // namespace game
