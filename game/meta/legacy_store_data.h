#pragma once
// An older store with no drawing at all; what remains of it is the balance it creates when absent.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class legacy_store_data : public engine::Component {
public:
    int armour_selected = -1;  // as read from the store

    void onCreate() override;
    static void reflect(engine::TypeBuilder<legacy_store_data>&) {}
};

}  // namespace game
