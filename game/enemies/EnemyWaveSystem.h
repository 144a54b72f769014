#pragma once
// The level's waves of enemies. So far only how many enemies may attack the player at once.
// TODO(EnemyWaveSystem): the waves, their spawning and the level outcome.
#include <cstdint>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class EnemyWaveSystem : public engine::Component {
public:
    std::int32_t MaxAttackers = 1;

    static void reflect(engine::TypeBuilder<EnemyWaveSystem>& t);
};

}  // namespace game
