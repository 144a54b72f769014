#pragma once
// The clip-size display of one weapon: one blip per level reached, and the next level's price and button.
// The level is bought through the weapon's "clipsize" upgrade bar; this display only shows it.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class clip_size_controller : public engine::Component {
public:
    int weapon_number = 1;
    int initial_value = 1;
    int final_value = 3;
    engine::Ref<engine::Text> upgrade_price_text;
    engine::Ref<engine::Entity> upgrade_btn;
    std::vector<engine::Ref<engine::Entity>> blips;  // by level from 1; entry 0 is not used
    std::vector<int> upgrade_prices;                 // by level

    // Shows the stored level; on every activation and after an upgrade.
    void show();

    void onCreate() override;
    void onActivate() override { show(); }
    static void reflect(engine::TypeBuilder<clip_size_controller>& t);
};

}  // namespace game
