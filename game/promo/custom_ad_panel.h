#pragma once
// Scene panels of promotions, one shown at random every 5 s of scaled time while active.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class custom_ad_panel : public engine::Component {
public:
    std::vector<engine::Ref<engine::Entity>> panels;

    void onActivate() override;
    void open_link(const std::string& pkg_id);

    static void reflect(engine::TypeBuilder<custom_ad_panel>& t);

private:
    engine::Sequence rotation();
};

}  // namespace game
