#pragma once
// What a component implements to hear the pointer. Events start at the topmost widget under the pointer
// that catches touches and go to the nearest entity, from there up, with a handler of that kind; drag
// and up go to where the press went. A click is an up over the entity that took the press, unless a
// drag began in between: a drag begins once the pointer has moved `dragThreshold` from the press, and
// ends at the up.
#include "engine/math/Vec.h"
#include "engine/core/Handle.h"

namespace engine {

class Entity;

// Canvas units a press must travel before it is a drag rather than a tap that trembled.
inline constexpr float dragThreshold = 10.0f;

struct PointerData {
    int pointerId = 0;
    Vec2 position;       // canvas units, origin bottom left
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // since the last event of this pointer
    Ref<Entity> pressed;  // the entity that took the press
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerData& pointer) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerData& pointer) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(const PointerData& pointer) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(const PointerData& pointer) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(const PointerData& pointer) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerData& pointer) = 0;
};

}  // namespace engine
