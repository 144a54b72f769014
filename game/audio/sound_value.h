#pragma once
// The slider of the "sound_value" key.
#include "game/audio/GameManager1.h"
#include "game/audio/VolumeSlider.h"
#include "game/meta/SavedKeys.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class sound_value : public VolumeSlider {
public:
    sound_value() : VolumeSlider(keys::sound_value, GameManager1::sound_volume) {}
    static void reflect(engine::TypeBuilder<sound_value>& t);
};

}  // namespace game
