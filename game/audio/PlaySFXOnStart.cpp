/*
 * Forwards the configured name to the global player at start, with this entity's position and
 * itself as the parent.
 */
#include "game/audio/PlaySFXOnStart.h"

#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"
#include "game/audio/GlobalAudioPlayer.h"

namespace game {

void PlaySFXOnStart::reflect(engine::TypeBuilder<PlaySFXOnStart>& t) { t.field("sfx", &PlaySFXOnStart::sfx); }

void PlaySFXOnStart::onStart() { GlobalAudioPlayer::PlaySFXAtPosition(sfx, transform().position(), &entity()); }

}  // namespace game
