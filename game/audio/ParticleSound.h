#pragma once
// A sound whenever the emitter has more particles than the frame before.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"

namespace engine {
class ParticleEmitter;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class ParticleSound : public engine::Component {
public:
    engine::AudioClipRef OnBirthSound;
    engine::Ref<engine::ParticleEmitter> emitter;
    int particleNum = 0;

    void onFrame() override;
    static void reflect(engine::TypeBuilder<ParticleSound>& t);
};

}  // namespace game
