#pragma once
// The lock display of one character in the character panel: its price and buy button while the character
// is not owned, its confirm button once it is.
#include <string>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class characters_lock_unlock : public engine::Component {
public:
    int this_character_no = 1;
    engine::Ref<engine::Entity> locked_obj, unlocked_obj;
    std::string character_string;  // the number as decimal text, for its ownership key

    void onCreate() override;
    void onActivate() override;
    static void reflect(engine::TypeBuilder<characters_lock_unlock>& t);
};

}  // namespace game
