#pragma once
// An interface element held back by the release gate (unless it may show before the release date) and
// by the country rule.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class can_enable : public engine::Component {
public:
    bool can_show_without_date = false;

    void onActivate() override;
    void onStart() override;
    static void reflect(engine::TypeBuilder<can_enable>& t);

private:
    void hideWhenGated();
};

}  // namespace game
