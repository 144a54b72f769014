#pragma once
// The weapon chosen on the weapon panel, held in the player's hand: the six hand models sit hidden under the
// hand, and the animator bridge shows and hides the selected one while the weapon buttons are shown. It is
// only shown; the weapon the player fights with is the one picked up (PlayerCombat's current weapon).
// Also speaks the player's line at the end of a wave.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class AudioSource;
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class weapon_equip : public engine::Component {
public:
    int weapon_no_to_equip = 0;  // the selected weapon number, from 1
    // One hand model per weapon, weapon n at entry n - 1.
    std::vector<engine::Ref<engine::Entity>> weapons_obj;
    std::vector<engine::AudioClipRef> PlayerVoiceNotes;
    engine::Ref<engine::AudioSource> m_audioSource;

    void Show_Weapon();
    void Hide_Weapon();
    void Player_Voice_WaveEnd();

    void onStart() override;
    static void reflect(engine::TypeBuilder<weapon_equip>& t);

private:
    engine::Entity* held() const;
};

}  // namespace game
