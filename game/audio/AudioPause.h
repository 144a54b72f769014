#pragma once
// Keeps one scene source at the music or the sound settings (its volume only when it is not on the
// group of its kind, which carries the volume already).
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class AudioPause : public engine::Component {
public:
    bool isMusic = false;
    engine::Ref<engine::AudioSource> audio;

    void change_in_audio_settings();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<AudioPause>& t);

private:
    void apply();
    void followVolume();
};

}  // namespace game
