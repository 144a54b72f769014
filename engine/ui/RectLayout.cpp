/*
 * Computes interface rectangles on demand by recursion up the entity tree. A layout asks for its
 * parent's rectangle, which may ask for its own parent's, until a Canvas gives the full canvas
 * area or the root gives a default Rect. Nothing is stored, so a change to an ancestor shows at
 * the next call, and each call costs a walk up the tree.
 */
#include "engine/ui/RectLayout.h"

#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectLayout::reflect(TypeBuilder<RectLayout>& t) {
    t.field("anchorMin", &RectLayout::anchorMin)
        .field("anchorMax", &RectLayout::anchorMax)
        .field("pivot", &RectLayout::pivot)
        .field("anchoredPosition", &RectLayout::anchoredPosition)
        .field("sizeDelta", &RectLayout::sizeDelta);
}

// Canvas is tested first, so it wins over a RectLayout on the same entity.
Rect rectOf(const Entity& entity) {
    if (const Canvas* c = entity.getComponent<Canvas>()) return {{0, 0}, c->size()};
    if (const RectLayout* r = entity.getComponent<RectLayout>()) return r->rect();
    return entity.parent() ? rectOf(*entity.parent()) : Rect{};
}

Rect RectLayout::parentRect() const { return entity().parent() ? rectOf(*entity().parent()) : Rect{}; }

Vec2 RectLayout::pivotPosition() const {
    if (const Canvas* c = entity().getComponent<Canvas>()) return Vec2::scale(c->size(), pivot);
    const Rect p = parentRect();
    const Vec2 low = p.min + Vec2::scale(anchorMin, p.size);
    const Vec2 high = p.min + Vec2::scale(anchorMax, p.size);
    // With a parent spanning 0 to 1000, anchors 0.25 and 0.75, pivot 0.5 and an anchored offset of
    // 10, low is 250, high is 750 and the pivot lands at 510.
    return low + Vec2::scale(high - low, pivot) + anchoredPosition;
}

Rect RectLayout::rect() const {
    if (const Canvas* c = entity().getComponent<Canvas>()) return {{0, 0}, c->size()};
    const Rect p = parentRect();
    const Vec2 anchorSpan = Vec2::scale(anchorMax - anchorMin, p.size);
    const Vec3 s = transform().localScale();
    // sizeDelta is added to the anchor span, not used in its place: a span of 500 and a delta of
    // 100 give 600 at scale 1. Only with equal anchors is it the whole size.
    const Vec2 size = Vec2::scale(anchorSpan + sizeDelta, {s.x, s.y});
    return {pivotPosition() - Vec2::scale(pivot, size), size};
}

// The pivot moves one for one with anchoredPosition, so adding the remaining distance is enough,
// whatever the anchors are.
void RectLayout::setPivotPosition(Vec2 canvasPoint) { anchoredPosition += canvasPoint - pivotPosition(); }

// The search starts at this entity itself and gives null when no ancestor has a Canvas.
Canvas* RectLayout::canvas() const {
    for (const Entity* e = &entity(); e; e = e->parent())
        if (Canvas* c = e->getComponent<Canvas>()) return c;
    return nullptr;
}

}  // namespace engine
