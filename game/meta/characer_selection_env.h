#pragma once
// The preview stage of the character panel (on the entity tagged "characters"): one 3D model per character,
// of which at most one shows.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class characer_selection_env : public engine::Component {
public:
    // By character number; entry 0 is not used.
    std::vector<engine::Ref<engine::Entity>> characters;

    void show_character(int n);
    void hide_all();

    static void reflect(engine::TypeBuilder<characer_selection_env>& t);
};

}  // namespace game
