#pragma once
// The level's stock of the two consumables (instant power kills and medic packs), mirrored into the
// preference store and onto the in-game interface.
#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class IngameGui;

class store_item_controller : public engine::Component {
public:
    engine::Ref<engine::Entity> player;
    engine::Ref<IngameGui> gui_script;
    int power_count = 0;       // mirror of "Intant_Power_Kill"
    int medic_pack_count = 0;  // mirror of "Player_Medic"

    // Re-reads both counts and shows them; the in-level store calls it after a purchase.
    void calculate_variable_values();
    void show_counts();
    void consume_power_strike();
    void use_medic_kit();

    void onCreate() override;
    void onStart() override;
    static void reflect(engine::TypeBuilder<store_item_controller>& t);
};

}  // namespace game
