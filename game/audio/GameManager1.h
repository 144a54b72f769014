#pragma once
// Process-wide audio state: the mute switches as last read, and the volumes the sliders last set.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class GameManager1 : public engine::Component {
public:
    static bool isMusicMute;
    static bool isSoundMute;
    static float sound_volume;
    static float music_volume;

    void onCreate() override;
    static void reflect(engine::TypeBuilder<GameManager1>&) {}
};

}  // namespace game
