#pragma once
// The button click sound, on the main camera's entity; silent while "Sound" is muted.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class play_fx : public engine::Component {
public:
    engine::AudioClipRef click_sound;

    void Click();
    void play_click_sound() { Click(); }
    static void reflect(engine::TypeBuilder<play_fx>& t);
};

}  // namespace game
