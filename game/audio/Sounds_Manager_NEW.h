/*
 * Declares a component whose voice-over sequence starts in onStart and is ended by onDeactivate,
 * so a deactivated entity falls quiet.
 */
#pragma once
// Background voice-overs, one every 10 s.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class Sounds_Manager_NEW : public engine::Component {
public:
    std::vector<engine::AudioClipRef> BG_VoiceOvers;
    engine::Ref<engine::AudioSource> m_audioSource;
    // The index rotation will use next; it is reflected, so content can choose another starting
    // point.
    int counter = 1;

    void onStart() override;
    void onDeactivate() override { stopAllSequences(); }
    static void reflect(engine::TypeBuilder<Sounds_Manager_NEW>& t);

private:
    void playClip(int index);
    engine::Sequence rotation();
};

}  // namespace game
