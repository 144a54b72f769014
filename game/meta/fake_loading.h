#pragma once
// The preloading scene's loading bar: fills over the stored "fake_loading_time_factor" seconds, then lets
// the held load of the main menu finish, so the bar shows for that long however fast the menu loads.
#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Image;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class preloadingscene;

class fake_loading : public engine::Component {
public:
    float timeToLoad = 5;  // seconds the bar has been filling
    float duration = 0;    // seconds it takes to fill
    engine::Ref<engine::Image> buttonToLoad;
    bool canRun = true;
    engine::Ref<preloadingscene> preloadingscene_script;

    void onActivate() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<fake_loading>& t);
};

}  // namespace game
