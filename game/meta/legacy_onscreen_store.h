#pragma once
// An older store drawn straight onto the screen while its selection flag is set. The game never sets
// the flag, so nothing of it is drawn here: what remains is the keys it creates when absent.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class legacy_onscreen_store : public engine::Component {
public:
    int armour_selected = -1;  // as read from the store

    void onCreate() override;
    static void reflect(engine::TypeBuilder<legacy_onscreen_store>&) {}
};

}  // namespace game
