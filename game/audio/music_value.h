#pragma once
// The slider of the "music_value" key.
#include "game/audio/GameManager1.h"
#include "game/audio/VolumeSlider.h"
#include "game/meta/SavedKeys.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class music_value : public VolumeSlider {
public:
    music_value() : VolumeSlider(keys::music_value, GameManager1::music_volume) {}
    static void reflect(engine::TypeBuilder<music_value>& t);
};

}  // namespace game
