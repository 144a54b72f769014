#pragma once
// Scrolls the main texture of its renderer's own material with the game clock.
#include "engine/core/Handle.h"
#include "engine/object/Component.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class UvScroll : public engine::Component {
public:
    float scrollSpeed_u = 0.5f;
    float scrollSpeed_v = 0.5f;
    engine::Ref<engine::MeshRenderer> rend;

    void onStart() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<UvScroll>& t);
};

}  // namespace game
