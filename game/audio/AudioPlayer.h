#pragma once
// The level's named-sound player: a table of named sounds, each with recorded variants. Effects play on
// the shared source or, placed in the world, on a sound entity of their own that removes itself when the
// clip ends; music plays on a new "Music" entity. Effects go to the "SFX" mixer group and music to the
// "Music" one, which the player keeps at the stored mutes and volumes: heard effect volume = item volume
// x "sound_value", music = item volume x the settings asset's music volume x "music_value".
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

struct AudioItem {
    std::string name;
    float volume = 1.0f;
    float MinTimeBetweenCall = 0;
    bool loop = false;
    std::vector<engine::AudioClipRef> clip;
    float lastTimePlayed = 0;
    // The quiet time counts from a play: the clock starts at 0, and a first play must not be dropped.
    bool playedBefore = false;

    static void reflect(engine::TypeBuilder<AudioItem>& t);
};

namespace Brawlkit {

class AudioPlayer : public engine::Component {
public:
    std::vector<AudioItem> AudioList;
    engine::Ref<engine::AudioSource> source;
    float musicVolume = 1.0f;
    float sfxVolume = 1.0f;  // the stored effect volume, as last read

    void playSFX(const std::string& name);
    void playSFXAtPosition(const std::string& name, engine::Vec3 worldPosition, engine::Entity* parent);
    void playSFXAtPosition(const std::string& name, engine::Vec3 worldPosition);
    void playMusic(const std::string& name);

    void onCreate() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<AudioPlayer>& t);

private:
    void followSettings();
    std::uint64_t settingsRead_ = 0;  // the store's revision followSettings last read
    // A variant of the item's clips, or nothing for an item without clips (a content error, logged).
    engine::AudioClipRef pickVariant(const AudioItem& item) const;
};

}  // namespace Brawlkit
}  // namespace game
