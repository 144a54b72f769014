/*
 * The weapon number is read from game_data once, at start, brought into range if needed, and all
 * hand models are hidden. From then on showing and hiding act only on the model that number
 * selects, and a later change in game_data is not read again here. The wave-end line uses the
 * audio source looked up at start.
 */
#include "game/player/weapon_equip.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"
#include "game/meta/game_data.h"

namespace game {

void weapon_equip::reflect(engine::TypeBuilder<weapon_equip>& t) {
    t.field("weapons_obj", &weapon_equip::weapons_obj)
        .field("PlayerVoiceNotes", &weapon_equip::PlayerVoiceNotes)
        .method("Show_Weapon", &weapon_equip::Show_Weapon)
        .method("Hide_Weapon", &weapon_equip::Hide_Weapon)
        .method("Player_Voice_WaveEnd", &weapon_equip::Player_Voice_WaveEnd);
}

void weapon_equip::onStart() {
    m_audioSource = getComponent<engine::AudioSource>();
    const int selected = game_data::Instance(world()).ist_weapon_no();
    const int models = static_cast<int>(weapons_obj.size());
    weapon_no_to_equip = selected;
    if (selected < 1 || selected > models) {
        // The store is not checked when written (an older run may have had more weapons): hold the first.
        engine::log::warning("weapon number is wrongly selected: " + std::to_string(selected) + " on " + entity().name() +
                             ", which holds " + std::to_string(models) + " hand models; it holds weapon 1");
        weapon_no_to_equip = 1;
    }
    for (const auto& model : weapons_obj)
        if (model) model->setActive(false);
}

// Turns the number into its entry, so weapon 3 is weapons_obj[2]. The range is tested again
// because an empty list has no model even for the fallback number 1; the callers take nullptr as
// nothing to do.
engine::Entity* weapon_equip::held() const {
    if (weapon_no_to_equip < 1 || weapon_no_to_equip > static_cast<int>(weapons_obj.size())) return nullptr;
    return weapons_obj[static_cast<std::size_t>(weapon_no_to_equip - 1)].get();
}

void weapon_equip::Show_Weapon() {
    if (engine::Entity* model = held()) model->setActive(true);
}

void weapon_equip::Hide_Weapon() {
    if (engine::Entity* model = held()) model->setActive(false);
}

void weapon_equip::Player_Voice_WaveEnd() {
    if (PlayerVoiceNotes.empty() || !m_audioSource) return;
    // The upper bound is exclusive: with 3 clips the pick is 0, 1 or 2.
    const int pick = engine::Random::range(0, static_cast<int>(PlayerVoiceNotes.size()));
    m_audioSource->playOneShot(PlayerVoiceNotes[static_cast<std::size_t>(pick)], 1.0f);
}

}  // namespace game
