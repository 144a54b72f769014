#pragma once
// Plays a named sound once, where it stands.
#include <string>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class PlaySFXOnStart : public engine::Component {
public:
    std::string sfx;

    void onStart() override;
    static void reflect(engine::TypeBuilder<PlaySFXOnStart>& t);
};

}  // namespace game
