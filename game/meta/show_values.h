#pragma once
// A label showing a stored count: coins, medic packs or power kills.
#include "engine/object/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class show_values : public engine::Component {
public:
    enum class value_type { coins = 0, medic = 1, power = 2 };

    value_type type = value_type::coins;
    int coins_count = 0, medic = 0, power = 0;
    engine::Ref<engine::Text> text;

    void show();
    // Every label of the loaded scenes, after a count changed.
    static void showAll(engine::World& world);

    void onCreate() override;
    void onStart() override { show(); }
    void onActivate() override { show(); }
    static void reflect(engine::TypeBuilder<show_values>& t);
};

}  // namespace game
