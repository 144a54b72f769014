#pragma once
// Routes pointer events to widgets, early in every frame (so a drag is known before the frame's hooks),
// and lets code and scripts click a widget by its entity's name.
#include <map>
#include <string_view>
#include <vector>

#include "engine/world/World.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Canvas;

class UISystem : public WorldSystem {
public:
    explicit UISystem(World& world) : world_(world) {}
    static UISystem& of(World& world) { return world.system<UISystem>(); }

    void afterInput(World& world) override;

    // Canvases in drawing order, bottom first.
    std::vector<Canvas*> canvases() const;
    void add(Canvas& c) { canvases_.push_back(&c); }
    void remove(Canvas& c);

    // The topmost entity under a screen point whose graphic catches touches.
    Entity* hitTest(Vec2 screenPixels) const;
    // Presses and releases the named active interface entity, as a tap on it would; false when none.
    bool click(std::string_view entityName);
    // Whether an active interface entity of that name is on screen, as click would find it.
    bool shows(std::string_view entityName) const { return findByName(entityName) != nullptr; }

    void pointerDown(int id, Vec2 screenPixels);
    void pointerMove(int id, Vec2 screenPixels);
    void pointerUp(int id, Vec2 screenPixels);

private:
    struct Press {
        PointerData data;
        Ref<Entity> down, drag, beginDrag, endDrag, click;
        Vec2 last;
        bool dragging = false;  // a drag began: the release is no click
    };
    Entity* findByName(std::string_view name) const;

    World& world_;
    std::vector<Canvas*> canvases_;
    std::map<int, Press> presses_;
};

}  // namespace engine
