#pragma once
// One dissolvable part of a unit: its renderer's look, taken as a material of its own before the first
// frame, fades out as "_DisintegrateAmount" runs from 0 to 1 over EffectLength seconds of game time
// (as long as its sound, when it has one). BeamController dissolves all of a unit's parts at once.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/data/Color.h"
#include "engine/object/Component.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sequence/Sequence.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class Beam : public engine::Component {
public:
    // The renderer's own material for this part: its colour as it was, shown the less the more the part
    // has disintegrated ("_DisintegrateAmount", 0 to 1); from 1 on the part is not drawn at all.
    struct EffectMaterial {
        engine::Ref<engine::MeshRenderer> renderer;
        engine::Color base;
        void setDisintegrateAmount(float amount);
    };

    engine::Ref<engine::AudioSource> EffectSource;
    engine::AudioClipRef EffectSound;
    engine::Ref<engine::MeshRenderer> SourceRenderer;  // this entity's when not set
    std::vector<EffectMaterial> EffectMaterials;
    float EffectLength = 0;

    void Dissolve(bool destroy);
    // Seconds a dissolve started now would take: its sound's length when it has one to play.
    float dissolveLength() const;

    void onStart() override;
    static void reflect(engine::TypeBuilder<Beam>& t);

private:
    engine::Sequence dissolve(bool destroy);
    void setAmount(float amount);
};

class BeamController : public engine::Component {
public:
    std::vector<engine::Ref<Beam>> BeamObjects;

    static constexpr float dissolveSeconds = 2.0f;

    void BeamOut(bool Destroy);
    // Seconds until the last of the worn parts has dissolved, once they have been beamed out.
    float dissolveLength() const;

    void onStart() override;
    static void reflect(engine::TypeBuilder<BeamController>& t);
};

}  // namespace game
