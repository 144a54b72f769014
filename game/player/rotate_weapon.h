#pragma once
// On a hand weapon model: the second character holds its weapon turned, as its grip differs.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class rotate_weapon : public engine::Component {
public:
    static constexpr int turned_character = 2;

    void onStart() override;
    static void reflect(engine::TypeBuilder<rotate_weapon>& t);
};

}  // namespace game
