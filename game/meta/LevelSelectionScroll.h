#pragma once
// Slides the level strip once per opening, so the newest unlocked level's button comes to the reference
// point `Com1`. The slide is counted in frames, so it takes `frames` frames whatever the frame time; a
// drag stops it, and closing the panel puts the strip back where the slide found it.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"

namespace engine {
class Entity;
class RectLayout;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class LevelSelectionScroll : public engine::Component {
public:
    enum class selectType { HORIZONTAL = 0, VERTICAL = 1 };

    selectType Scroll_Type = selectType::HORIZONTAL;
    float frames = 20;
    engine::Ref<engine::RectLayout> Com1;
    engine::Ref<engine::RectLayout> panel;  // the strip that moves
    std::vector<engine::Ref<engine::Entity>> Levels_Unlocked;
    int UnLocked_Level = 0;
    bool start = false;
    float distance = 0;
    engine::Vec3 InitalPos, DestPos;
    float time_Fac = 0.1f;

    // Bound to the strip's drag.
    void StartDrag();

    void onActivate() override;
    void onFrame() override;
    void onDeactivate() override;
    static void reflect(engine::TypeBuilder<LevelSelectionScroll>& t);

private:
    engine::Sequence setUp();
    engine::Vec3 stripPosition() const;
    void placeStrip(engine::Vec3 position);

    engine::Vec3 savedPosition_;
    bool saved_ = false;
    int step_ = 0;  // frames of the slide so far
};

}  // namespace game
