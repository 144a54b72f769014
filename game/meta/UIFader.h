#pragma once
// A full-screen image that fades the interface in after a change of screens, or out.
#include "engine/core/Handle.h"
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"

namespace engine {
class Image;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class UIFader : public engine::Component {
public:
    enum class FADE { FadeIn = 0, FadeOut = 1 };

    engine::Ref<engine::Image> img;

    // FadeIn: opaque to clear, then the image is disabled; FadeOut: clear to opaque.
    void Fade(FADE direction, float duration, float delay);
    static void reflect(engine::TypeBuilder<UIFader>& t);

private:
    engine::Sequence fade(FADE direction, float duration, float delay);
};

}  // namespace game
