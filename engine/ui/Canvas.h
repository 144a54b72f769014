#pragma once
// The root of an interface: its rectangle is the whole screen in canvas units. Canvases draw in order of
// sortingOrder, then of creation; within one, later entities draw over earlier ones.
#include "engine/math/Vec.h"
#include "engine/object/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

// Overlay: drawn over the world. Camera: a plane `planeDistance` in front of the main camera, so what the
// world has nearer than that (a model on a stage) shows over the interface, and the rest stays behind it.
enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

class Canvas : public Component {
public:
    int sortingOrder = 0;
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    float planeDistance = 100.0f;
    Vec2 referenceResolution{1920, 1080};
    // 0: scale with the screen's width, 1: with its height, between: a blend of the two.
    float matchWidthOrHeight = 0.5f;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    Vec2 size() const;  // canvas units
    Vec2 screenToCanvas(Vec2 screenPixels) const { return screenPixels / scaleFactor(); }

    void onActivate() override;
    void onDeactivate() override;
    static void reflect(TypeBuilder<Canvas>& t);
};

}  // namespace engine
