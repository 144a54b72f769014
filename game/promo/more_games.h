#pragma once
// The "more games" panels: each activation shows the next one, counted across every more_games of the
// process, so the player sees them in turn.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class more_games : public engine::Component {
public:
    std::vector<engine::Ref<engine::Entity>> games_panels;
    static int counter;

    void onActivate() override;
    void onStart() override;

    static void reflect(engine::TypeBuilder<more_games>& t);

private:
    void showNext();
};

}  // namespace game
