/*
 * Activation and deactivation keep the world's audio system supplied with its ordered list of
 * listeners.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::onActivate() { AudioSystem::of(world()).addListener(*this); }

void AudioListener::onDeactivate() { AudioSystem::of(world()).removeListener(*this); }

}  // namespace engine
