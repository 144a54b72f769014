#pragma once
// Sounds by name from anywhere, through the named-sound player created last. Every request is ignored
// while there is none (or it has been destroyed); an empty name is ignored.
#include <string>

#include "engine/math/Vec.h"
#include "engine/core/Handle.h"

namespace engine {
class Entity;
}

namespace game {

namespace Brawlkit {
class AudioPlayer;
}

struct GlobalAudioPlayer {
    static engine::Ref<Brawlkit::AudioPlayer> audioPlayer;

    static void PlaySFX(const std::string& name);
    static void PlaySFXAtPosition(const std::string& name, engine::Vec3 worldPosition);
    static void PlaySFXAtPosition(const std::string& name, engine::Vec3 worldPosition, engine::Entity* parent);
    static void PlayMusic(const std::string& name);
};

}  // namespace game
