#pragma once
// Makes its renderer glow: switches emission on in its material with colorStart, gives the renderer the
// same colour for real-time global illumination and asks for the environment lighting to be refreshed.
#include "engine/core/Handle.h"
#include "engine/data/Color.h"
#include "engine/object/Component.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class HDRColorChange : public engine::Component {
public:
    engine::Color colorStart = engine::Color::white();
    engine::Ref<engine::MeshRenderer> rend;

    void onStart() override;
    static void reflect(engine::TypeBuilder<HDRColorChange>& t);
};

}  // namespace game
