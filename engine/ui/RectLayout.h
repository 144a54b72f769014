#pragma once
// The rectangle of an interface entity within its parent's, in canvas units (the reference resolution,
// 1920 x 1080, scaled to the screen), origin bottom left. Anchors are fractions of the parent's rectangle;
// the pivot is the point, as a fraction of this rectangle, that sits at the anchored position. The
// entity's local scale (x, y) scales the rectangle about its pivot.
#include "engine/math/Geometry.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"

namespace engine {

class Canvas;
template <class T>
class TypeBuilder;

class RectLayout : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // In canvas units.
    Rect rect() const;
    // Where the pivot is, in canvas units; setting it moves the rectangle there.
    Vec2 pivotPosition() const;
    void setPivotPosition(Vec2 canvasPoint);
    bool contains(Vec2 canvasPoint) const { return rect().contains(canvasPoint); }
    Canvas* canvas() const;

    static void reflect(TypeBuilder<RectLayout>& t);

private:
    Rect parentRect() const;
};

// The rectangle of any interface entity: its RectLayout's, or its parent's when it has none.
Rect rectOf(const Entity& entity);

}  // namespace engine
