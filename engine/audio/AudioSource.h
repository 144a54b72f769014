#pragma once
// A sound emitter on an entity. Its own clip plays with play() (restarting it), extra clips play over it
// with playOneShot(); volume, mute and position changes reach sounding voices at the end of the frame.
// Deactivating or destroying the source silences it. Clip lengths run on real time: slowing the game
// clock does not stretch a sound.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    float spatialBlend = 0;
    float minDistance = 1, maxDistance = 500;
    std::string outputGroup;  // the mixer group that sets this source's bus ("Music", "SFX"); empty: master

    void play();
    void playOneShot(const AudioClipRef& oneShotClip, float volumeScale = 1);
    void stop();
    // While its clip or any one-shot still sounds.
    bool isPlaying() const;

    void onActivate() override;
    void onDeactivate() override;
    static void reflect(TypeBuilder<AudioSource>& t);
};

}  // namespace engine
