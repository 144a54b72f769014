#pragma once
// On a menu or result panel: as the panel opens, the house banner rotates where no network banner is on
// screen, and closes where one is or where this panel wants none.
#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class custom_banner_timer;

class BannerHandlerScript : public engine::Component {
public:
    bool hideOnThisPanel = false;
    engine::Ref<custom_banner_timer> banner_script;

    void onActivate() override;
    static void reflect(engine::TypeBuilder<BannerHandlerScript>& t);
};

}  // namespace game
