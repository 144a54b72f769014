/*
 * Plays a random voice-over at start, then hands over to a timed sequence that walks the list by
 * counter. Both go through playClip, which drops an index outside the list.
 */
#include "game/audio/Sounds_Manager_NEW.h"

#include "engine/core/Random.h"
#include "engine/data/Reflect.h"

namespace game {

void Sounds_Manager_NEW::reflect(engine::TypeBuilder<Sounds_Manager_NEW>& t) {
    t.field("BG_VoiceOvers", &Sounds_Manager_NEW::BG_VoiceOvers).field("counter", &Sounds_Manager_NEW::counter);
}

void Sounds_Manager_NEW::playClip(int index) {
    if (index < 0 || index >= static_cast<int>(BG_VoiceOvers.size()) || !m_audioSource) return;
    m_audioSource->playOneShot(BG_VoiceOvers[static_cast<std::size_t>(index)], 1.0f);
}

void Sounds_Manager_NEW::onStart() {
    // Found first, because playClip is silent without a source.
    m_audioSource = getComponent<engine::AudioSource>();
    const int n = static_cast<int>(BG_VoiceOvers.size());
    playClip(engine::Random::range(1, n - 1));
    startSequence(rotation());
}

engine::Sequence Sounds_Manager_NEW::rotation() {
    for (;;) {
        // Suspends the sequence instead of blocking the frame, which makes the endless loop
        // harmless.
        co_await engine::wait_seconds(10.0f);
        if (counter == static_cast<int>(BG_VoiceOvers.size()) - 1) counter = 0;
        playClip(counter);
        ++counter;
    }
}

}  // namespace game
