#pragma once
// A scene button that opens a promoted game's store page for the platform the game runs on.
#include <string>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class open_adv_games : public engine::Component {
public:
    void open_link(const std::string& pkg_id);

    static void reflect(engine::TypeBuilder<open_adv_games>& t);
};

}  // namespace game
