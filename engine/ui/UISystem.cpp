/*
 * Turns pointer events and click requests into calls on widget handlers. A press is hit-tested
 * once, and the nearest handler of each kind is kept under the pointer's id; moves and the release
 * work from that record, wherever the pointer has gone since. Targets are kept as Ref because
 * handlers may destroy entities while a press is held. A move or release without a recorded press
 * is ignored.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/object/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {
// The nearest entity, from `from` up, with an active component of handler kind H.
template <class H>
Entity* handlerFor(Entity* from) {
    for (Entity* e = from; e; e = e->parent())
        for (const auto& c : e->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return e;
    return nullptr;
}

// Calls every active component of kind H on the target, not just the first. The Ref is tested
// before each step because a handler may destroy the target, and the size is read again each time
// because a handler may change the component list.
template <class H, class Call>
void dispatch(World& world, Entity* target, Call&& call) {
    if (!target) return;
    const Ref<Entity> ref(target);
    for (std::size_t i = 0; ref && i < target->components().size(); ++i) {
        Component& c = *target->components()[i];
        if (!c.isActiveAndEnabled()) continue;
        if (H* h = dynamic_cast<H*>(&c)) world.guarded(c, "pointer event", [&] { call(*h); });
    }
}

// Searches in the reverse of drawing order: the last child first, and children before their
// parent's own graphic. An inactive entity hides its whole subtree. A parent's rectangle does not
// limit its children, so a child that sticks out can still be hit.
Entity* hitIn(Entity& e, Vec2 p) {
    if (!e.activeInHierarchy()) return nullptr;
    const auto& kids = e.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Entity* hit = hitIn(**it, p)) return hit;
    for (const auto& c : e.components())
        if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->isActiveAndEnabled() && g->raycastTarget)
            if (rectOf(e).contains(p)) return &e;
    return nullptr;
}

// Depth first, the parent before its children, so with duplicate names the first in tree order
// wins. Names below an inactive entity are not found.
Entity* named(Entity& e, std::string_view name) {
    if (!e.activeInHierarchy()) return nullptr;
    if (e.name() == name) return &e;
    for (Entity* child : e.children())
        if (Entity* found = named(*child, name)) return found;
    return nullptr;
}
}  // namespace

void UISystem::remove(Canvas& c) { std::erase(canvases_, &c); }

std::vector<Canvas*> UISystem::canvases() const {
    std::vector<Canvas*> sorted = canvases_;
    // The sort must be stable: canvases with equal sortingOrder keep the order in which they were
    // added.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return sorted;
}

Entity* UISystem::hitTest(Vec2 screenPixels) const {
    const auto ordered = canvases();
    // Goes from the top canvas down, and converts the point for each one, since every canvas has
    // its own scale.
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it)
        if (Entity* hit = hitIn((*it)->entity(), (*it)->screenToCanvas(screenPixels))) return hit;
    return nullptr;
}

Entity* UISystem::findByName(std::string_view name) const {
    for (Canvas* c : canvases())
        if (Entity* e = named(c->entity(), name)) return e;
    return nullptr;
}

void UISystem::pointerDown(int id, Vec2 screenPixels) {
    const Vec2 at = canvases_.empty() ? screenPixels : canvases_.front()->screenToCanvas(screenPixels);
    Press p;
    p.data.pointerId = id;
    p.data.position = p.data.pressPosition = p.last = at;
    if (Entity* hit = hitTest(screenPixels)) {
        // Each kind is looked up on its own, so one press can serve several entities: on a Button
        // inside a ScrollView, the click goes to the button and the drags to the view.
        p.down = handlerFor<PointerDownHandler>(hit);
        p.drag = handlerFor<DragHandler>(hit);
        p.beginDrag = handlerFor<BeginDragHandler>(hit);
        p.endDrag = handlerFor<EndDragHandler>(hit);
        p.click = handlerFor<PointerClickHandler>(hit);
        p.data.pressed = p.down ? p.down : p.click;
    }
    // A second press with the same id replaces the first. A press that hit nothing is stored too,
    // with empty targets that dispatch skips.
    presses_[id] = p;
    dispatch<PointerDownHandler>(world_, p.down.get(), [&](PointerDownHandler& h) { h.onPointerDown(p.data); });
}

void UISystem::pointerMove(int id, Vec2 screenPixels) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    Press& p = it->second;
    const Vec2 at = canvases_.empty() ? screenPixels : canvases_.front()->screenToCanvas(screenPixels);
    p.data.delta = at - p.last;
    p.data.position = p.last = at;
    const PointerData data = p.data;
    // Only a target that hears a drag begin or end can turn the press into a drag. A Slider has
    // neither handler, so dragging it never sets this flag.
    if (!p.dragging && (p.beginDrag || p.endDrag) && Vec2::distance(at, p.data.pressPosition) >= dragThreshold) {
        p.dragging = true;
        dispatch<BeginDragHandler>(world_, p.beginDrag.get(), [&](BeginDragHandler& h) { h.onBeginDrag(data); });
    }
    // Sent for every move, even below the threshold, so a slider follows at once; a handler that
    // wants the threshold must wait for onBeginDrag, as ScrollView does.
    dispatch<DragHandler>(world_, p.drag.get(), [&](DragHandler& h) { h.onDrag(data); });
}

void UISystem::pointerUp(int id, Vec2 screenPixels) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    // The press is copied and erased before any handler runs, so the pointer is already free if a
    // handler starts a new press with the same id.
    Press p = it->second;
    presses_.erase(it);
    const Vec2 at = canvases_.empty() ? screenPixels : canvases_.front()->screenToCanvas(screenPixels);
    p.data.delta = at - p.last;
    p.data.position = at;
    Entity* pressed = p.down ? p.down.get() : p.click.get();
    // The up handler is looked up now, from the entity that took the press, so it may be an
    // ancestor of that entity.
    dispatch<PointerUpHandler>(world_, handlerFor<PointerUpHandler>(pressed), [&](PointerUpHandler& h) { h.onPointerUp(p.data); });
    if (p.dragging) {
        dispatch<EndDragHandler>(world_, p.endDrag.get(), [&](EndDragHandler& h) { h.onEndDrag(p.data); });
        return;
    }
    // Checked after the up handlers, which may have destroyed the click target.
    if (!p.click) return;
    // A click is a release over the entity that took the press.
    for (Entity* e = hitTest(screenPixels); e; e = e->parent())
        if (e == p.click.get()) {
            // Reached when the release hit the click target or something below it, so letting go
            // over an image inside a button still clicks the button.
            dispatch<PointerClickHandler>(world_, e, [&](PointerClickHandler& h) { h.onPointerClick(p.data); });
            return;
        }
}

// Goes by name without a hit test, so an entity covered by another one is still clicked. The
// handlers' own checks still apply: a Button that is not interactable does nothing, yet the result
// is true.
bool UISystem::click(std::string_view entityName) {
    Entity* e = findByName(entityName);
    if (!e) return false;
    PointerData data;
    data.pointerId = -1;
    data.position = data.pressPosition = rectOf(*e).center();
    const Ref<Entity> ref(e);
    Entity* down = handlerFor<PointerDownHandler>(e);
    data.pressed = down ? down : handlerFor<PointerClickHandler>(e);
    dispatch<PointerDownHandler>(world_, down, [&](PointerDownHandler& h) { h.onPointerDown(data); });
    // True means the entity was found; if a handler has since destroyed it, the remaining steps
    // are dropped.
    if (!ref) return true;
    dispatch<PointerUpHandler>(world_, handlerFor<PointerUpHandler>(e), [&](PointerUpHandler& h) { h.onPointerUp(data); });
    if (!ref) return true;
    dispatch<PointerClickHandler>(world_, handlerFor<PointerClickHandler>(e), [&](PointerClickHandler& h) { h.onPointerClick(data); });
    return true;
}

void UISystem::afterInput(World& world) {
    for (const PointerEvent& e : world.input().pointerEvents()) {
        switch (e.phase) {
            case PointerPhase::Down: pointerDown(e.id, e.position); break;
            case PointerPhase::Move: pointerMove(e.id, e.position); break;
            case PointerPhase::Up: pointerUp(e.id, e.position); break;
        }
    }
    // Requests run after this frame's pointer events, so a name is looked up among the entities
    // those events left active.
    for (const std::string& name : world.input().clickRequests())
        if (!click(name)) log::error("click: no active interface entity named " + text::quote(name));
}

}  // namespace engine
