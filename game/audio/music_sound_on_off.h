#pragma once
// Keeps the sibling source muted by the "Music" or "Sound" switch; plays a victory jingle.
#include <cstdint>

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
    void onFrame() override;
    static void reflect(engine::TypeBuilder<music_sound_on_off>& t);

private:
    void follow();
    // The switch as last read every frame, and what it was read for: the store's revision and isMusic.
    bool muted_ = false;
    std::uint64_t mutedRevision_ = 0;
    bool mutedIsMusic_ = false;
    bool mutedRead_ = false;
};

}  // namespace game
