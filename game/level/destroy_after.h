#pragma once
// Destroys its entity destroy_time seconds of game time after its first frame.
#include <cstdint>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class destroy_after : public engine::Component {
public:
    std::int32_t destroy_time = 2;

    void onStart() override;
    static void reflect(engine::TypeBuilder<destroy_after>& t);
};

}  // namespace game
