#pragma once
// The rank header of the menus: the stored rank and its progress bar, which the game shows but never changes.
#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class header_panel : public engine::Component {
public:
    engine::Ref<engine::Text> player_rank;
    engine::Ref<engine::Image> rank_bar;

    void onStart() override;
    static void reflect(engine::TypeBuilder<header_panel>& t);
};

}  // namespace game
