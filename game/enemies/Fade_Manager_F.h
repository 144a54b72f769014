#pragma once
// The full-screen fader of a level: while in transition it moves its image between clear and black over
// `duration` seconds. Reaching black reports the won level to the game manager ("g_w_c").
#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Image;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class Fade_Manager_F : public engine::Component {
public:
    // The last fader created.
    static engine::Ref<Fade_Manager_F> Instance;

    engine::Ref<engine::Image> fadeImage;
    bool is_in_Transition = false;
    float transition = 0;  // 0 clear, 1 black
    bool is_showing = false;  // fading towards black
    float duration = 0;

    void onCreate() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<Fade_Manager_F>& t);
};

}  // namespace game
