#pragma once
// Plays a sheet of Columns x Rows cells on its renderer, a cell every 1/FramesPerSecond s, from the top
// row down and left to right within a row, on every activation; once, or over and over.
#include "engine/core/Handle.h"
#include "engine/object/Component.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sequence/Sequence.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class AnimateSpriteSheet : public engine::Component {
public:
    int Columns = 5;
    int Rows = 5;
    float FramesPerSecond = 10;
    bool RunOnce = true;
    // The renderer's private copy of its shared material, so other users of that material keep their look;
    // owned by the renderer, used while it lives.
    engine::Material* materialCopy = nullptr;

    float RunTimeInSeconds() const { return static_cast<float>(Rows * Columns) / FramesPerSecond; }

    void onCreate() override;
    void onActivate() override;
    static void reflect(engine::TypeBuilder<AnimateSpriteSheet>& t);

private:
    engine::Sequence play();
    engine::Ref<engine::MeshRenderer> rend_;
};

}  // namespace game
