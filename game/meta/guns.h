#pragma once
// The lock display of one weapon on the weapon panel: the price and buy button while the weapon is not owned,
// the confirm button once it is. Ownership is "weapons_unlocked_" + the weapon number, created on first show.
#include <string>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class guns : public engine::Component {
public:
    int this_weapon_no = 1;
    engine::Ref<engine::Entity> locked_obj, unlocked_obj;
    std::string weapon_string;  // the number as decimal text

    void onCreate() override;
    void onActivate() override;
    static void reflect(engine::TypeBuilder<guns>& t);
};

}  // namespace game
