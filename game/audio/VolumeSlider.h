#pragma once
// A volume slider of one preference key ("music_value" or "sound_value"): shows the stored value
// (writing 0.5 when absent), stores the slider's value clamped to 0..1, and mirrors it in a
// process-wide field.
#include "engine/object/Component.h"

namespace engine {
class Slider;
}  // namespace engine

namespace game {

class VolumeSlider : public engine::Component {
public:
    engine::Ref<engine::Slider> sen_slider;

    void on_slider_change();

    void onActivate() override { refresh(); }
    void onStart() override { refresh(); }

protected:
    VolumeSlider(const char* key, float& mirror) : key_(key), mirror_(mirror) {}

private:
    void refresh();
    const char* key_;
    float& mirror_;
};

}  // namespace game
