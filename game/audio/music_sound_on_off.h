#pragma once
// Keeps the sibling source muted by the "Music" or "Sound" switch; plays a victory jingle.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class music_sound_on_off : public engine::Component {
public:
    bool isMusic = false;
    engine::AudioClipRef victory_sound;

    void stop_ingame_play_vic();

    void onCreate() override { follow(); }
    void onActivate() override { follow(); }
    void onStart() override { follow(); }
    void onFrame() override { follow(); }
    static void reflect(engine::TypeBuilder<music_sound_on_off>& t);

private:
    void follow();
};

}  // namespace game
