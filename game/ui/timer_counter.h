#pragma once
// A countdown widget on real time: it runs down while the game is paused, fills its image with the
// time left and closes its own entity when the time is up.
#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class timer_counter : public engine::Component {
public:
    float total_time = 5.0f;  // the time left
    float max_time = 0;       // the starting value
    float end_time = 0;       // the real-time clock at which it ends
    engine::Ref<engine::Image> filling_image;
    engine::Ref<engine::Text> counter_text;

    void onActivate() override;
    void onFrame() override;
    void onDeactivate() override;
    void onDestroy() override;
    static void reflect(engine::TypeBuilder<timer_counter>& t);
};

}  // namespace game
